// The top bar: start values, the counting score, the progress bar's three bands with their star
// marks, sounds and cake stages, and the moves label with its ring effect.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/tween.h"
#include "test_ui_top_fixture.h"

namespace pondara::test {
namespace {

bool Lit(const Ref<GameObject>& mark) { return mark && mark->activeSelf(); }

TEST_F(HudTest, StartShowsTheLevelAndAnEmptyBar) {
    Build();
    // These are the fixture's loader values as the HUD took them over; cake 3 at stage 1 gives
    // cake_3_1.
    EXPECT_EQ(top->levelText->text, "Level 7");
    EXPECT_EQ(ScoreLabel(), "0");
    EXPECT_EQ(top->moves, 20);
    EXPECT_EQ(MovesLabel(), "20");
    EXPECT_EQ(top->star1, 1000);
    EXPECT_EQ(top->star2, 2000);
    EXPECT_EQ(top->star3, 3000);
    EXPECT_FLOAT_EQ(Fill(), 0.f);
    EXPECT_EQ(CakePicture(), "Cakes/cake_3_1");
    EXPECT_FALSE(Lit(top->_star_01_On));
    EXPECT_FALSE(Lit(top->_star_02_On));
    EXPECT_FALSE(Lit(top->_star_03_On));
}

TEST_F(HudTest, FiveMovesBoosterAddsPlusMovesAtStart) {
    struct Case {
        bool booster;
        int plusMoves;
        int shown;
    } cases[] = {{false, 5, 20}, {true, 5, 25}, {true, 3, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Both settings are read while the HUD is built and started, so they must be set before
        // Build. plusMoves counts only with the booster on: 20 stays 20 without it, and 20 + 5 =
        // 25 or 20 + 3 = 23 with it.
        configure->beginFiveMoves = c.booster;
        configure->plusMoves = c.plusMoves;
        Build();
        EXPECT_EQ(top->moves, c.shown);
        EXPECT_EQ(MovesLabel(), std::to_string(c.shown));
        Object::DestroyImmediate(canvas);
    }
}

TEST_F(HudTest, ScoreCountsUpToTheTargetAndNeverPastIt) {
    Build();
    top->UpdateScoreAmount(500);
    int last = 0;
    bool sawBetween = false;
    // 40 frames are about 0.67 seconds, longer than the count. The label may not fall or pass 500
    // on the way, and one value strictly between rules out a jump at the end.
    for (int i = 0; i < 40; ++i) {
        Frame();
        int shown = std::stoi(ScoreLabel());
        EXPECT_GE(shown, last) << "frame " << i;
        EXPECT_LE(shown, 500);
        if (shown > 0 && shown < 500) sawBetween = true;
        last = shown;
    }
    EXPECT_TRUE(sawBetween) << "the score jumped instead of counting";
    EXPECT_EQ(ScoreLabel(), "500");
    // start moves to the target only when a count ends, which makes it the origin of the next
    // count.
    EXPECT_EQ(top->start, 500);

    // The next count starts from the last value reached.
    top->UpdateScoreAmount(600);
    Frame();
    EXPECT_GE(std::stoi(ScoreLabel()), 500);
    Seconds(0.6);
    EXPECT_EQ(ScoreLabel(), "600");
}

TEST_F(HudTest, OverlappingScoreCountsEndOnTheLaterTarget) {
    Build();
    top->UpdateScoreAmount(100);
    Seconds(0.2);
    top->UpdateScoreAmount(200);
    Seconds(0.35);  // the first count has ended meanwhile
    // At 0.55 seconds the first count is over and the second, 0.35 old, still runs, so start holds
    // 100 and not yet 200.
    EXPECT_EQ(top->start, 100);
    Seconds(0.3);
    EXPECT_EQ(ScoreLabel(), "200");
    EXPECT_EQ(top->start, 200);
}

// The score and the bar as they were drawn when every ask ran a count of its own: each count
// lerps from the live start to its target and the newest one's value is the one left standing.
struct CountPerAsk {
    int start = 0;
    std::string label = "0";
    float fill = 0;

    void Ask(int score, float fillTarget, float duration) {
        // The bar's origin is fixed at the time of the ask, unlike the score's, which is read from
        // start on each update.
        float from = fill;
        Tweens::Custom(nullptr, duration, [this, from, fillTarget](float, float raw) {
            fill = Mathf::Clamp01(raw >= 1.f ? fillTarget : Mathf::Lerp(from, fillTarget, raw));
        }).SetEase(Ease::Linear);
        // A new ask puts the label back to start until the next tween update.
        label = std::to_string(start);
        Tweens::Custom(nullptr, duration, [this, score](float, float raw) {
            // Ending a count moves start for the counts still running. A count to 200 at raw 0.6
            // gives 120 from start 0, but 160 once an earlier count has set start to 100.
            if (raw >= 1.f) {
                start = score;
                label = std::to_string(score);
                return;
            }
            label = std::to_string(
                static_cast<int>(Mathf::Lerp(static_cast<float>(start), static_cast<float>(score), raw)));
        }).SetEase(Ease::Linear);
    }
};

TEST_F(HudTest, ScoreAndBarShowEachFrameWhatACountPerAskShowed) {
    // `inPass`: asked as a tween ends during frame `frame`, as the board does when its pieces
    // pop; otherwise asked between frames, just before frame `frame`.
    struct Ask {
        int frame;
        bool inPass;
        int score;
    };
    struct Case {
        const char* name;
        std::vector<Ask> asks;
    } cases[] = {
        {"a burst in one pass", {{2, true, 100}, {2, true, 150}, {2, true, 230}, {2, true, 300}, {2, true, 420}}},
        {"bursts in passes one after another",
         {{2, true, 100}, {2, true, 200}, {3, true, 260}, {3, true, 330}, {4, true, 400}, {5, true, 410}}},
        {"a burst while a count runs, crossing the stars",
         {{2, true, 500},
          {12, true, 700},
          {12, true, 900},
          {12, true, 1200},
          {20, true, 2100},
          {20, true, 3100},
          {40, true, 3300}}},
        {"asks between frames and in passes",
         {{2, true, 100},
          {2, true, 180},
          {3, false, 260},
          {3, true, 300},
          {9, false, 350},
          {9, false, 380},
          {9, true, 420},
          {10, false, 500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        CountPerAsk before;
        int last = 0;
        // The bar goes first because UpdateProgressBar sets top->progress, which the model takes
        // as its fill target. The model also gets top's own duration, so both run equally long.
        auto ask = [&](int score) {
            top->UpdateProgressBar(score);
            before.Ask(score, top->progress, top->duration);
            top->UpdateScoreAmount(score);
            last = score;
        };
        // Set up first, so each one ends in its frame's pass ahead of the counts it starts.
        for (const Ask& a : c.asks)
            if (a.inPass) Tweens::DelayedCall(static_cast<float>((a.frame + 0.5) * kFrame), [&, a] { ask(a.score); });
        // 90 frames are 1.5 seconds; the last ask falls near frame 40, which leaves time for its
        // count to end before the final checks.
        for (int f = 0; f < 90; ++f) {
            for (const Ask& a : c.asks)
                if (!a.inPass && a.frame == f + 1) ask(a.score);
            Frame();
            // Labels and fills are compared exactly, without tolerance, so the model has to do the
            // same float arithmetic as the HUD.
            ASSERT_EQ(ScoreLabel(), before.label) << "frame " << f;
            ASSERT_EQ(Fill(), before.fill) << "frame " << f;
        }
        EXPECT_EQ(ScoreLabel(), std::to_string(last));
        EXPECT_EQ(top->start, last);
        Object::DestroyImmediate(canvas);
        // Tweens made by the model hold a pointer to before, which dies with this iteration, so
        // leftovers are killed here.
        Tweens::KillAll();
    }
}

TEST_F(HudTest, ProgressBarBandsStarMarksSoundsAndCake) {
    Build();
    // Below 1000 the fill is 0.33 * score / 1000, so 500 gives 0.165. From 1000 to 2000 it climbs
    // another 0.33: 1900 gives 0.33 + 0.9 * 0.33 = 0.627. The last band is 0.34 wide, so 2500
    // gives 0.83, and 4500 is capped at 1. A star counts at its exact score: 999 lights none, 1000
    // lights one.
    struct Step {
        int score;
        float fill;
        int marksLit;
        int cakeStage;
        int starSounds;  // total so far
    } steps[] = {
        {500, 0.165f, 0, 1, 0},  {999, 0.32967f, 0, 1, 0}, {1000, 0.33f, 1, 2, 1},
        {1500, 0.495f, 1, 2, 1}, {1900, 0.627f, 1, 2, 1},  {2000, 0.66f, 2, 3, 2},
        {2500, 0.83f, 2, 3, 2},  {3000, 1.0f, 3, 4, 3},    {4500, 1.0f, 3, 4, 3},
    };
    // The steps share one HUD and only rise, so a star that is already lit must not sound again:
    // 1500 and 1900 leave the total at 1.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        top->UpdateProgressBar(s.score);
        EXPECT_NEAR(top->progress, s.fill, 1e-4f);
        Seconds(0.6);
        EXPECT_NEAR(Fill(), s.fill, 1e-4f) << "the bar ends on the value it animates to";
        EXPECT_EQ(Lit(top->_star_01_On), s.marksLit >= 1);
        EXPECT_EQ(Lit(top->_star_02_On), s.marksLit >= 2);
        EXPECT_EQ(Lit(top->_star_03_On), s.marksLit >= 3);
        EXPECT_EQ(top->greeting1, s.marksLit >= 1);
        EXPECT_EQ(top->greeting3, s.marksLit >= 3);
        EXPECT_EQ(CakePicture(), "Cakes/cake_3_" + std::to_string(s.cakeStage));
        EXPECT_EQ(Audio::PlayCount(kStarClip), s.starSounds);
    }
}

TEST_F(HudTest, ProgressBarAnimatesFromItsCurrentFill) {
    Build();
    top->UpdateProgressBar(500);
    Frame(3);
    float early = Fill();
    EXPECT_GT(early, 0.f);
    EXPECT_LT(early, 0.165f);
    Seconds(0.6);
    top->UpdateProgressBar(1500);
    Frame();
    // The first animation has ended at 0.165, so one frame into the next the bar must be at or
    // just above that, not back at 0.
    EXPECT_GE(Fill(), 0.165f - 1e-4f);
    EXPECT_LT(Fill(), 0.495f);
}

TEST_F(HudTest, StarSoundFollowsTheSoundSwitch) {
    Build();
    // The switch is changed after Build, so the test depends on it being read when the star is
    // reached, not once at start.
    PlayerPrefs::SetInt("sound_on", 0);
    top->UpdateProgressBar(1200);
    EXPECT_TRUE(Lit(top->_star_01_On));
    EXPECT_EQ(Audio::PlayCount(kStarClip), 0);
}

TEST_F(HudTest, CakePunchesAndSettlesBackEvenWhenStarsComeQuickly) {
    Build();
    GameObject* cake = top->cake->gameObject();
    top->UpdateProgressBar(1000);
    Seconds(0.3);
    EXPECT_TRUE(Tweens::IsTweening(cake));
    // A second star while the first punch still swings.
    ASSERT_GT(std::abs(cake->transform().localScale.x - 1.f), 0.05f) << "the punch is mid-swing";
    top->UpdateProgressBar(2000);
    Seconds(2.5);
    EXPECT_FALSE(Tweens::IsTweening(cake));
    EXPECT_NEAR(cake->transform().localScale.x, 1.f, 1e-4f);
    EXPECT_NEAR(cake->transform().localScale.y, 1.f, 1e-4f);
}

TEST_F(HudTest, MovesLabelDecreasesSetsAndShowsTheRing) {
    loader->moves = 2;
    Build();
    const std::string ring = Configure::RingExplosion();

    top->DecreaseMoves(false);
    EXPECT_EQ(MovesLabel(), "1");
    EXPECT_EQ(Effects::ActiveCount(ring), 0);
    // Two more calls from 1: the first reaches 0 and the second leaves it there.
    top->DecreaseMoves(false);
    top->DecreaseMoves(false);
    EXPECT_EQ(top->moves, 0);
    EXPECT_EQ(MovesLabel(), "0");

    // With the effect at 0: the ring plays at the label, nothing else changes.
    top->DecreaseMoves(true);
    EXPECT_EQ(MovesLabel(), "0");
    ASSERT_EQ(Effects::ActiveCount(ring), 1);
    GameObject* shown = nullptr;
    for (ParticleSystem* p : GameObject::FindObjectsOfType<ParticleSystem>())
        if (Effects::IsPooled(p->gameObject())) shown = p->gameObject();
    ASSERT_NE(shown, nullptr);
    Vec3 at = shown->transform().position(), label = top->movesText->transform().position();
    EXPECT_NEAR(at.x, label.x, 1e-4f);
    EXPECT_NEAR(at.y, label.y, 1e-4f);

    // Continuing a lost level sets the moves, whatever was shown.
    for (int set : {2, 5, 2}) {
        Seconds(1.5);  // the last ring has finished
        ASSERT_EQ(Effects::ActiveCount(ring), 0);
        if (set == 2)
            top->Set2Moves();
        else
            top->Set5Moves();
        // The series 2, 5, 2 goes down as well as up, which tells setting the moves from adding to
        // them.
        EXPECT_EQ(top->moves, set);
        EXPECT_EQ(MovesLabel(), std::to_string(set));
        EXPECT_EQ(Effects::ActiveCount(ring), 1);
    }
    top->DecreaseMoves(true);
    EXPECT_EQ(MovesLabel(), "1");
}

}  // namespace
}  // namespace pondara::test
