// The loading cover fills the view and keeps its logo whole on any screen shape.
#include <algorithm>
#include <string>

#include "platform/sprite_renderer.h"
#include "platform/widgets/widgets_fixture.h"
#include "ui/loading_cover_fit.h"

namespace pondara {
namespace {

using testing::UiTest;

class LoadingCoverFitTest : public UiTest {};

TEST_F(LoadingCoverFitTest, WaterFillsTheViewAndTheLogoStaysInsideIt) {
    struct Case {
        int w, h;
    };
    // Two tall and two wide views, with width to height from about 0.46 to 2.37. The water's own
    // shape is about 0.56, so it has to grow in a different direction for each kind.
    for (Case c : {Case{720, 1280}, Case{540, 1170}, Case{1280, 720}, Case{2560, 1080}}) {
        Graphics::SetHeadlessSize(c.w, c.h);
        // Away from the origin, so a cover that simply stayed at 0,0 would fail the centring
        // checks.
        camera->transform().SetPosition({0.5f, -1.f, -10});
        GameObject* cover = GameObject::Create("Cover");
        auto* water = cover->AddComponent<SpriteRenderer>();
        water->size = {9.6f, 17.f};  // made for a tall phone
        GameObject* logo = GameObject::Create("Logo", &cover->transform());
        auto* picture = logo->AddComponent<SpriteRenderer>();
        picture->size = {8.f, 8.f / 2.88f};
        // The fit is added while the cover is inactive and runs when it is switched on. No frame
        // is stepped before the checks, so the sizes must be right at once.
        cover->SetActive(false);
        auto* fit = cover->AddComponent<LoadingCoverFit>();
        cover->SetActive(true);

        float viewW = camera->worldWidth(), viewH = camera->worldHeight();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_GE(water->size.x, viewW);
        EXPECT_GE(water->size.y, viewH);
        EXPECT_FLOAT_EQ(cover->transform().position().x, 0.5f) << "centred on the camera";
        EXPECT_FLOAT_EQ(cover->transform().position().y, -1.f);
        EXPECT_LE(picture->size.x, viewW * 0.9f) << "the logo is never cut at the edges";
        EXPECT_LE(picture->size.y, viewH * 0.5f);
        EXPECT_NEAR(picture->size.x / picture->size.y, fit->logoAspect, 1e-3) << "nor squashed";
        // On wide views 60 % of the width can exceed the logo's own limit, so the smaller of the
        // two counts, with 1 % slack for rounding.
        EXPECT_GE(picture->size.x, std::min(viewW * 0.6f, fit->logoMostWidth * 0.99f)) << "and still big";
        Object::DestroyImmediate(cover);
    }
}

}  // namespace
}  // namespace pondara
