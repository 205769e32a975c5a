// The canvases lay their trees out only when something layout reads has changed. Each change below
// is made to a settled interface; after a few frames every element must stand exactly where a
// layout of the whole tree from scratch puts it, and with nothing changed no layout runs at all.
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/widgets/widgets_fixture.h"

namespace pondara {
namespace {

using testing::UiTest;

struct Tree {
    GameObject* panel = nullptr;  // stretched over the canvas, 20 units in from each edge
    GameObject* list = nullptr;   // a vertical group at the panel's top that fits its rows
    std::vector<GameObject*> rows;
    GameObject* fill = nullptr;    // stretched inside the second row
    GameObject* hidden = nullptr;  // an inactive row
    GameObject* badge = nullptr;   // pinned to the panel's top-right corner
    GameObject* plain = nullptr;   // an object without a rectangle, holding an element
    GameObject* underPlain = nullptr;
    GameObject* deep = nullptr;  // another such object inside it, holding a group
    LayoutGroup* deepGroup = nullptr;
    GameObject* inner = nullptr;  // a canvas inside the canvas
    GameObject* other = nullptr;  // a second root canvas, of a smaller reference size
    LayoutGroup* group = nullptr;
};

// Every element's world corners, in scene order (inactive ones too: they are laid out all the same).
std::vector<Vec3> WorldCorners() {
    std::vector<Vec3> out;
    for (Scene* scene : {SceneManager::activeScene(), SceneManager::persistentScene()}) {
        if (!scene) continue;
        for (auto& root : scene->roots)
            root->Visit([&](GameObject& go) {
                if (auto* rt = go.GetComponent<RectTransform>()) {
                    Vec3 c[4];
                    rt->GetWorldCorners(c);
                    out.insert(out.end(), c, c + 4);
                }
            });
    }
    return out;
}

// What laying every canvas out afresh gives (repeated, as a group that fits its content settles on
// the second pass).
void LayOutEverythingAfresh() {
    std::vector<Canvas*> all;
    for (Scene* scene : {SceneManager::activeScene(), SceneManager::persistentScene()}) {
        if (!scene) continue;
        for (auto& root : scene->roots)
            root->Visit([&](GameObject& go) {
                if (auto* c = go.GetComponent<Canvas>()) all.push_back(c);
            });
    }
    for (int pass = 0; pass < 3; ++pass)
        for (Canvas* c : all) {
            c->MarkLayoutDirty();
            c->Fit();
        }
}

// Objects without rectangles two deep inside the panel, holding a group.
void AddDeepGroup(Tree& t) {
    t.deep = GameObject::Create("Deep", &t.plain->transform());
    GameObject* deepList = Ui::CreateElement("Deep List", &t.deep->transform(), {100, 100});
    t.deepGroup = deepList->AddComponent<LayoutGroup>();
    t.deepGroup->SetSpacing(5);
    for (int k = 0; k < 2; ++k) Ui::CreateElement("Deep Row", &deepList->transform(), {50, 20});
}

// A group on the element under the object without a rectangle, asleep, with a change made while it
// sleeps; `which` is the object switched off.
void SleepingPlainGroup(Tree& t, GameObject* which) {
    auto* group = t.underPlain->AddComponent<LayoutGroup>();
    for (int k = 0; k < 2; ++k) Ui::CreateElement("Plain Row", &t.underPlain->transform(), {20, 20});
    which->SetActive(false);
    group->SetSpacing(7);
}

std::string Describe(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    if (a.size() != b.size()) return "element counts differ";
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i].x - b[i].x) > 1e-4f || std::fabs(a[i].y - b[i].y) > 1e-4f) {
            std::ostringstream s;
            s << "element " << i / 4 << " corner " << i % 4 << ": (" << a[i].x << ", " << a[i].y << ") against ("
              << b[i].x << ", " << b[i].y << ")";
            return s.str();
        }
    return {};
}

class LayoutOnChangeTest : public UiTest {
protected:
    Tree Build() {
        Tree t;
        Transform* root = &canvas->transform();
        t.panel = Ui::CreateStretched("Panel", root);
        RectTransform::Of(t.panel)->SetSizeDelta({-40, -40});
        t.list = Ui::CreateElement("List", &t.panel->transform(), {400, 10}, {0, -10}, {0.5f, 1});
        t.group = t.list->AddComponent<LayoutGroup>();
        t.group->SetSpacing(10);
        t.group->SetPadding({5, 5, 20, 5});
        t.group->SetFitContent(true);
        for (float h : {100.f, 50.f, 80.f}) t.rows.push_back(Ui::CreateElement("Row", &t.list->transform(), {300, h}));
        t.fill = Ui::CreateStretched("Fill", &t.rows[1]->transform());
        RectTransform::Of(t.fill)->SetSizeDelta({-10, -10});
        t.hidden = Ui::CreateElement("Hidden", &t.list->transform(), {300, 60});
        t.hidden->SetActive(false);
        t.badge = Ui::CreateElement("Badge", &t.panel->transform(), {50, 50}, {-5, -5}, {1, 1});
        t.plain = GameObject::Create("Plain", &t.panel->transform());
        t.underPlain = Ui::CreateElement("Under Plain", &t.plain->transform(), {30, 30}, {10, 10}, {0, 0});
        t.inner = Ui::CreateElement("Inner", &t.panel->transform(), {200, 200}, {0, 20}, {0.5f, 0});
        t.inner->AddComponent<Canvas>();
        Ui::CreateElement("Inner Item", &t.inner->transform(), {40, 40}, {0, 0}, {1, 1});
        t.other = Ui::CreateCanvas("Other", TestLayers::UI, 1);
        t.other->GetComponent<Canvas>()->referenceResolution = {360, 640};
        return t;
    }
};

TEST_F(LayoutOnChangeTest, AfterEveryKindOfChangeTheTreeStandsWhereAFreshLayoutPutsIt) {
    struct Case {
        const char* name;
        std::function<void(Tree&, Canvas&)> change;
        Vec2 screen{720, 1280};
        // A row in a group moved by hand goes back where the group puts it: nothing moves.
        bool movesSomething = true;
        std::function<void(Tree&)> before;  // before the tree settles
        std::function<void(Tree&)> then;    // a few frames after the change
    };
    const std::vector<Case> cases = {
        {"anchors",
         [](Tree& t, Canvas&) {
             RectTransform::Of(t.badge)->SetAnchors({0, 1}, {0, 1});
         }},
        {"anchor min alone",
         [](Tree& t, Canvas&) {
             RectTransform::Of(t.fill)->SetAnchorMin({0.5f, 0});
         }},
        {"pivot of a stretched element",
         [](Tree& t, Canvas&) {
             RectTransform::Of(t.fill)->SetPivot({0, 0});
         }},
        {"size of a parent",
         [](Tree& t, Canvas&) {
             RectTransform::Of(t.panel)->SetSizeDelta({-100, -300});
         }},
        {"size of a grouped row",
         [](Tree& t, Canvas&) {
             RectTransform::Of(t.rows[0])->SetSize({300, 40});
         }},
        {"position of a free element",
         [](Tree& t, Canvas&) {
             RectTransform::Of(t.badge)->SetAnchoredPosition({-30, -60});
         }},
        {"position of a grouped row",
         [](Tree& t, Canvas&) {
             RectTransform::Of(t.rows[2])->SetAnchoredPosition({90, 90});
         },
         {720, 1280},
         false},
        {"stretch", [](Tree& t, Canvas&) { RectTransform::Of(t.badge)->Stretch(); }},
        {"scale",
         [](Tree& t, Canvas&) {
             t.list->transform().localScale = {0.5f, 0.5f, 1};
         }},
        {"rotation", [](Tree& t, Canvas&) { t.badge->transform().localRotation = 30; }},
        {"screen size", [](Tree&, Canvas&) { Graphics::SetHeadlessSize(1080, 1280); }},
        {"screen aspect", [](Tree&, Canvas&) { Graphics::SetHeadlessSize(1280, 720); }},
        {"canvas match", [](Tree&, Canvas& c) { c.match = CanvasMatch::Width; }, {1080, 1280}},
        {"canvas reference resolution",
         [](Tree&, Canvas& c) {
             c.referenceResolution = {1080, 1920};
         }},
        {"child added to a group",
         [](Tree& t, Canvas&) {
             Ui::CreateElement("New Row", &t.list->transform(), {300, 70});
         }},
        {"child created without a rectangle, given one later",
         [](Tree& t, Canvas&) {
             RectTransform::Of(GameObject::Create("Late", &t.list->transform()))->SetSizeDelta({300, 33});
         }},
        {"child destroyed", [](Tree& t, Canvas&) { Object::Destroy(t.rows[0]); }},
        {"child destroyed at once", [](Tree& t, Canvas&) { Object::DestroyImmediate(t.rows[1]); }},
        {"children reordered", [](Tree& t, Canvas&) { t.rows[2]->transform().SetAsFirstSibling(); }},
        {"child activated", [](Tree& t, Canvas&) { t.hidden->SetActive(true); }},
        {"child deactivated", [](Tree& t, Canvas&) { t.rows[1]->SetActive(false); }},
        {"child moved to another parent",
         [](Tree& t, Canvas&) { t.rows[0]->transform().SetParent(&t.panel->transform(), false); }},
        {"element moved into a group",
         [](Tree& t, Canvas&) { t.badge->transform().SetParent(&t.list->transform(), false); }},
        {"element moved under an object without a rectangle",
         [](Tree& t, Canvas&) { t.rows[0]->transform().SetParent(&t.plain->transform(), false); }},
        {"group spacing", [](Tree& t, Canvas&) { t.group->SetSpacing(30); }},
        {"group padding",
         [](Tree& t, Canvas&) {
             t.group->SetPadding({0, 0, 60, 0});
         }},
        {"group axis", [](Tree& t, Canvas&) { t.group->SetAxis(LayoutGroup::Axis::Horizontal); }},
        {"group stops fitting",
         [](Tree& t, Canvas&) {
             t.group->SetFitContent(false);
             RectTransform::Of(t.list)->SetSizeDelta({400, 500});
         }},
        {"group enabled",
         [](Tree& t, Canvas&) { t.group->SetEnabled(true); },
         {720, 1280},
         true,
         [](Tree& t) { t.group->SetEnabled(false); }},
        {"rectangle removed", [](Tree& t, Canvas&) { Object::DestroyImmediate(RectTransform::Of(t.rows[1])); }},
        {"group added", [](Tree& t, Canvas&) { t.panel->AddComponent<LayoutGroup>(); }},
        {"inner canvas taken out to the scene's root",
         [](Tree& t, Canvas&) { t.inner->transform().SetParent(nullptr, false); }},
        {"element moved to another canvas",
         [](Tree& t, Canvas&) { t.badge->transform().SetParent(&t.other->transform(), false); }},
        {"group woken far below an element, after a change made while it slept",
         [](Tree& t, Canvas&) { t.deepGroup->SetSpacing(25); },
         {720, 1280},
         true,
         [](Tree& t) {
             AddDeepGroup(t);
             t.deep->SetActive(false);
         },
         [](Tree& t) { t.deep->SetActive(true); }},
        {"element deactivated in a group far below an element",
         [](Tree& t, Canvas&) { t.deepGroup->transform().GetChild(0)->gameObject()->SetActive(false); },
         {720, 1280},
         true,
         [](Tree& t) { AddDeepGroup(t); }},
        {"group woken with the object without a rectangle above it",
         [](Tree& t, Canvas&) { SleepingPlainGroup(t, t.plain); },
         {720, 1280},
         true,
         nullptr,
         [](Tree& t) { t.plain->SetActive(true); }},
        {"group woken with its own element, under an object without a rectangle",
         [](Tree& t, Canvas&) { SleepingPlainGroup(t, t.underPlain); },
         {720, 1280},
         true,
         nullptr,
         [](Tree& t) { t.underPlain->SetActive(true); }},
        {"several at once",
         [](Tree& t, Canvas&) {
             RectTransform::Of(t.panel)->SetPivot({0, 0});
             t.rows[1]->transform().SetSiblingIndex(0);
             RectTransform::Of(t.fill)->SetSizeDelta({-40, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Graphics::SetHeadlessSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        Tree tree = Build();
        if (c.before) c.before(tree);
        Canvas& root = *canvas->GetComponent<Canvas>();
        Frame(3);
        std::vector<Vec3> before = WorldCorners();
        c.change(tree, root);
        Frame(3);
        if (c.then) {
            c.then(tree);
            Frame(3);
        }
        std::vector<Vec3> incremental = WorldCorners();
        if (c.movesSomething) {
            EXPECT_NE(Describe(before, incremental), "") << "the change moved nothing: the case proves nothing";
        }
        LayOutEverythingAfresh();
        std::vector<Vec3> fresh = WorldCorners();
        EXPECT_EQ(Describe(incremental, fresh), "");
        TearDown();
    }
}

TEST_F(LayoutOnChangeTest, ACleanCanvasLaysNothingOutAndAChangeLaysOutOnlyItsOwnCanvas) {
    Tree tree = Build();
    GameObject* other = tree.other;
    GameObject* otherItem = Ui::CreateElement("Other Item", &other->transform(), {80, 80});
    Canvas& main = *canvas->GetComponent<Canvas>();
    Canvas& second = *other->GetComponent<Canvas>();
    ASSERT_TRUE(Graphics::CreateHeadless(720, 1280));  // the drawing pass fits the canvases too
    Frame(3);
    int mainPasses = main.layoutPasses(), secondPasses = second.layoutPasses();
    ASSERT_GT(mainPasses, 0);
    ASSERT_GT(secondPasses, 0);

    // At rest, moving a free element by its transform (what tweens do), and hit tests: no layout.
    Frame(10);
    tree.badge->transform().localPosition.x += 12;
    otherItem->transform().localScale = {2, 2, 1};
    EventSystem::RaycastUI({360, 640});
    Frame(5);
    EXPECT_EQ(main.layoutPasses(), mainPasses);
    EXPECT_EQ(second.layoutPasses(), secondPasses);
    EXPECT_FALSE(main.layoutDirty());

    // A write of the value already there marks nothing.
    RectTransform::Of(tree.badge)->SetSizeDelta(RectTransform::Of(tree.badge)->sizeDelta());
    tree.group->SetSpacing(tree.group->spacing());
    tree.rows[0]->SetActive(true);
    Frame(3);
    EXPECT_EQ(main.layoutPasses(), mainPasses);

    // One change in the first canvas: it lays out (twice at most, the fitting group settling), the
    // other canvas does not, and then both are at rest again.
    RectTransform::Of(tree.rows[0])->SetSize({300, 20});
    Frame(5);
    EXPECT_GT(main.layoutPasses(), mainPasses);
    EXPECT_LE(main.layoutPasses(), mainPasses + 2);
    EXPECT_EQ(second.layoutPasses(), secondPasses);
    mainPasses = main.layoutPasses();
    Frame(5);
    EXPECT_EQ(main.layoutPasses(), mainPasses);

    // Objects coming and going outside every canvas (the board's pieces) leave the canvases alone.
    GameObject* world = GameObject::Create("World");
    for (int i = 0; i < 20; ++i) GameObject::Create("Piece", &world->transform())->SetActive(i % 2 == 0);
    Object::Destroy(world);
    Frame(3);
    EXPECT_EQ(main.layoutPasses(), mainPasses);
    EXPECT_EQ(second.layoutPasses(), secondPasses);

    // A screen of the same shape only scales the canvases; one of another shape reaches every
    // canvas's layout.
    Graphics::DestroyTarget();
    Graphics::SetHeadlessSize(1080, 1920);
    Frame(2);
    EXPECT_EQ(main.layoutPasses(), mainPasses);
    Graphics::SetHeadlessSize(1080, 1280);
    Frame(2);
    EXPECT_GT(main.layoutPasses(), mainPasses);
    EXPECT_GT(second.layoutPasses(), secondPasses);
}

}  // namespace
}  // namespace pondara
