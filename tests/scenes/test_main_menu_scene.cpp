// The aquarium scene end to end: what a first-time player meets, the tutorial walked through with
// the real buttons, the fish called by a tap, decorations bought, dragged and remembered.
#include "main_menu_fixture.h"

#include "aquarium/constant_data.h"
#include "aquarium/decorations.h"
#include "aquarium/fish_koi.h"
#include "aquarium/labels.h"
#include "platform/physics2d.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"

namespace pondara {
namespace {

using test::AquariumScene;

// Drives the aquarium scene with named buttons, taps and drags, and reads the results from labels,
// visible objects and PlayerPrefs. What a test stores before Load decides how the scene starts:
// the tutorial step in TUTORIAL_HOCA, and the bought items as names joined by '|'. Coins are saved
// after Load instead, through GameData::instance. Step 7 is the value the walked tutorial ends
// with, so tests about other things begin there to keep the guide out of the way. Taps and drags
// take screen fractions, so world positions go through ScreenFraction first.
int FountainCount() {
    int n = 0;
    for (auto* d : GameObject::FindObjectsOfType<DestroyVonNuoc>()) n += d->isDestroyPending() ? 0 : 1;
    return n;
}

TEST_F(AquariumScene, FirstVisitShowsTheGuideAndAnEmptyTank) {
    Load();
    Shot("first_visit");
    EXPECT_TRUE(Shown("TutorialPanel"));
    // Steps count from 1 and the texts from 0, so step 1 shows text 0.
    EXPECT_EQ(GetLabelText(Named("TutorialText")), TutorialHoCaControl::TutorialTexts()[0]);
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_HOCA"), 1);
    ASSERT_TRUE(GameData::instance);
    EXPECT_EQ(GetLabelText(Named("CoinText")), std::to_string(GameData::instance->playerCoin));
    EXPECT_EQ(GetLabelText(Named("LevelText")), "1");
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FALSE(Shown("Koi" + std::to_string(i)));
        EXPECT_FALSE(Shown("Rong" + std::to_string(i)));
        EXPECT_FALSE(Shown("Oc" + std::to_string(i)));
    }
    EXPECT_FALSE(Shown("PanelShop"));
    // The catalogue reached the store: six of each, fish locks from fish 2 on.
    TutorialHoCaControl* c = Control();
    EXPECT_EQ(c->listFishKoiBuy.size(), 6u);
    EXPECT_EQ(c->listRongBuy.size(), 6u);
    EXPECT_EQ(c->listOcSoBuy.size(), 6u);
    EXPECT_EQ(c->listBeatLevelFish.size(), 5u);
    // Index 0 is fish 1, the only one on sale at the start; the loop below checks that the other
    // five buy buttons are off.
    EXPECT_TRUE(c->listBtnBuyFish[0]->activeSelf());
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(c->listBtnBuyFish[i]->activeSelf()) << i;
}

// Follows the stored step from 1 to 7: next gives 2, next again shows the store arrow, the store
// gives 4, buying the fish 5, the coin button 6 and play 7. The presses must keep this order, as
// each one acts on the step the last one left.
TEST_F(AquariumScene, TutorialWithTheRealButtonsThenTheFishComesToATap) {
    Load();
    Press("NextTutorialButton");
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_HOCA"), 2);
    Press("NextTutorialButton");
    EXPECT_TRUE(Shown("MuiTenStore"));
    Press("StoreButton");
    EXPECT_TRUE(Shown("PanelShop"));
    EXPECT_TRUE(Shown("PanelShopFish"));
    EXPECT_TRUE(Shown("MuiTenBuyFish"));
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_HOCA"), 4);
    Shot("store_open");
    int coinsBefore = GameData::instance->playerCoin;
    Press("BuyFish1");
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_HOCA"), 5);
    EXPECT_EQ(PlayerPrefs::GetString(ConstantData::SAVEBUYFISH_HOCA), "fish1");
    // Fish 1 is free at this step, so the purse must be the same before and after.
    EXPECT_EQ(GameData::instance->playerCoin, coinsBefore);
    EXPECT_FALSE(Shown("PanelShop"));  // closed so the player sees the fish
    EXPECT_TRUE(Shown("MuiTenCoin"));
    ASSERT_TRUE(Shown("Koi1"));
    Seconds(1.0);

    GameObject* koi = Named("Koi1");
    Vec3 tapWorld{1.5f, -2.5f, 0};
    Vec2 tap = ScreenFraction(tapWorld);
    // Measured before the tap, as the fish starts to move during the frames that follow.
    float before = Vec3::Distance(koi->transform().position(), tapWorld);
    Tap(tap);
    Frames(3);
    EXPECT_EQ(FountainCount(), 1);
    auto* move = koi->GetComponent<FishKoiPointMove>();
    EXPECT_TRUE(move->IsClick);
    // The fish aims near the tap, up to half a unit off on each axis: for x = 1.5 the target may
    // lie between 1.0 and 2.0. The extra 1e-4 absorbs float rounding.
    EXPECT_LE(std::fabs(move->newTarget.x - tapWorld.x), 0.5f + 1e-4f);
    EXPECT_LE(std::fabs(move->newTarget.y - tapWorld.y), 0.5f + 1e-4f);
    Seconds(0.6);
    Shot("fish_called");
    float after = Vec3::Distance(koi->transform().position(), tapWorld);
    EXPECT_LT(after, before - 1.0f) << "the fish swims toward the tap";
    // Facing where it goes: the body's heading follows its velocity.
    Vec2 v = koi->GetComponent<Rigidbody2D>()->velocity();
    float heading = koi->transform().rotation() * Mathf::Deg2Rad;
    // The left side is the velocity projected on the heading. Being over half the speed means the
    // two are less than 60 degrees apart; a fish at rest fails too, since 0 is not greater than 0.
    EXPECT_GT(v.x * std::cos(heading) + v.y * std::sin(heading), 0.5f * v.magnitude());

    Press("CoinButton");  // step 5: no coin shop, the arrow moves to play
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_HOCA"), 6);
    EXPECT_TRUE(Shown("MuiTenPlay"));
    EXPECT_FALSE(Shown("MuiTenCoin"));
    EXPECT_EQ(GetLabelText(Named("TutorialText")), "Tap here to start the level and earn some coins!");
    Press("PlayButton");
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_HOCA"), 7);
    // Gives the change of scene time to finish before the active scene's name is read.
    Seconds(1.2);
    EXPECT_EQ(SceneManager::activeSceneName(), "Map");
}

TEST_F(AquariumScene, TapsOnButtonsDoNotCallTheFish) {
    PlayerPrefs::SetInt("TUTORIAL_HOCA", 7);
    // The tank needs a fish that could answer; without one, the check that none was called would
    // prove nothing.
    PlayerPrefs::SetString(ConstantData::SAVEBUYFISH_HOCA, "fish1");
    Load();
    Frames(5);
    GameObject* store = Named("StoreButton");
    ASSERT_TRUE(store);
    Vec3 corners[4];
    RectTransform::Of(store)->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their mean is the centre of the button.
    Tap(ScreenFraction((corners[0] + corners[2]) * 0.5f));
    Frames(3);
    EXPECT_EQ(FountainCount(), 0);
    EXPECT_FALSE(Named("Koi1")->GetComponent<FishKoiPointMove>()->IsClick);
}

TEST_F(AquariumScene, BoughtDecorationsStayAndDraggedOnesStayWhereDropped) {
    PlayerPrefs::SetInt("TUTORIAL_HOCA", 7);
    Load();
    // Enough for both purchases, and a round start for the price check below.
    GameData::instance->SavePlayerCoin(1000);
    Press("StoreButton");
    Press("TabSeaweed");
    EXPECT_TRUE(Shown("PanelShopTranTri"));
    EXPECT_FALSE(Shown("PanelShopFish"));
    Press("BuyRong2");
    Press("TabShell");
    Press("BuyOc4");
    EXPECT_EQ(PlayerPrefs::GetString(ConstantData::SAVEBUYRONG_HOCA), "rong2");
    EXPECT_EQ(PlayerPrefs::GetString(ConstantData::SAVEBUYOC_HOCA), "oc4");
    // Names count from 1 and price lists from 0, so rong2 costs entry 1 and oc4 entry 3.
    EXPECT_EQ(GameData::instance->playerCoin, 1000 - Control()->listPriceRong[1] - Control()->listPriceOcSo[3]);
    EXPECT_EQ(GetLabelText(Named("CoinText")), std::to_string(GameData::instance->playerCoin));
    // The store is closed before the drag, so that the pointer meets the shell and not the panel.
    Press("CloseStoreButton");
    Frames(3);

    GameObject* shell = Named("Oc4");
    ASSERT_TRUE(shell && shell->activeInHierarchy());
    Vec3 start = shell->transform().position();
    Vec3 goal = start + Vec3{-1.5f, 2.0f, 0};
    Drag(ScreenFraction(start), ScreenFraction(goal));
    Vec3 dropped = shell->transform().position();
    // The drag takes hold on the first move (past the 10 px threshold): the shell follows the
    // pointer from there, one twelfth of the way behind.
    Vec3 expected = goal - (goal - start) / 12.f;
    // With the goal 1.5 to the left and 2.0 up, eleven twelfths of the way is 1.375 to the left
    // and about 1.833 up.
    EXPECT_NEAR(dropped.x, expected.x, 0.02f);
    EXPECT_NEAR(dropped.y, expected.y, 0.02f);
    std::string saved = PlayerPrefs::GetString(ConstantData::SAVEPOSITION_HOCA);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix. With no '|' in the text, the dragged shell is the only entry: the seaweed, bought
    // but not moved, is not saved.
    EXPECT_EQ(saved.rfind("Oc4:", 0), 0u) << saved;
    EXPECT_EQ(saved.find('|'), std::string::npos);

    // Leaving and coming back: what was bought is there, where it was left.
    ASSERT_TRUE(SceneManager::LoadSceneNow(kMainMenuScene));
    Frames(3);
    EXPECT_TRUE(Shown("Rong2"));
    EXPECT_TRUE(Shown("Oc4"));
    EXPECT_FALSE(Shown("Oc3"));
    Vec3 back = Named("Oc4")->transform().position();
    EXPECT_EQ(back.x, dropped.x);  // exactly: the text reads back to the same float
    EXPECT_EQ(back.y, dropped.y);
    EXPECT_FALSE(Shown("TutorialPanel"));
}

TEST_F(AquariumScene, SeaweedBreathesAndItsPanelSetsHowFarItShrinks) {
    PlayerPrefs::SetInt("TUTORIAL_HOCA", 7);
    PlayerPrefs::SetString(ConstantData::SAVEBUYRONG_HOCA, "rong1");
    Load();
    GameObject* rong = Named("Rong1");
    ASSERT_TRUE(rong && rong->activeInHierarchy());
    auto* weed = rong->GetComponent<ScaleRongReuControl>();
    float start = weed->ValueCurrentOnStart;
    float lowest = 1e9f, highest = 0;
    // 480 frames, eight seconds at 60 a second, sampled every frame so that both ends of the
    // breathing are caught within the tolerance.
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        lowest = std::min(lowest, rong->transform().localScale.x);
        highest = std::max(highest, rong->transform().localScale.x);
    }
    // The two limits are of different kinds: ValueMaxScale is added to the starting scale, while
    // ValueScaleCurrent is itself the smallest scale.
    EXPECT_NEAR(highest, start + weed->ValueMaxScale, 1e-3f);
    EXPECT_NEAR(lowest, weed->ValueScaleCurrent, 1e-3f);

    // A tap (no drag) opens its panel; the minus button lowers how far it shrinks.
    Vec3 middle = rong->transform().TransformPoint({0, 1.2f / 20.f, 0});
    Tap(ScreenFraction(middle));
    ASSERT_TRUE(weed->PanelControlRong->activeSelf());
    Frames(2);
    float before = weed->ValueScaleCurrent;
    Tap(ScreenFraction(weed->ZoomOutBtn->transform().position()));
    // Exact equality holds because one tap takes away one step, the same float subtraction as
    // here.
    EXPECT_EQ(weed->ValueScaleCurrent, before - weed->ValueZoomInZoomOut);
    Tap(ScreenFraction(weed->CloseBtn->transform().position()));
    EXPECT_FALSE(weed->PanelControlRong->activeSelf());
}

// Starts in the middle of the guide: stored step 3 must give text 2 and the store arrow, and the
// store button must go on to 4 just as in an unbroken run.
TEST_F(AquariumScene, ResumedTutorialShowsThatStepsWordsAndArrow) {
    PlayerPrefs::SetInt("TUTORIAL_HOCA", 3);
    Load();
    EXPECT_TRUE(Shown("TutorialPanel"));
    EXPECT_TRUE(Shown("MuiTenStore"));
    EXPECT_EQ(GetLabelText(Named("TutorialText")), TutorialHoCaControl::TutorialTexts()[2]);
    Press("StoreButton");
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_HOCA"), 4);
}

TEST_F(AquariumScene, NotEnoughCoinsShowsTheNoticeUntilOk) {
    PlayerPrefs::SetInt("TUTORIAL_HOCA", 7);
    Load();
    // Must stay below the price of shell 6, or the purchase would go through and no notice would
    // appear.
    GameData::instance->SavePlayerCoin(10);
    Press("StoreButton");
    Press("TabShell");
    Press("BuyOc6");
    EXPECT_TRUE(Shown("PanelLoseCoin"));
    // A refused purchase changes neither the purse nor the list of bought shells.
    EXPECT_EQ(GameData::instance->playerCoin, 10);
    EXPECT_EQ(PlayerPrefs::GetString(ConstantData::SAVEBUYOC_HOCA), "");
    Shot("not_enough_coins");
    Press("CloseLoseCoinButton");
    EXPECT_FALSE(Shown("PanelLoseCoin"));
}

}  // namespace
}  // namespace pondara

namespace pondara {
namespace {

using test::AquariumScene;

// Six fish over a minute: all keep moving, none outruns its cap, their tails beat, none leaves
// the tank.
TEST(KoiLook, TiltsWithinItsRangeFacingTheWayItSwims) {
    // `mirrored` says that the picture is flipped to face left; `tilt` is the angle expected when
    // the limit is 28 degrees.
    struct Case {
        float heading;
        bool mirrored;
        float tilt;
    };
    // Unmirrored, the tilt is the heading, wrapped to a half turn either way and held within 28:
    // 350 gives -10, 90 gives 28. Mirrored, it is measured from 180: 200 gives 20, 270 is 90 past
    // and gives 28, -170 is the same direction as 190 and gives 10.
    const Case cases[] = {{0, false, 0},    {20, false, 20},   {90, false, 28},  {-90, false, -28},
                          {180, true, 0},   {200, true, 20},   {160, true, -20}, {270, true, 28},
                          {-170, true, 10}, {350, false, -10}, {540, true, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(KoiSwimAnimation::TiltFor(c.heading, c.mirrored, 28), c.tilt, 1e-3) << c.heading;
}

TEST_F(AquariumScene, AFullTankKeepsSwimming) {
    PlayerPrefs::SetInt("TUTORIAL_HOCA", 7);
    PlayerPrefs::SetString(ConstantData::SAVEBUYFISH_HOCA, "fish1|fish2|fish3|fish4|fish5|fish6");
    PlayerPrefs::SetString(ConstantData::SAVEBUYRONG_HOCA, "rong1|rong2|rong3|rong4|rong5|rong6");
    PlayerPrefs::SetString(ConstantData::SAVEBUYOC_HOCA, "oc1|oc2|oc3|oc4|oc5|oc6");
    Load();
    std::vector<GameObject*> fish;
    for (int i = 1; i <= 6; ++i) fish.push_back(Named("Koi" + std::to_string(i)));
    // The extremes start at 0, so a tail that never beats keeps 0 on both sides and fails the
    // checks at the end.
    std::vector<float> travelled(6, 0), tailLow(6, 0), tailHigh(6, 0);
    std::vector<Vec3> last;
    for (auto* f : fish) last.push_back(f->transform().position());
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Frames(1);
        for (size_t i = 0; i < fish.size(); ++i) {
            Vec3 p = fish[i]->transform().position();
            // Adds up the path frame by frame, so a fish that circles back to its start still
            // counts as having swum.
            travelled[i] += Vec3::Distance(p, last[i]);
            last[i] = p;
            float speed = fish[i]->GetComponent<Rigidbody2D>()->velocity().magnitude();
            // The cap is checked in every frame, not on average, so a single burst above it ends
            // the test.
            ASSERT_LE(speed, fish[i]->GetComponent<FishKoiSteering>()->maxVelocity + 1e-3f);
            float tail = fish[i]->GetComponent<KoiSwimAnimation>()->tailAngle();
            tailLow[i] = std::min(tailLow[i], tail);
            tailHigh[i] = std::max(tailHigh[i], tail);
            // The picture only tilts and faces the way the fish swims: never on its tail, never belly up.
            auto* look = fish[i]->GetComponent<KoiSwimAnimation>();
            Transform* visual = fish[i]->transform().Find("Visual");
            ASSERT_TRUE(visual);
            // The remainder brings the angle between -180 and 180, so a rotation of 350 counts as
            // a tilt of 10 and not as a fish on its back.
            ASSERT_LE(std::fabs(std::remainder(visual->rotation(), 360.f)), look->maxTilt + 0.01f) << fish[i]->name;
            float across = std::cos(fish[i]->transform().rotation() * Mathf::Deg2Rad);
            // Facing is checked only when it is clear. Within about 11 degrees of straight up or
            // down the side may go either way, and a horizontal scale other than 1 or -1 means the
            // picture is part way through a turn.
            if (std::fabs(across) > 0.2f && std::fabs(visual->localScale.x) == 1.f) {
                ASSERT_EQ(visual->localScale.x < 0, across < 0) << fish[i]->name << " faces away from its way";
            }
            // Fish stay in the water (they may overshoot a way point a little, never leave the tank).
            ASSERT_LT(std::fabs(p.x), 7.f) << fish[i]->name;
            ASSERT_LT(std::fabs(p.y), 9.f) << fish[i]->name;
        }
        // Frame 1200, twenty seconds in, when the fish have spread from where they began.
        if (frame == 60 * 20) Shot("full_tank");
    }
    for (size_t i = 0; i < fish.size(); ++i) {
        // 60 units in 60 seconds asks for an average of over one unit a second, well under the top
        // speed.
        EXPECT_GT(travelled[i], 60.f) << fish[i]->name;  // over a minute at up to 3.5 units/s
        EXPECT_LT(tailLow[i], -10.f) << fish[i]->name;
        EXPECT_GT(tailHigh[i], 10.f) << fish[i]->name;
    }
}

}  // namespace
}  // namespace pondara

namespace pondara {
namespace {

using test::AquariumScene;

// A fountain whose destruction is pending counts as gone, even though the search still returns it.
int Fountains() {
    int n = 0;
    for (auto* d : GameObject::FindObjectsOfType<DestroyVonNuoc>()) n += d->isDestroyPending() ? 0 : 1;
    return n;
}

// A fountain made over a shell must not keep the shell from being dragged for its ten seconds.
TEST_F(AquariumScene, ADecorationUnderAFountainCanStillBeDragged) {
    PlayerPrefs::SetInt("TUTORIAL_HOCA", 7);
    PlayerPrefs::SetString(ConstantData::SAVEBUYFISH_HOCA, "fish1");
    PlayerPrefs::SetString(ConstantData::SAVEBUYOC_HOCA, "oc1");
    Load();
    GameObject* shell = Named("Oc1");
    Vec3 start = shell->transform().position();
    Tap(ScreenFraction(start));  // calls the fish and makes a fountain right there
    Frames(3);
    // Without a fountain lying over the shell, the drag below would show nothing.
    ASSERT_EQ(Fountains(), 1);
    Drag(ScreenFraction(start), ScreenFraction(start + Vec3{1.2f, 1.2f, 0}));
    // One twelfth behind the pointer, a drag of 1.2 moves the shell about 1.1, so 0.8 leaves room
    // while ruling out a shell that stayed put.
    EXPECT_GT(shell->transform().position().x, start.x + 0.8f);
    // Dragging moves the shell in the plane only; its depth must come through unchanged.
    EXPECT_EQ(shell->transform().position().z, start.z);
}

}  // namespace
}  // namespace pondara
