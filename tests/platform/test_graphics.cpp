#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/register.h"
#include "platform/resources.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"
#include "platform/test_layers.h"

namespace pondara {
namespace {

namespace fs = std::filesystem;

struct Pixel {
    int r, g, b, a;
};

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        RegisterPlatform();
        TestLayers::Register();
        oldRoot_ = Resources::Root();
        Resources::SetRoot(std::string(PONDARA_TEST_FIXTURES) + "/art");
        Sprites::ClearCache();
        Templates::ClearCache();
        ASSERT_TRUE(Graphics::CreateHeadless(720, 1280));
        dir_ = fs::temp_directory_path() / ("pondara-gfx-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        Engine::Reset();
        Graphics::DestroyTarget();
        Sprites::ClearCache();
        Templates::ClearCache();
        Resources::SetRoot(oldRoot_);
        GraphicsInternal::SetDerivedPictures(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A camera at the origin showing 12.8 units of height: 100 pixels per unit on 720 × 1280.
    Camera* MakeCamera(Vec3 at = {0, 0, -10}) {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform().localPosition = at;
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = 6.4f;
        cam->backgroundColor = Color::Rgb(0, 0, 255);
        return cam;
    }

    SpriteRenderer* MakeSprite(const char* image, Vec3 at, Vec2 size, SortingLayer layer = TestLayers::Default,
                               int order = 0, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(image, parent);
        go->transform().localPosition = at;
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprites::Load(image);
        sr->size = size;
        sr->sortingLayer = layer;
        sr->sortingOrder = order;
        return sr;
    }

    // Draws a frame and reads its picture back through a screenshot.
    SDL_Surface* Shoot() {
        Engine::Tick(1.0 / 60);
        std::string path = (dir_ / "shot.png").string();
        EXPECT_TRUE(Graphics::SaveScreenshot(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        EXPECT_NE(loaded, nullptr) << IMG_GetError();
        if (!loaded) return nullptr;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return s;
    }
    static Pixel At(SDL_Surface* s, int x, int y) {
        auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    static bool IsRed(Pixel p) { return p.r > 230 && p.g < 25 && p.b < 25; }
    static bool IsBlue(Pixel p) { return p.r < 25 && p.g < 25 && p.b > 230; }

    std::string oldRoot_;
    fs::path dir_;
};

TEST_F(GraphicsTest, SortingLayerNamesRoundTripAndUnknownIsDefault) {
    for (int i = 0; i <= TestLayers::UILayer.index; ++i) {
        SortingLayer layer{static_cast<uint8_t>(i)};
        EXPECT_EQ(SortingLayers::Find(SortingLayers::Name(layer)), layer);
    }
    EXPECT_EQ(SortingLayers::Find("Nope"), TestLayers::Default);
    EXPECT_EQ(SortingLayers::Find(""), TestLayers::Default);
    EXPECT_LT(SortingLayers::Find("Tile"), SortingLayers::Find("Item"));
    EXPECT_LT(SortingLayers::Find("UI"), SortingLayers::Find("UILayer"));
    EXPECT_EQ(SortingLayers::Name(SortingLayer{200}), "Default");
}

TEST_F(GraphicsTest, RegisteredLayerOrderDecidesPlacesAndDefault) {
    struct Case {
        std::vector<std::string> registered;
        std::string asked;
        int place;
        int defaultPlace;
    } cases[] = {
        {{"Back", "Default", "Front"}, "Front", 2, 1},
        {{"Back", "Front"}, "Front", 2, 0},       // "Default" is put at the back
        {{"Default", "A", "A", "B"}, "B", 2, 0},  // a repeated name keeps its first place
        {{"Front", "Back"}, "Back", 2, 0},        // the order given, not alphabetical
        {{}, "Anything", 0, 0},
    };
    for (const Case& c : cases) {
        SortingLayers::Register(c.registered);
        EXPECT_EQ(SortingLayers::Find(c.asked).index, c.place) << c.asked;
        EXPECT_EQ(SortingLayers::Default().index, c.defaultPlace) << c.asked;
        EXPECT_EQ(DrawCommand{}.layer, SortingLayers::Default());
    }
    std::vector<std::string> many;
    for (int i = 0; i < 300; ++i) many.push_back("L" + std::to_string(i));
    SortingLayers::Register(many);
    EXPECT_EQ(SortingLayers::Find("L254").index, 255);
    EXPECT_EQ(SortingLayers::Find("L255"), SortingLayers::Default());  // dropped: no room
    EXPECT_EQ(SortingLayers::Name(SortingLayers::Default()), "Default");
    TestLayers::Register();
}

TEST_F(GraphicsTest, DrawListSortsByLayerThenOrderThenSubmission) {
    MakeCamera();
    auto solid = Sprite::Solid(Color::White());
    struct Case {
        SortingLayer layer;
        int order;
        const char* name;
    };
    // Submitted in this order; expected back-to-front order in `want`.
    const Case cases[] = {
        {TestLayers::Item, 0, "item0-first"}, {TestLayers::Background, 5, "bg5"},    {TestLayers::Item, -1, "item-1"},
        {TestLayers::UI, -100, "ui-100"},     {TestLayers::Item, 0, "item0-second"}, {TestLayers::Tile, 99, "tile99"},
        {TestLayers::Background, 0, "bg0"},
    };
    const char* want[] = {"bg0", "bg5", "tile99", "item-1", "item0-first", "item0-second", "ui-100"};
    std::map<float, std::string> byX;
    float x = 10;
    for (const auto& c : cases) {
        DrawCommand d;
        d.sprite = solid.get();
        d.screen = {x, 10, 20, 20};
        d.layer = c.layer;
        d.order = c.order;
        byX[x] = c.name;
        x += 30;
        Graphics::Submit(d);
    }
    Engine::Tick(1.0 / 60);
    const auto& list = Graphics::LastDrawList();
    ASSERT_EQ(list.size(), std::size(want));
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(byX[list[i].command.screen.x], want[i]) << "position " << i;
}

TEST_F(GraphicsTest, SpritesOfEqualKeysDrawInHierarchyOrderAndInactiveOnesNot) {
    MakeCamera();
    GameObject* parent = GameObject::Create("Parent");
    auto* a = MakeSprite("white_square", {0, 0, 0}, {1, 1}, TestLayers::Item, 0, &parent->transform());
    auto* b = MakeSprite("white_square", {1, 0, 0}, {1, 1}, TestLayers::Item, 0, &parent->transform());
    auto* c = MakeSprite("white_square", {2, 0, 0}, {1, 1}, TestLayers::Item, 0);
    auto* hidden = MakeSprite("white_square", {3, 0, 0}, {1, 1}, TestLayers::Item, 0);
    auto* disabled = MakeSprite("white_square", {4, 0, 0}, {1, 1}, TestLayers::Item, 0);
    hidden->gameObject()->SetActive(false);
    disabled->SetEnabled(false);
    b->sortingOrder = -1;  // b goes behind a despite coming later
    Engine::Tick(1.0 / 60);
    const auto& list = Graphics::LastDrawList();
    ASSERT_EQ(list.size(), 3u);
    auto centreX = [](const Graphics::DrawnItem& d) { return d.command.screen.x + d.command.screen.w / 2; };
    EXPECT_FLOAT_EQ(centreX(list[0]), 460.f);  // b at x = 1
    EXPECT_FLOAT_EQ(centreX(list[1]), 360.f);  // a at x = 0
    EXPECT_FLOAT_EQ(centreX(list[2]), 560.f);  // c at x = 2
    (void)a;
    (void)c;
}

// The frame keeps its list of drawables between hierarchy changes; after each kind of change it
// must draw exactly what a walk over the whole hierarchy finds, in that order.
TEST_F(GraphicsTest, KeptDrawableListAndPosesMatchAWalkOverTheHierarchyAfterEachChange) {
    MakeCamera();
    std::vector<std::shared_ptr<Sprite>> colours;
    std::map<std::string, SpriteRenderer*> at;
    // Equal keys everywhere, so the draw list is in submission (hierarchy) order.
    auto make = [&](const std::string& name, Transform* parent, float x) {
        colours.push_back(Sprite::Solid(Color::Rgb(10 * colours.size(), 100, 200)));
        GameObject* go = GameObject::Create(name, parent);
        go->transform().localPosition = {x, 0.1f * float(colours.size()), 0};
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = colours.back();
        sr->size = {0.3f, 0.3f};
        at[name] = sr;
        return sr;
    };
    auto tf = [&](const char* name) { return &at[name]->transform(); };
    auto go = [&](const char* name) { return at[name]->gameObject(); };
    // Roots across the screen, children a little right of their parent.
    make("A", nullptr, -3);
    make("A1", tf("A"), 0.4f);
    make("A2", tf("A"), 0.8f);
    make("B", nullptr, -1);
    make("B1", tf("B"), 0.4f);
    make("C", nullptr, 1);
    // The sprites a walk over every active object finds, active scene then the persistent one,
    // and where each one's centre lands on screen from a pose walked up fresh (100 px per unit).
    std::vector<Vec2> wantAt;
    std::function<void(GameObject&, std::vector<uint64_t>&)> walk = [&](GameObject& g, std::vector<uint64_t>& out) {
        if (!g.activeSelf()) return;
        for (const auto& c : g.components())
            if (auto* sr = dynamic_cast<SpriteRenderer*>(c.get()); sr && sr->enabled()) {
                out.push_back(sr->sprite->id);
                Vec3 p = sr->transform().worldPose().position;
                wantAt.push_back({360 + p.x * 100, 640 - p.y * 100});
            }
        for (const auto& child : g.children()) walk(*child, out);
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"a child added", [&] { make("A3", tf("A"), 1.2f); }},
        {"a parent hidden", [&] { go("A")->SetActive(false); }},
        {"a parent shown", [&] { go("A")->SetActive(true); }},
        {"a drawable disabled", [&] { at["B1"]->SetEnabled(false); }},
        {"a drawable enabled", [&] { at["B1"]->SetEnabled(true); }},
        {"a child moved to another parent", [&] { tf("A1")->SetParent(tf("C")); }},
        {"a root moved first", [&] { tf("C")->SetSiblingIndex(0); }},
        {"an object destroyed", [&] { Object::Destroy(go("A2")); }},
        {"an object destroyed at once", [&] { Object::DestroyImmediate(go("B")); }},
        {"a drawable destroyed on its own", [&] { Object::Destroy(at["A3"]); }},
        {"a second drawable on an object",
         [&] {
             auto* sr = go("C")->AddComponent<SpriteRenderer>();
             colours.push_back(Sprite::Solid(Color::Rgb(0, 0, 0)));
             sr->sprite = colours.back();
             sr->size = {0.2f, 0.2f};
         }},
        {"an object kept across scenes", [&] { Object::DontDestroyOnLoad(go("A")); }},
        {"a root made a child", [&] { tf("C")->SetParent(tf("A")); }},
        {"a parent moved",
         [&] {
             tf("A")->localPosition += Vec3{0.5f, -1, 0};
         }},
        {"a parent turned and squashed",
         [&] {
             tf("A")->localRotation = 35;
             tf("A")->localScale = {1.5f, 0.5f, 1};
         }},
        {"a child moved", [&] { tf("A1")->localPosition.y += 2; }},
    };
    for (const Change& change : changes) {
        change.apply();
        // Two frames: what is destroyed later goes at the end of the first.
        Engine::Tick(1.0 / 60);
        Engine::Tick(1.0 / 60);
        std::vector<uint64_t> want;
        wantAt.clear();
        for (Scene* scene : {SceneManager::activeScene(), SceneManager::persistentScene()})
            if (scene)
                for (const auto& root : scene->roots) walk(*root, want);
        std::vector<uint64_t> drawn;
        std::vector<Vec2> drawnAt;
        for (const auto& d : Graphics::LastDrawList())
            if (d.command.sprite && d.command.sprite->isSolid) {
                drawn.push_back(d.command.sprite->id);
                const Rect& r = d.command.screen;
                drawnAt.push_back({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
            }
        EXPECT_EQ(drawn, want) << "after " << change.what;
        ASSERT_EQ(drawnAt.size(), wantAt.size());
        for (size_t i = 0; i < drawnAt.size(); ++i) {
            EXPECT_NEAR(drawnAt[i].x, wantAt[i].x, 0.01f) << "after " << change.what << ", sprite " << i;
            EXPECT_NEAR(drawnAt[i].y, wantAt[i].y, 0.01f) << "after " << change.what << ", sprite " << i;
        }
    }
}

TEST_F(GraphicsTest, CameraConvertsBetweenScreenAndWorld) {
    struct Case {
        Vec3 camera;
        float ortho;
        int w, h;
    };
    const Case cases[] = {{{0, 0, -10}, 6.4f, 720, 1280},
                          {{3.5f, -2, -10}, 6.4f, 720, 1280},
                          {{-1, 7, -10}, 8.95f, 540, 960},
                          {{0.25f, 0.5f, 0}, 3.f, 1080, 1920}};
    for (const auto& c : cases) {
        Graphics::SetHeadlessSize(c.w, c.h);
        Engine::Reset();
        Camera* cam = MakeCamera(c.camera);
        cam->orthographicSize = c.ortho;
        ASSERT_EQ(Camera::main(), cam);
        Vec2 screen = Graphics::ScreenSize();
        ASSERT_FLOAT_EQ(screen.x, float(c.w));
        float ppu = float(c.h) / (2 * c.ortho);
        EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), ppu);
        EXPECT_NEAR(cam->worldWidth(), 2 * c.ortho * c.w / c.h, 1e-4f);
        // The centre of the screen is the camera; the top-left corner is half a view up and left.
        Vec3 mid = cam->ScreenToWorldPoint({c.w / 2.f, c.h / 2.f});
        EXPECT_NEAR(mid.x, c.camera.x, 1e-4f);
        EXPECT_NEAR(mid.y, c.camera.y, 1e-4f);
        Vec3 tl = cam->ScreenToWorldPoint({0, 0});
        EXPECT_NEAR(tl.x, c.camera.x - cam->worldWidth() / 2, 1e-4f);
        EXPECT_NEAR(tl.y, c.camera.y + c.ortho, 1e-4f);
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1.5f, -2.25f, 0}, Vec3{-4.8f, 6.1f, 0}}) {
            Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
        }
        // Screen y grows downwards.
        EXPECT_LT(cam->WorldToScreenPoint(c.camera + Vec3{0, 1, 0}).y, cam->WorldToScreenPoint(c.camera).y);
    }
}

TEST_F(GraphicsTest, MainCameraIsTheFirstEnabledOne) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera();
    Camera* second = MakeCamera({5, 0, -10});
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);  // enabled again later: now behind the second
    EXPECT_EQ(Camera::main(), second);
    Object::Destroy(second->gameObject());
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Camera::main(), first);
}

TEST_F(GraphicsTest, SvgLoadsWithItsViewBoxAndRasterisesInSizeBuckets) {
    auto square = Sprites::Load("red_square");
    auto wide = Sprites::Load("wide");  // viewBox on a second line of the tag
    auto png = Sprites::Load("green_bar");
    ASSERT_TRUE(square && wide && png);
    EXPECT_EQ(square->sourceWidth, 100);
    EXPECT_EQ(square->sourceHeight, 100);
    EXPECT_EQ(wide->sourceWidth, 200);
    EXPECT_EQ(wide->sourceHeight, 100);
    EXPECT_FALSE(png->isSvg);
    EXPECT_EQ(png->sourceWidth, 8);
    EXPECT_EQ(png->sourceHeight, 4);
    EXPECT_EQ(Sprites::Load("red_square"), square);  // cached
    EXPECT_FLOAT_EQ(wide->naturalSize().x, 1.f);
    EXPECT_FLOAT_EQ(wide->naturalSize().y, 0.5f);

    struct Case {
        float drawnPx;
        int bucket;
    };
    for (const Case& c : {Case{1, 32}, Case{32, 32}, Case{33, 64}, Case{86, 96}, Case{700, 704}, Case{5000, 2048}}) {
        EXPECT_EQ(GraphicsInternal::SvgBucket(c.drawnPx), c.bucket) << c.drawnPx;
        auto tex = GraphicsInternal::BucketTexture(*square, c.drawnPx);
        ASSERT_NE(tex.Handle(), nullptr);
        EXPECT_EQ(tex.width, c.bucket);
        EXPECT_EQ(tex.height, c.bucket);
    }
    // A wide picture keeps its aspect: the long side is the bucket.
    auto w = GraphicsInternal::BucketTexture(*wide, 150);
    EXPECT_EQ(w.width, 160);
    EXPECT_EQ(w.height, 80);
    // A texture is made once per bucket and then reused; PNGs are uploaded once at their size.
    int64_t before = GraphicsInternal::SvgRasterisations();
    GraphicsInternal::BucketTexture(*square, 90);
    GraphicsInternal::BucketTexture(*square, 95);
    EXPECT_EQ(GraphicsInternal::SvgRasterisations(), before);
    auto p1 = GraphicsInternal::BucketTexture(*png, 10);
    auto p2 = GraphicsInternal::BucketTexture(*png, 500);
    EXPECT_EQ(p1.Handle(), p2.Handle());
    EXPECT_EQ(p1.width, 8);
}

TEST_F(GraphicsTest, PicturesDrawnAtASteadySizeAreRasterisedAtExactlyThatSize) {
    auto square = Sprites::Load("red_square");
    auto wide = Sprites::Load("wide");
    bool exact = false;
    auto t = GraphicsInternal::SpriteTexture(*square, 86.2f, 85.9f, &exact);
    EXPECT_TRUE(exact);
    EXPECT_EQ(t.width, 86);
    EXPECT_EQ(t.height, 86);
    t = GraphicsInternal::SpriteTexture(*wide, 150, 75, &exact);
    EXPECT_TRUE(exact);
    EXPECT_EQ(t.width, 150);
    // Stretched out of its aspect: still made at the drawn size. A PNG stays at its own size.
    t = GraphicsInternal::SpriteTexture(*wide, 150, 150, &exact);
    EXPECT_TRUE(exact);
    EXPECT_EQ(t.height, 150);
    auto png = Sprites::Load("green_bar");
    auto p1 = GraphicsInternal::SpriteTexture(*png, 40, 20, &exact);
    EXPECT_FALSE(exact);
    EXPECT_EQ(p1.width, 8);
    EXPECT_EQ(GraphicsInternal::SpriteTexture(*png, 80, 40, &exact).Handle(), p1.Handle());
    EXPECT_TRUE(GraphicsInternal::SpriteTexture(*png, 8, 4, &exact).Handle() && exact);
    // The same size again is the same texture, with no new rasterisation.
    int64_t before = GraphicsInternal::SvgRasterisations();
    auto again = GraphicsInternal::SpriteTexture(*square, 86, 86, &exact);
    EXPECT_TRUE(exact);
    EXPECT_EQ(GraphicsInternal::SvgRasterisations(), before);
    (void)again;
    // A picture growing frame by frame soon comes from size buckets instead (sizes below the
    // biggest made would be averaged down from it: left out here).
    GraphicsInternal::SetDerivedPictures(false);
    std::vector<bool> exacts;
    for (int px = 40; px < 60; ++px) {
        GraphicsInternal::BeginTextureFrame();
        GraphicsInternal::SpriteTexture(*square, float(px), float(px), &exact);
        exacts.push_back(exact);
    }
    EXPECT_TRUE(exacts[0]);
    EXPECT_FALSE(exacts.back());
    EXPECT_LE(GraphicsInternal::SvgRasterisations() - before, 6);
}

// A piece squashed for a frame as it swaps, or popping, is drawn from its picture's last texture,
// scaled: a size is rasterised only once it is held for a second drawn frame, or when no texture
// near it is at hand.
TEST_F(GraphicsTest, ASizeSeenForOneFrameIsDrawnFromTheLastTextureUntilItIsHeld) {
    // Smaller sizes would be averaged down from a bigger picture instead: left out here.
    GraphicsInternal::SetDerivedPictures(false);
    auto square = Sprites::Load("red_square");
    auto frame = [&](float w, float h) {
        GraphicsInternal::BeginTextureFrame();
        bool exact = false;
        int64_t before = GraphicsInternal::SvgRasterisations();
        auto t = GraphicsInternal::SpriteTexture(*square, w, h, &exact);
        struct Drawn {
            int w, h;
            bool exact;
            int64_t made;
        };
        return Drawn{t.width, t.height, exact, GraphicsInternal::SvgRasterisations() - before};
    };
    struct Step {
        float w, h;
        int drawnW, drawnH;  // the texture used
        bool made;           // rasterised in this frame
    };
    const Step steps[] = {
        {48, 48, 48, 48, true},      // the first size: nothing stands in
        {48, 48, 48, 48, false},     // kept
        {52, 45, 48, 48, false},     // one frame squashed
        {45, 52, 48, 48, false},     // and the other way
        {45, 52, 45, 52, true},      // held: made
        {48, 48, 48, 48, false},     // back, still kept
        {110, 110, 110, 110, true},  // more than twice the last one: made at once
        {50, 50, 50, 50, true},      // less than half of it: made at once
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        auto d = frame(s.w, s.h);
        EXPECT_EQ(d.w, s.drawnW);
        EXPECT_EQ(d.h, s.drawnH);
        EXPECT_EQ(d.exact, d.w == int(s.w) && d.h == int(s.h));
        EXPECT_EQ(d.made > 0, s.made);
    }
    // Turned off, every new size is made at once (in a new window of the size budget: four were
    // made above).
    for (int i = 0; i < 30; ++i) GraphicsInternal::BeginTextureFrame();
    GraphicsInternal::SetStandInsForNewSizes(false);
    auto d = frame(53, 47);
    EXPECT_TRUE(d.exact);
    EXPECT_EQ(d.made, 1);
    GraphicsInternal::SetStandInsForNewSizes(true);
}

// Averaging down: each pixel is the mean of the area it covers, in whole and in part.
TEST(ShrinkPicture, EachPixelIsTheMeanOfTheAreaItCovers) {
    constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kNone = 0;
    struct Case {
        const char* name;
        int w, h;
        std::vector<uint32_t> in;
        int outW, outH;
        std::vector<uint32_t> out;  // empty: no picture
    };
    const Case cases[] = {
        {"halved both ways",
         4,
         2,
         {kWhite, kBlack, kNone, kNone, kWhite, kBlack, kNone, kNone},
         2,
         1,
         {0xFF808080, kNone}},
        // 3 → 2: each takes one pixel and half of the middle one.
        {"a third off", 3, 1, {kWhite, 0xFF00FF00, kBlack}, 2, 1, {0xFFAAFFAA, 0xFF005500}},
        {"half transparent", 2, 1, {0x80808080, kNone}, 1, 1, {0x40404040}},
        {"the same size", 2, 1, {kWhite, kBlack}, 2, 1, {kWhite, kBlack}},
        {"bigger", 2, 1, {kWhite, kBlack}, 3, 1, {}},
        {"nothing", 2, 1, {kWhite, kBlack}, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsInternal::Picture from;
        from.width = c.w, from.height = c.h, from.pixels = c.in;
        auto out = GraphicsInternal::ShrinkPicture(from, c.outW, c.outH);
        if (c.out.empty()) {
            EXPECT_EQ(out, nullptr);
            continue;
        }
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->width, c.outW);
        EXPECT_EQ(out->height, c.outH);
        EXPECT_EQ(out->pixels, c.out);
        EXPECT_EQ(out->opaque, std::all_of(c.out.begin(), c.out.end(), [](uint32_t p) { return p >> 24 == 255; }));
    }
}

// A picture drawn smaller than one already rasterised in its shape (a piece popping, a banner
// settling) is averaged down from it, looking all but the same as rasterising; held on screen,
// it is rasterised after all. A bigger size, or one only an out-of-shape picture covers, is
// rasterised as before.
TEST_F(GraphicsTest, APictureDrawnSmallerIsAveragedDownFromABiggerOneUntilItIsHeld) {
    auto wide = Sprites::Load("wide");  // 2 : 1, with rounded corners
    ASSERT_TRUE(wide);
    struct Drawn {
        GraphicsInternal::TextureRef ref;
        bool exact;
        int64_t rasterised, derived;
    };
    auto frame = [&](float w, float h) {
        GraphicsInternal::BeginTextureFrame();
        int64_t r0 = GraphicsInternal::SvgRasterisations(), d0 = GraphicsInternal::Derivations();
        bool exact = false;
        auto t = GraphicsInternal::SpriteTexture(*wide, w, h, &exact);
        return Drawn{t, exact, GraphicsInternal::SvgRasterisations() - r0, GraphicsInternal::Derivations() - d0};
    };
    // Out of its shape first: no source for smaller sizes.
    Drawn squashed = frame(160, 40);
    EXPECT_EQ(squashed.rasterised, 1);
    frame(160, 40);
    Drawn smaller = frame(120, 30);
    EXPECT_EQ(smaller.derived, 0) << "only an out-of-shape picture covers it";
    // In its shape: sizes below it come from it, at once, exactly sized, with no rasterisation.
    Drawn big = frame(200, 100);
    EXPECT_EQ(big.rasterised, 1);
    for (auto [w, h] : {std::pair{90.f, 45.f}, {150.f, 60.f}, {37.f, 19.f}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Drawn d = frame(w, h);
        EXPECT_EQ(d.rasterised, 0);
        EXPECT_EQ(d.derived, 1);
        EXPECT_TRUE(d.exact);
        EXPECT_TRUE(d.ref.derived);
        ASSERT_TRUE(d.ref.picture);
        EXPECT_EQ(d.ref.picture->width, int(w));
        EXPECT_EQ(d.ref.picture->height, int(h));
    }
    // Bigger than anything made: rasterised.
    Drawn bigger = frame(220, 110);
    EXPECT_EQ(bigger.derived, 0);
    // Held: rasterised once it has stayed, and then it looks all but the same as before.
    Drawn first = frame(90, 45);
    ASSERT_TRUE(first.ref.derived);
    std::vector<uint32_t> averaged = first.ref.picture->pixels;
    int64_t rasterised = 0;
    Drawn d = first;
    for (int i = 0; i < 40 && d.ref.derived; ++i) {
        d = frame(90, 45);
        rasterised += d.rasterised;
    }
    EXPECT_FALSE(d.ref.derived);
    EXPECT_EQ(rasterised, 1);
    EXPECT_TRUE(d.exact);
    ASSERT_TRUE(d.ref.picture);
    ASSERT_EQ(d.ref.picture->pixels.size(), averaged.size());
    int64_t gap = 0;
    int most = 0;
    for (size_t i = 0; i < averaged.size(); ++i)
        for (int shift : {0, 8, 16, 24}) {
            int a = int(averaged[i] >> shift & 255), b = int(d.ref.picture->pixels[i] >> shift & 255);
            gap += std::abs(a - b);
            most = std::max(most, std::abs(a - b));
        }
    EXPECT_LT(double(gap) / double(averaged.size() * 4), 2.0) << "on average within 2 of 255";
    EXPECT_LE(most, 64) << "edges may differ a little, nothing more";
    // Drawn only now and then, a smaller size stays averaged down.
    for (int i = 0; i < 40; ++i) {
        if (i % 3) {
            GraphicsInternal::BeginTextureFrame();
            continue;
        }
        Drawn now = frame(50, 25);
        EXPECT_EQ(now.rasterised, 0) << "frame " << i;
        EXPECT_TRUE(now.ref.derived);
    }
    // Standing in for new sizes in the same frames in which it is held, until it is rasterised
    // in one of them: what stood in stays whole for the rest of that frame.
    for (int i = 0; i < 40; ++i) {
        GraphicsInternal::BeginTextureFrame();
        bool exact = true;
        auto standIn = GraphicsInternal::SpriteTexture(*wide, float(42 + i % 3), float(42 + i % 3) / 2, &exact);
        auto held = GraphicsInternal::SpriteTexture(*wide, 40, 20);
        ASSERT_TRUE(standIn.picture && held.picture);
        if (exact) continue;  // no stand-in this frame
        EXPECT_EQ(standIn.picture->pixels.size(), size_t(standIn.width) * size_t(standIn.height));
        EXPECT_NE(standIn.picture->pixels[size_t(standIn.width) * size_t(standIn.height / 2) + 20], 0u);
    }
    // Turned off, smaller sizes are rasterised as before.
    for (int i = 0; i < 30; ++i) GraphicsInternal::BeginTextureFrame();
    GraphicsInternal::SetDerivedPictures(false);
    Drawn off = frame(70, 35);
    frame(70, 35);
    EXPECT_EQ(off.derived, 0);
    GraphicsInternal::SetDerivedPictures(true);
}

// Render hooks may change the hooks while they run: a hook that removes itself, one removed by
// an earlier hook, and one added by a hook (which runs from the next frame on).
TEST_F(GraphicsTest, RenderHooksAddedOrRemovedWhileTheHooksRunTakeEffectAtOnceOrNextFrame) {
    std::vector<std::string> ran;
    int self = 0, victim = 0, added = 0;
    self = Graphics::AddRenderHook([&] {
        ran.push_back("self");
        Graphics::RemoveRenderHook(self);
        Graphics::RemoveRenderHook(victim);
        // Many, so that the list of hooks has to grow while this one runs.
        for (int i = 0; i < 64; ++i) added = Graphics::AddRenderHook([&ran] { ran.push_back("added"); });
    });
    victim = Graphics::AddRenderHook([&] { ran.push_back("victim"); });
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(ran, std::vector<std::string>{"self"}) << "the victim was removed before its turn";
    ran.clear();
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(ran, std::vector<std::string>(64, "added"));
    for (int id = added - 63; id <= added; ++id) Graphics::RemoveRenderHook(id);
    ran.clear();
    Engine::Tick(1.0 / 60);
    EXPECT_TRUE(ran.empty());
}

TEST_F(GraphicsTest, MissingPictureIsNullAndLoggedOncePerPath) {
    Debug::ClearLines();
    EXPECT_EQ(Sprites::Load("Art/nothing_here"), nullptr);
    EXPECT_EQ(Sprites::Load("Art/nothing_here"), nullptr);
    EXPECT_EQ(Sprites::Load("Art/also_missing"), nullptr);
    EXPECT_FALSE(Sprites::Exists("Art/nothing_here"));
    EXPECT_TRUE(Sprites::Exists("red_square"));
    int mentions = 0, other = 0;
    for (const auto& line : Debug::Lines()) {
        if (line.find("Art/nothing_here") != std::string::npos) ++mentions;
        if (line.find("Art/also_missing") != std::string::npos) ++other;
    }
    EXPECT_EQ(mentions, 1);
    EXPECT_EQ(other, 1);
    // A sprite renderer pointing at it loads as null and draws nothing, without crashing.
    MakeCamera();
    GameObject* go = GameObject::Create("Ghost");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->Load(nlohmann::json{{"image", "Art/nothing_here"}});
    EXPECT_EQ(sr->sprite, nullptr);
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Graphics::Stats().lastCommandCount, 0);
}

// Later copies of a data template start from the first one's sprite settings instead of reading
// the data again: each must equal a sprite renderer loaded from the data itself, whatever became
// of the copies before it.
TEST_F(GraphicsTest, SpriteCopiesOfADataTemplateEqualOnesLoadedFromItsData) {
    fs::create_directories(dir_ / "Prefabs");
    fs::copy_file(fs::path(PONDARA_TEST_FIXTURES) / "art" / "wide.svg", dir_ / "wide.svg");
    Resources::SetRoot(dir_.string());
    const std::vector<nlohmann::json> cases = {
        {{"image", "wide"}},
        {{"image", "wide"}, {"size", {0.5, 2}}, {"color", {1, 0.5, 0.25, 0.75}}, {"flipX", true}},
        {{"image", "wide"}, {"layer", "Item"}, {"order", 7}, {"enabled", false}},
        {{"image", "missing_picture"}, {"size", {3, 3}}},
        {{"size", "not a size"}, {"layer", "No such layer"}},
    };
    auto describe = [](const SpriteRenderer* sr) {
        if (!sr) return std::string("(none)");
        return Format("sprite=%s size=%g,%g color=%g,%g,%g,%g layer=%d order=%d flip=%d enabled=%d clip=%d",
                      sr->sprite ? sr->sprite->path.c_str() : "-", sr->size.x, sr->size.y, sr->color.r, sr->color.g,
                      sr->color.b, sr->color.a, static_cast<int>(sr->sortingLayer.index), sr->sortingOrder, sr->flipX,
                      sr->enabled(), sr->clipToWorldRect);
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].dump());
        std::string path = "Prefabs/Piece" + std::to_string(k);
        nlohmann::json data = {{"sprite", cases[k]}, {"children", {{{"name", "inner"}, {"sprite", cases[k]}}}}};
        std::ofstream(dir_ / (path + ".json")) << data.dump();
        GameObject* reference = GameObject::Create("Reference");
        reference->SetActive(false);
        auto* loaded = reference->AddComponent<SpriteRenderer>();
        loaded->Load(cases[k]);
        std::string expected = describe(loaded);

        for (int copy = 0; copy < 3; ++copy) {
            GameObject* go = Templates::Instantiate(path);
            ASSERT_NE(go, nullptr);
            Transform* inner = go->transform().Find("inner");
            ASSERT_NE(inner, nullptr);
            EXPECT_EQ(describe(go->GetComponent<SpriteRenderer>()), expected) << "copy " << copy;
            EXPECT_EQ(describe(inner->gameObject()->GetComponent<SpriteRenderer>()), expected) << "copy " << copy;
            EXPECT_EQ(go->components().size(), 1u);
            // What the game does to one copy stays with it.
            auto* sr = go->GetComponent<SpriteRenderer>();
            sr->color = Color{0, 0, 0, 0};
            sr->size = {9, 9};
            sr->sortingOrder = -3;
            sr->clipToWorldRect = true;
            sr->SetEnabled(!sr->enabled());
            sr->sprite = nullptr;
        }
    }
}

double Area(const std::vector<FillVertex>& v) {
    double a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

TEST_F(GraphicsTest, FillGeometryCoversTheFilledShareOfThePicture) {
    const Rect r{10, 20, 200, 100};
    struct Case {
        FillMethod method;
        float amount;
        double share;
    };
    const Case cases[] = {
        {FillMethod::None, 0.3f, 1.0},       {FillMethod::Horizontal, 0.5f, 0.5}, {FillMethod::Horizontal, 0.f, 0.0},
        {FillMethod::Horizontal, 1.5f, 1.0}, {FillMethod::Vertical, 0.25f, 0.25}, {FillMethod::Radial360, 0.25f, 0.25},
        {FillMethod::Radial360, 0.5f, 0.5},  {FillMethod::Radial360, 1.f, 1.0},   {FillMethod::Radial360, 0.75f, 0.75},
        {FillMethod::Radial360, -1.f, 0.0},
    };
    for (const auto& c : cases) {
        auto v = FillGeometry(r, c.method, c.amount);
        EXPECT_EQ(v.size() % 3, 0u);
        EXPECT_NEAR(Area(v), c.share * r.w * r.h, 1e-2) << int(c.method) << " " << c.amount;
        for (const auto& p : v) {
            EXPECT_GE(p.position.x, r.x - 1e-3f);
            EXPECT_LE(p.position.x, r.x + r.w + 1e-3f);
            EXPECT_GE(p.position.y, r.y - 1e-3f);
            EXPECT_LE(p.position.y, r.y + r.h + 1e-3f);
            // Texture coordinates follow the position.
            EXPECT_NEAR(p.uv.x, (p.position.x - r.x) / r.w, 1e-4f);
            EXPECT_NEAR(p.uv.y, (p.position.y - r.y) / r.h, 1e-4f);
        }
    }
    // Horizontal fills from the left, vertical from the bottom.
    for (const auto& p : FillGeometry(r, FillMethod::Horizontal, 0.5f)) EXPECT_LE(p.position.x, r.x + 100.001f);
    for (const auto& p : FillGeometry(r, FillMethod::Vertical, 0.25f)) EXPECT_GE(p.position.y, r.y + 74.999f);
    // A quarter of a radial fill is the top-right quarter (clockwise from 12 o'clock).
    for (const auto& p : FillGeometry(r, FillMethod::Radial360, 0.25f)) {
        EXPECT_GE(p.position.x, r.x + 99.999f);
        EXPECT_LE(p.position.y, r.y + 50.001f);
    }
}

TEST_F(GraphicsTest, RadialFillDrawsOnlyTheFilledPart) {
    MakeCamera();
    auto red = Sprite::Solid(Color::Rgb(255, 0, 0));
    DrawCommand d;
    d.sprite = red.get();
    d.screen = {100, 100, 200, 200};
    d.fill = FillMethod::Radial360;
    d.fillAmount = 0.25f;
    Graphics::Submit(d);
    SDL_Surface* s = Shoot();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(IsRed(At(s, 250, 150)));   // top right
    EXPECT_TRUE(IsBlue(At(s, 150, 150)));  // top left
    EXPECT_TRUE(IsBlue(At(s, 250, 250)));  // bottom right
    SDL_FreeSurface(s);
}

TEST_F(GraphicsTest, ScreenshotShowsARedSpriteWhereItStands) {
    MakeCamera();
    // At world (2, 3) with 100 px per unit: centred on screen pixel (560, 340), 100 px wide.
    auto* sr = MakeSprite("red_square", {2, 3, 0}, {1, 1}, TestLayers::Item);
    // A white square behind it (lower layer) is covered; one in front at the edge shows.
    MakeSprite("white_square", {2, 3, 0}, {2, 2}, TestLayers::Tile);
    SDL_Surface* s = Shoot();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    EXPECT_TRUE(IsRed(At(s, 560, 340)));
    EXPECT_TRUE(IsRed(At(s, 515, 295)));
    Pixel ring = At(s, 480, 340);  // white square around the red one
    EXPECT_GT(ring.r, 230);
    EXPECT_GT(ring.g, 230);
    EXPECT_TRUE(IsBlue(At(s, 100, 100)));  // the camera's background
    EXPECT_TRUE(IsBlue(At(s, 560, 500)));
    SDL_FreeSurface(s);

    // Tint and alpha: half-transparent red over blue is purple.
    sr->color = {1, 1, 1, 0.5f};
    GameObject::Find("white_square")->SetActive(false);
    s = Shoot();
    Pixel mixed = At(s, 560, 340);
    EXPECT_NEAR(mixed.r, 128, 6);
    EXPECT_NEAR(mixed.b, 128, 6);
    SDL_FreeSurface(s);

    // Rotation keeps the centre; a 45° square reaches out to the diagonal.
    sr->color = Color::White();
    sr->transform().localRotation = 45;
    s = Shoot();
    EXPECT_TRUE(IsRed(At(s, 560, 340 - 65)));  // beyond the unrotated top edge (50 px up)
    EXPECT_TRUE(IsBlue(At(s, 560 - 45, 340 - 45)));
    SDL_FreeSurface(s);
}

TEST_F(GraphicsTest, ClipRectHidesWhatIsOutside) {
    MakeCamera();
    auto* sr = MakeSprite("red_square", {0, 0, 0}, {2, 2});
    sr->clipToWorldRect = true;
    sr->worldClip = {-1, 0, 2, 1};  // the upper half only
    SDL_Surface* s = Shoot();
    EXPECT_TRUE(IsRed(At(s, 360, 600)));
    EXPECT_TRUE(IsBlue(At(s, 360, 680)));
    SDL_FreeSurface(s);
}

TEST_F(GraphicsTest, UnchangedFramesAreNotDrawnAgain) {
    MakeCamera();
    auto* sr = MakeSprite("red_square", {0, 0, 0}, {1, 1});
    Engine::Tick(1.0 / 60);
    auto drawn = Graphics::Stats().framesDrawn;
    auto skipped = Graphics::Stats().framesSkipped;
    for (int i = 0; i < 5; ++i) Engine::Tick(1.0 / 60);
    EXPECT_EQ(Graphics::Stats().framesDrawn, drawn);
    EXPECT_EQ(Graphics::Stats().framesSkipped, skipped + 5);
    // Anything visible that changes draws again: position, colour, order, a text, a forced frame.
    sr->transform().localPosition.x = 0.5f;
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Graphics::Stats().framesDrawn, drawn + 1);
    sr->color.g = 0.5f;
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Graphics::Stats().framesDrawn, drawn + 2);
    int hook = Graphics::AddRenderHook([] {
        Graphics::SubmitText("7", {0, 0, 100, 50}, TextStyle{}, TestLayers::UI, 0);
    });
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Graphics::Stats().framesDrawn, drawn + 3);
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Graphics::Stats().framesDrawn, drawn + 3);
    Graphics::RemoveRenderHook(hook);
    hook = Graphics::AddRenderHook([] { Graphics::SubmitText("8", {0, 0, 100, 50}, TextStyle{}, TestLayers::UI, 0); });
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Graphics::Stats().framesDrawn, drawn + 4);
    Graphics::RemoveRenderHook(hook);
    Graphics::ForceRedraw();
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Graphics::Stats().framesDrawn, drawn + 5);
}

TEST_F(GraphicsTest, TextDrawsInsideItsBoxAndMeasuresByLength) {
    MakeCamera();
    EXPECT_GT(Graphics::MeasureText("Level 12", 40), Graphics::MeasureText("12", 40));
    EXPECT_GT(Graphics::MeasureText("12", 80), Graphics::MeasureText("12", 40));
    EXPECT_EQ(Graphics::MeasureText("", 40), 0.f);
    TextStyle style;
    style.sizePx = 60;
    style.color = Color::Rgb(255, 0, 0);
    style.outline = Color::Black();
    style.outlinePx = 3;
    style.align = TextStyle::Align::Left;
    int hook = Graphics::AddRenderHook([&] {
        Graphics::SubmitText("HHHH", {50, 400, 600, 100}, style, TestLayers::UI, 0);
    });
    SDL_Surface* s = Shoot();
    int red = 0, dark = 0, outside = 0;
    for (int y = 0; y < 1280; y += 2)
        for (int x = 0; x < 720; x += 2) {
            Pixel p = At(s, x, y);
            bool inBox = x >= 50 && x < 650 && y >= 400 && y < 500;
            if (IsRed(p)) (inBox ? red : outside)++;
            if (p.r < 30 && p.g < 30 && p.b < 30 && inBox) ++dark;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(dark, 20);  // the outline
    EXPECT_EQ(outside, 0);
    // Left aligned: nothing in the right half of the box.
    bool rightHalf = false;
    for (int y = 400; y < 500; ++y)
        for (int x = 400; x < 650; ++x) rightHalf = rightHalf || IsRed(At(s, x, y));
    EXPECT_FALSE(rightHalf);
    SDL_FreeSurface(s);
    Graphics::RemoveRenderHook(hook);
}

TEST_F(GraphicsTest, SpriteRendererReadsTemplateSpriteData) {
    struct Case {
        nlohmann::json data;
        Vec2 size;
        SortingLayer layer;
        int order;
        bool enabled;
        Color color;
    };
    const Case cases[] = {
        {{{"image", "wide"}}, {1, 0.5f}, TestLayers::Default, 0, true, Color::White()},
        {{{"image", "red_square"}, {"size", {0.86, 0.86}}, {"layer", "Item"}, {"order", 3}},
         {0.86f, 0.86f},
         TestLayers::Item,
         3,
         true,
         Color::White()},
        {{{"image", "red_square"}, {"enabled", false}, {"color", {1, 0.5, 0.25}}, {"layer", "Bogus"}},
         {1, 1},
         TestLayers::Default,
         0,
         false,
         {1, 0.5f, 0.25f, 1}},
    };
    for (const auto& c : cases) {
        GameObject* go = GameObject::Create("T");
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->Load(c.data);
        ASSERT_NE(sr->sprite, nullptr);
        EXPECT_FLOAT_EQ(sr->size.x, c.size.x);
        EXPECT_FLOAT_EQ(sr->size.y, c.size.y);
        EXPECT_EQ(sr->sortingLayer, c.layer);
        EXPECT_EQ(sr->sortingOrder, c.order);
        EXPECT_EQ(sr->enabled(), c.enabled);
        EXPECT_EQ(sr->color, c.color);
        go->transform().localScale = {2, -3, 1};
        EXPECT_FLOAT_EQ(sr->boundsSize().x, 2 * c.size.x);
        EXPECT_FLOAT_EQ(sr->boundsSize().y, 3 * c.size.y);
    }
}

TEST_F(GraphicsTest, NoTargetDrawsNothingButKeepsTheScreenSize) {
    Graphics::DestroyTarget();
    Graphics::SetHeadlessSize(540, 960);
    MakeCamera();
    MakeSprite("red_square", {0, 0, 0}, {1, 1});
    auto drawn = Graphics::Stats().framesDrawn;
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Graphics::Stats().framesDrawn, drawn);
    EXPECT_EQ(Graphics::ScreenSize().x, 540.f);
    EXPECT_EQ(Graphics::ScreenSize().y, 960.f);
    Debug::ClearLines();
    EXPECT_FALSE(Graphics::SaveScreenshot((dir_ / "none.png").string()));
    EXPECT_TRUE(Debug::HasLine("Screenshot"));
    EXPECT_FALSE(fs::exists(dir_ / "none.png"));
}

TEST_F(GraphicsTest, ScreenshotIntoAMissingFolderFailsCleanly) {
    MakeCamera();
    Engine::Tick(1.0 / 60);
    EXPECT_FALSE(Graphics::SaveScreenshot((dir_ / "no" / "such" / "shot.png").string()));
    EXPECT_TRUE(Graphics::SaveScreenshot((dir_ / "ok.png").string()));
    EXPECT_TRUE(fs::exists(dir_ / "ok.png"));
    EXPECT_FALSE(fs::exists(dir_ / "ok.png.part"));
}

}  // namespace
}  // namespace pondara

namespace pondara {
namespace {

// Draws only what changed; the picture must be exactly what a whole redraw gives, also when the
// lower items come from the kept backdrop (made again whole as its key moves, or kept and
// patched over several frames).
TEST_F(GraphicsTest, PartialRedrawsMatchWholeRedraws) {
    struct Case {
        const char* what;
        int backdropWindow;              // drawn frames before the backdrop's key follows the changes
        int framesPerCheck;              // partial frames between two comparisons
        int minPartial;                  // checks that follow partial frames only
        size_t turnedBytes = 24u << 20;  // what the turned copies may take
    };
    const Case cases[] = {
        {"no backdrop yet", 1000000, 1, 20},
        // A moved key draws the next frame whole.
        {"backdrop key moving every frame", 1, 2, 5},
        {"backdrop kept over several frames", 4, 3, 10},
        // Each turned copy made pushes out the others, within a frame drawn in several regions.
        {"room for one turned copy", 4, 3, 10, 1},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(run.what);
        Engine::Reset();
        ASSERT_TRUE(Graphics::CreateHeadless(720, 1280));
        GraphicsInternal::SetBackdropWindow(run.backdropWindow);
        GraphicsInternal::SetTurnedTextureBudget(run.turnedBytes);
        // Every size rasterised exactly and at once, so that both pictures use the same textures.
        GraphicsInternal::SetExactSizeBudget(1 << 20);
        GraphicsInternal::SetStandInsForNewSizes(false);
        MakeCamera();
        std::vector<SpriteRenderer*> sprites;
        const char* pictures[] = {"red_square", "white_square", "wide", "green_bar"};
        // Some on lower layers, so that the backdrop has something to keep.
        const SortingLayer layers[] = {TestLayers::Background, TestLayers::Tile, TestLayers::Item};
        for (int i = 0; i < 24; ++i) {
            // Packed tight so that a change often cuts through its unchanged neighbours.
            auto* sr = MakeSprite(pictures[i % 4], {-1.5f + (i % 6) * 0.55f, -1.f + (i / 6) * 0.45f, 0},
                                  {0.7f + 0.1f * (i % 3), 0.6f}, layers[i % 5 % 3], i % 3);
            sprites.push_back(sr);
        }
        auto solid = Sprite::Solid(Color::Rgb(250, 200, 0, 0.8f));
        // PONDARA_REDRAW_SEED explores other sequences of changes.
        const char* seedText = std::getenv("PONDARA_REDRAW_SEED");
        RandomStream rng(seedText ? std::strtoull(seedText, nullptr, 10) : 42);
        std::string label = "Moves 25";
        int hook = Graphics::AddRenderHook([&] {
            TextStyle style;
            style.sizePx = 40;
            Graphics::SubmitText(label, {100, 50, 520, 60}, style, TestLayers::UI, 0);
            DrawCommand fill;
            fill.sprite = solid.get();
            fill.screen = {500, 1100, 160, 160};
            fill.fill = FillMethod::Radial360;
            fill.fillAmount = 0.3f + 0.1f * float(label.size() % 5);
            Graphics::Submit(fill);
        });
        Engine::Tick(1.0 / 60);
        int partial = 0;
        for (int step = 0; step < 40; ++step) {
            bool wasPartial = true;
            for (int frame = 0; frame < run.framesPerCheck; ++frame) {
                // A few random changes of the kinds a game makes; the upper ones more often.
                for (int k = 0; k < 3; ++k) {
                    SpriteRenderer* sr = sprites[static_cast<size_t>(rng.Range(0, static_cast<int>(sprites.size())))];
                    auto& t = sr->transform();
                    switch (rng.Range(0, 11)) {
                        case 0: t.localPosition += Vec3{rng.Range(-0.3f, 0.3f), rng.Range(-0.3f, 0.3f), 0}; break;
                        case 1: t.localRotation = rng.Range(0.f, 90.f); break;
                        case 2: sr->color = {1, rng.Value(), rng.Value(), rng.Range(0.3f, 1.f)}; break;
                        case 3: sr->sortingOrder = rng.Range(0, 3); break;
                        case 4: sr->gameObject()->SetActive(!sr->gameObject()->activeSelf()); break;
                        case 5: t.localScale = {rng.Range(0.5f, 1.5f), rng.Range(0.5f, 1.5f), 1}; break;
                        case 6: label = "Moves " + std::to_string(rng.Range(0, 100)); break;
                        case 7: t.localScale.x = -t.localScale.x; break;
                        case 8:
                            sr->clipToWorldRect = !sr->clipToWorldRect;
                            sr->worldClip = {t.localPosition.x - 0.3f, t.localPosition.y - 0.2f, 0.5f, 0.6f};
                            break;
                        case 9: sr->sortingLayer = layers[rng.Range(0, 3)]; break;
                        // A fade held at a sixteenth: drawn from a kept copy with the fade baked in.
                        case 10: sr->color = {1, 1, 1, float(rng.Range(1, 16)) / 16.f}; break;
                    }
                }
                Engine::Tick(1.0 / 60);
                wasPartial = wasPartial && Graphics::Stats().lastDirtyArea < 720 * 1280;
            }
            partial += wasPartial;
            SDL_Surface* view = GraphicsInternal::ViewSurface();
            ASSERT_NE(view, nullptr);
            std::vector<uint8_t> partialPixels(static_cast<const uint8_t*>(view->pixels),
                                               static_cast<const uint8_t*>(view->pixels) + view->h * view->pitch);
            Graphics::ForceRedraw();
            Engine::Tick(1.0 / 60);
            view = GraphicsInternal::ViewSurface();
            auto* whole = static_cast<const uint8_t*>(view->pixels);
            int differing = 0;
            for (size_t i = 0; i < partialPixels.size(); ++i) differing += partialPixels[i] != whole[i];
            EXPECT_EQ(differing, 0) << "step " << step << (wasPartial ? " (partial)" : " (whole)");
        }
        EXPECT_GT(partial, run.minPartial);  // most of these small changes redraw a part only
        Graphics::RemoveRenderHook(hook);
    }
    GraphicsInternal::SetExactSizeBudget(4);
    GraphicsInternal::SetStandInsForNewSizes(true);
    GraphicsInternal::SetBackdropWindow(0);
    GraphicsInternal::SetTurnedTextureBudget(24u << 20);
}

TEST_F(GraphicsTest, ManySmallScatteredChangesRedrawLittleMoreThanThemselves) {
    // Bubbles rising all over a tank: each changed spot is drawn again on its own, not merged
    // with far-away ones into big rects of pixels that did not change.
    MakeCamera();
    std::vector<SpriteRenderer*> bubbles;
    for (int k = 0; k < 30; ++k)
        bubbles.push_back(
            MakeSprite("white_square", {-3.f + float(k % 6) * 1.2f, -5.f + float(k / 6) * 2.3f, 0}, {0.15f, 0.15f}));
    Engine::Tick(1.0 / 60);
    for (auto* b : bubbles) b->transform().localPosition.y += 0.03f;
    Engine::Tick(1.0 / 60);
    // Each: a 15 px square moved by 3 px, with a pixel of margin around old and new places.
    int64_t each = 19 * 22;
    EXPECT_GT(Graphics::Stats().lastDirtyArea, 0);
    EXPECT_LE(Graphics::Stats().lastDirtyArea, 30 * each);
    EXPECT_EQ(Graphics::Stats().lastDirtyRects, 30);
}

TEST_F(GraphicsTest, ASmallChangeRedrawsASmallArea) {
    MakeCamera();
    MakeSprite("red_square", {-2, 4, 0}, {1, 1});
    auto* moving = MakeSprite("white_square", {2, -4, 0}, {0.5f, 0.5f});
    Engine::Tick(1.0 / 60);
    moving->transform().localPosition.x += 0.1f;
    Engine::Tick(1.0 / 60);
    // Old and new place of a 50 px square moved by 10 px, with a pixel of margin.
    EXPECT_GT(Graphics::Stats().lastDirtyArea, 0);
    EXPECT_LE(Graphics::Stats().lastDirtyArea, 64 * 54);
    EXPECT_EQ(Graphics::Stats().lastDirtyRects, 1);
}

}  // namespace
}  // namespace pondara

namespace pondara {
namespace {

TEST_F(GraphicsTest, ChangesTooSmallToShowDrawNothingNew) {
    MakeCamera();
    auto* sr = MakeSprite("red_square", {0, 0, 0}, {1, 1});  // left edge on pixel 310
    Engine::Tick(1.0 / 60);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool draws;
    };
    const Case cases[] = {
        {"a fifth of a pixel", [&] { sr->transform().localPosition.x += 0.002f; }, false},
        {"a pixel and a bit", [&] { sr->transform().localPosition.x += 0.012f; }, true},
        {"a tenth of a colour level", [&] { sr->color.a -= 0.0004f; }, false},
        {"three colour levels", [&] { sr->color.a -= 0.012f; }, true},
        {"turning a little", [&] { sr->transform().localRotation = 0.5f; }, true},
        // Turned pictures are drawn from copies turned by whole degrees, on whole pixels.
        {"turning a fifth of a degree more", [&] { sr->transform().localRotation = 0.7f; }, false},
        {"turning on to the next degree", [&] { sr->transform().localRotation = 1.6f; }, true},
        {"turned, moving a fifth of a pixel back", [&] { sr->transform().localPosition.x -= 0.002f; }, false},
        {"turned, moving a pixel and a bit", [&] { sr->transform().localPosition.x += 0.012f; }, true},
        {"mirrored", [&] { sr->transform().localScale.x = -1; }, true},
        {"mirrored, turning a fifth of a degree", [&] { sr->transform().localRotation = 1.8f; }, false},
    };
    for (const auto& c : cases) {
        auto drawn = Graphics::Stats().framesDrawn;
        c.change();
        Engine::Tick(1.0 / 60);
        EXPECT_EQ(Graphics::Stats().framesDrawn > drawn, c.draws) << c.what;
    }
}

}  // namespace
}  // namespace pondara

namespace pondara {
namespace {

TEST_F(GraphicsTest, ABigNewPictureShowsFromADraftFirstThenSharp) {
    auto square = Sprites::Load("red_square");
    GraphicsInternal::SetRasterCost(60);  // a 700 px square then costs about 29 ms
    GraphicsInternal::BeginTextureFrame();
    bool exact = true;
    auto first = GraphicsInternal::SpriteTexture(*square, 700, 700, &exact);
    EXPECT_FALSE(exact);
    EXPECT_EQ(first.width, 350);
    // Asked again in the same frame: still the draft, no second rasterisation.
    int64_t made = GraphicsInternal::SvgRasterisations();
    EXPECT_EQ(GraphicsInternal::SpriteTexture(*square, 700, 700, &exact).Handle(), first.Handle());
    EXPECT_EQ(GraphicsInternal::SvgRasterisations(), made);
    GraphicsInternal::BeginTextureFrame();
    auto sharp = GraphicsInternal::SpriteTexture(*square, 700, 700, &exact);
    EXPECT_TRUE(exact);
    EXPECT_EQ(sharp.width, 700);
    EXPECT_NE(sharp.serial, first.serial);
    // Small pictures never wait.
    GraphicsInternal::BeginTextureFrame();
    GraphicsInternal::SpriteTexture(*square, 120, 120, &exact);
    EXPECT_TRUE(exact);

    // On screen: the first frame shows the draft, the next one the picture, redrawn by itself.
    MakeCamera();
    GraphicsInternal::SetRasterCost(60);
    MakeSprite("wide", {0, 0, 0}, {7.2f, 5.f});  // 720 × 500 px: about 22 ms
    Engine::Tick(1.0 / 60);
    auto drawn = Graphics::Stats().framesDrawn;
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Graphics::Stats().framesDrawn, drawn + 1);
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Graphics::Stats().framesDrawn, drawn + 1);
}

}  // namespace
}  // namespace pondara
