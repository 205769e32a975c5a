// The praise banner object the board shows after a big turn: hidden at first, pops in each time
// it is shown, and keeps each word's proportions when the board swaps its picture.
#include <gtest/gtest.h>

#include "platform/sprite_renderer.h"
#include "test_ui_top_fixture.h"
#include "ui/praise_banner.h"

namespace pondara::test {
namespace {

TEST_F(HudTest, PraiseBannerStartsHiddenAndPopsInWhenShown) {
    GameObject* banner = BuildPraiseBanner({0, 0.5f, 0});
    EXPECT_EQ(banner->name, "ResultText");
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_EQ(GameObject::Find("ResultText"), nullptr);

    banner->SetActive(true);
    EXPECT_LT(banner->transform().localScale.x, 0.5f);
    Seconds(0.5);
    EXPECT_NEAR(banner->transform().localScale.x, 1.f, 1e-4f);

    // Shown again while popping: it starts over and still settles at full size.
    banner->SetActive(false);
    banner->SetActive(true);
    Seconds(0.1);
    banner->SetActive(false);
    EXPECT_NEAR(banner->transform().localScale.x, 1.f, 1e-4f);
    banner->SetActive(true);
    EXPECT_LT(banner->transform().localScale.x, 0.5f);
    Seconds(0.5);
    EXPECT_NEAR(banner->transform().localScale.x, 1.f, 1e-4f);
}

TEST_F(HudTest, PraiseBannerKeepsEachWordsProportions) {
    GameObject* banner = BuildPraiseBanner({0, 0, 0}, 1.3f);
    auto sprites = PraiseBanner::LoadSprites();
    ASSERT_EQ(sprites.size(), 4u);
    auto* r = banner->GetComponent<SpriteRenderer>();
    banner->SetActive(true);
    for (const auto& sprite : sprites) {
        ASSERT_NE(sprite, nullptr);
        r->SetSprite(sprite);  // what the board does: same object, another picture
        Frame();
        EXPECT_NEAR(r->size.x / r->size.y, sprite->aspect(), 1e-3f) << sprite->path;
        EXPECT_LE(r->size.x, 6.4f + 1e-4f) << sprite->path;
    }
}

}  // namespace
}  // namespace pondara::test
