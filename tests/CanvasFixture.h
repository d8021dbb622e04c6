#pragma once
// A canvas on half the reference screen (360 x 640) with one 200 x 100 button on it; each test
// puts the UI component it looks at on the button.

#include <gtest/gtest.h>

#include <functional>

#include "FakePlatform.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"
#include "engine/UiRect.h"

struct CanvasFixture : ::testing::Test {
    fakes::FakeEngine fake{{360, 640}};  // half the reference size
    engine::UiRect* rect = nullptr;
    engine::DrawList list;

    // Loads the scene; `dress` adds the component under test to the button.
    void LoadButton(const std::function<void(engine::Node&)>& dress) {
        fake.Load([&](engine::Scene& s) {
            engine::Node& root = s.CreateNode("Canvas");
            root.AddComponent<engine::Canvas>();
            engine::Node& n = s.CreateNode("Button", &root);
            rect = &n.AddComponent<engine::UiRect>();
            rect->sizeDelta = {200, 100};
            dress(n);
        });
    }
    engine::RenderContext Context(float alpha) {
        return {list, nullptr, fake.engine.activeScene()->canvas, fake.platform.screen, alpha};
    }
};
