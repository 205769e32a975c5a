// The frame's draw order is patched from the last frame's instead of sorted again: after
// commands come, go, hide or change layer and order, the patched order must be the full sort's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/graphics_frame.h"
#include "platform/register.h"

namespace pondara {
namespace {

using GraphicsFrame::kHiddenKey;
using Order = std::vector<std::pair<uint64_t, uint32_t>>;

Order FullSort(const std::vector<uint64_t>& keys) {
    Order out;
    for (uint32_t i = 0; i < keys.size(); ++i)
        if (keys[i] != kHiddenKey) out.emplace_back(keys[i], i);
    std::sort(out.begin(), out.end());
    return out;
}

uint64_t Key(int layer, int order) {
    return uint64_t(uint32_t(layer)) << 56 | uint64_t(uint32_t(order) ^ 0x80000000u) << 24;
}

// Each case changes the last frame's commands in one way, many frames in a row, from a board of
// a few layers and orders like the game's (many equal keys, so submission order matters).
TEST(DrawOrder, APatchedOrderEqualsAFullSortAfterEveryKindOfChange) {
    enum class Change { None, Insert, Remove, Reorder, HideShow, Shuffle, Mixed };
    const std::pair<const char*, Change> cases[] = {
        {"unchanged", Change::None},     {"inserted", Change::Insert}, {"removed", Change::Remove},
        {"new orders", Change::Reorder}, {"hidden", Change::HideShow}, {"shuffled", Change::Shuffle},
        {"all at once", Change::Mixed},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        std::mt19937 rng(17);
        auto randomKey = [&] { return Key(int(rng() % 4), int(rng() % 7) - 3); };
        std::vector<uint64_t> keys(200);
        for (auto& k : keys) k = randomKey();
        Order order, empty;
        std::vector<uint8_t> seen;
        GraphicsFrame::PatchSortedOrder(keys, order, seen);
        ASSERT_EQ(order, FullSort(keys));
        for (int frame = 0; frame < 40; ++frame) {
            Change c = change == Change::Mixed ? Change(1 + rng() % 5) : change;
            size_t at = rng() % keys.size();
            switch (c) {
                case Change::None: break;
                case Change::Insert: keys.insert(keys.begin() + long(at), 1 + rng() % 5, randomKey()); break;
                case Change::Remove:
                    keys.erase(keys.begin() + long(at), keys.begin() + long(std::min(keys.size(), at + 3)));
                    break;
                case Change::Reorder:
                    for (int i = 0; i < 5; ++i) keys[rng() % keys.size()] = randomKey();
                    break;
                case Change::HideShow:
                    for (int i = 0; i < 5; ++i) {
                        uint64_t& k = keys[rng() % keys.size()];
                        k = k == kHiddenKey ? randomKey() : kHiddenKey;
                    }
                    break;
                case Change::Shuffle: std::shuffle(keys.begin(), keys.end(), rng); break;
                case Change::Mixed: break;
            }
            GraphicsFrame::PatchSortedOrder(keys, order, seen);
            ASSERT_EQ(order, FullSort(keys)) << "frame " << frame;
        }
        // From nothing, and down to nothing.
        std::vector<uint64_t> none;
        GraphicsFrame::PatchSortedOrder(none, order, seen);
        EXPECT_TRUE(order.empty());
        GraphicsFrame::PatchSortedOrder(keys, empty, seen);
        EXPECT_EQ(empty, FullSort(keys));
    }
}

// Through the renderer: pictures whose sorting order changes from frame to frame are drawn in the
// order of their keys, equal keys in submission order.
TEST(DrawOrder, TheDrawnListFollowsOrdersThatChangeBetweenFrames) {
    Engine::Reset();
    RegisterPlatform();
    ASSERT_TRUE(Graphics::CreateHeadless(64, 64));
    auto solid = Sprite::Solid(Color::White());
    std::vector<int> orders = {3, 1, 2, 1, 0, 3};
    int hook = Graphics::AddRenderHook([&] {
        for (size_t i = 0; i < orders.size(); ++i) {
            DrawCommand c;
            c.sprite = solid.get();
            c.screen = {float(i * 8), 0, 8, 8};
            c.order = orders[i];
            Graphics::Submit(c);
        }
    });
    const std::vector<std::vector<int>> frames = {
        {3, 1, 2, 1, 0, 3}, {0, 1, 2, 1, 0, 3}, {0, 1, 2, 1, 0, 3, 2, -1}, {2, 1}, {5, 4, 3, 2, 1, 0, 1, 2},
    };
    for (const auto& f : frames) {
        orders = f;
        Engine::Tick(1.0 / 60);
        std::vector<std::pair<int, float>> drawn;
        for (const auto& d : Graphics::LastDrawList()) drawn.emplace_back(d.command.order, d.command.screen.x);
        std::vector<std::pair<int, float>> expected;
        for (size_t i = 0; i < f.size(); ++i) expected.emplace_back(f[i], float(i * 8));
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        EXPECT_EQ(drawn, expected);
    }
    Graphics::RemoveRenderHook(hook);
    Graphics::DestroyTarget();
}

}  // namespace
}  // namespace pondara
