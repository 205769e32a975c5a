#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/pose_tree.h"

namespace pondara {
namespace {

// A small hierarchy: root ─ arm ─ hand ─ finger, and root ─ leg; and a stray root.
class PoseTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        root = GameObject::Create("root");
        arm = GameObject::Create("arm", &root->transform());
        hand = GameObject::Create("hand", &arm->transform());
        finger = GameObject::Create("finger", &hand->transform());
        leg = GameObject::Create("leg", &root->transform());
        stray = GameObject::Create("stray");
        root->transform().localPosition = {1, 2, 0};
        arm->transform().localPosition = {0.5f, 0, 1};
        arm->transform().localRotation = 30;
        hand->transform().localPosition = {0.25f, 0.1f, 0};
        hand->transform().localScale = {2, 0.5f, 1};
        finger->transform().localPosition = {0.3f, -0.2f, 0.5f};
        finger->transform().localRotation = -45;
        leg->transform().localPosition = {-0.4f, -1, 0};
        Build();
    }
    void TearDown() override { Engine::Reset(); }

    // As the drawing code's walk adds them: parents first.
    void Build() {
        tree.Clear();
        objects.clear();
        std::function<void(GameObject*, int)> add = [&](GameObject* go, int parent) {
            int node = tree.Add(&go->transform(), parent);
            objects.push_back(go);
            for (size_t i = 0; i < go->children().size(); ++i) add(go->children()[i].get(), node);
        };
        add(root, -1);
        add(stray, -1);
    }

    // Every kept pose against one walked up fresh from the transform.
    void ExpectFresh(const std::string& after) {
        for (size_t i = 0; i < objects.size(); ++i) {
            WorldPose fresh = objects[i]->transform().worldPose();
            const WorldPose& kept = tree.pose(static_cast<int>(i));
            SCOPED_TRACE(after + ": " + objects[i]->name);
            EXPECT_NEAR(kept.position.x, fresh.position.x, 1e-4f);
            EXPECT_NEAR(kept.position.y, fresh.position.y, 1e-4f);
            EXPECT_NEAR(kept.position.z, fresh.position.z, 1e-4f);
            EXPECT_NEAR(kept.rotation, fresh.rotation, 1e-4f);
            EXPECT_NEAR(kept.scale.x, fresh.scale.x, 1e-5f);
            EXPECT_NEAR(kept.scale.y, fresh.scale.y, 1e-5f);
            EXPECT_NEAR(kept.scale.z, fresh.scale.z, 1e-5f);
        }
    }

    PoseTree tree;
    std::vector<GameObject*> objects;
    GameObject *root = nullptr, *arm = nullptr, *hand = nullptr, *finger = nullptr, *leg = nullptr, *stray = nullptr;
};

TEST_F(PoseTreeTest, KeptPosesEqualFreshOnesAfterEachChangeAndOnlyWhatMovedIsComputed) {
    EXPECT_EQ(tree.Update(), 6) << "every pose computed once";
    ExpectFresh("first");
    EXPECT_EQ(tree.Update(), 0) << "nothing moved";

    struct Case {
        const char* what;
        std::function<void()> change;
        int computed;  // the moved object and everything under it
    };
    const Case cases[] = {
        {"the finger moves", [&] { finger->transform().localPosition.x += 0.7f; }, 1},
        {"the root moves",
         [&] {
             root->transform().localPosition = {-3, 4, 2};
         },
         5},
        {"the arm turns", [&] { arm->transform().localRotation = 100; }, 3},
        {"the hand is squashed",
         [&] {
             hand->transform().localScale = {0.5f, 3, 2};
         },
         2},
        {"the root is mirrored and turned",
         [&] {
             root->transform().localScale = {-1, 2, 1};
             root->transform().localRotation = -20;
         },
         5},
        {"the leg's anchor moves",
         [&] {
             leg->transform().anchorOffset = {0.1f, 0.2f, 0};
         },
         1},
        {"the stray root moves",
         [&] {
             stray->transform().localPosition = {9, 9, 9};
         },
         1},
        {"a value written again unchanged", [&] { hand->transform().localRotation = 0; }, 0},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(tree.Update(), c.computed) << c.what;
        ExpectFresh(c.what);
    }
}

TEST_F(PoseTreeTest, ABuildAfterAHierarchyChangeKeepsThePosesOfWhatStayedUnder) {
    tree.Update();
    // The same hierarchy built again (an object elsewhere came or went): nothing to compute.
    Build();
    EXPECT_EQ(tree.Update(), 0);
    ExpectFresh("rebuilt");

    // The hand moved under the leg, keeping its local values: it and the finger are computed
    // again under their new parent; the rest is kept.
    hand->transform().SetParent(&leg->transform(), false);
    Build();
    EXPECT_EQ(tree.Update(), 2);
    ExpectFresh("reparented");

    // An object added in the middle is new; those after it are found again.
    GameObject::Create("wrist", &arm->transform())->transform().localPosition = {0, 1, 0};
    Build();
    EXPECT_EQ(tree.Update(), 1);
    ExpectFresh("added");

    // A whole subtree gone, and a node moved while it was out of the tree.
    Object::DestroyImmediate(leg);
    stray->transform().localRotation = 15;
    Build();
    EXPECT_EQ(tree.Update(), 1);
    ExpectFresh("removed");
}

}  // namespace
}  // namespace pondara
