#pragma once
// Shared set-up of the interface tests: a clean engine, a 720 × 1280 screen, a main camera with
// half-height 6.4 at the origin, and an interface canvas named "Canvas" (1 canvas unit = 1 pixel).
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/register.h"
#include "platform/test_layers.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"

namespace pondara::testing {

constexpr double kFrame = 1.0 / 60.0;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        RegisterPlatform();
        TestLayers::Register();
        Graphics::DestroyTarget();
        Graphics::SetHeadlessSize(720, 1280);
        GameObject* cam = GameObject::Create("Main Camera");
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 6.4f;
        canvas = Ui::CreateCanvas("Canvas", TestLayers::UI);
    }
    void TearDown() override {
        Graphics::DestroyTarget();
        Engine::Reset();
    }

    // Canvas units (origin at the centre, y up) to screen pixels, for the 720 × 1280 screen.
    static Vec2 Px(float x, float y) { return {360 + x, 640 - y}; }
    static Vec2 ScreenOf(GameObject* go) { return Graphics::ComputeView().WorldToScreen(go->transform().position()); }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Tick(kFrame);
    }
    // A touch that goes down and up at one point (down this frame, up the next).
    void Tap(Vec2 px) {
        Input::PointerDown(px);
        Input::PointerUp(px);
        Frame(3);
    }

    Camera* camera = nullptr;
    GameObject* canvas = nullptr;
};

}  // namespace pondara::testing
