#pragma once
// A scene with a camera (5 units half-height: 96 px a unit on 540 x 960) and one node to draw.

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"

struct WorldFixture : ::testing::Test {
    fakes::FakeEngine fake{{540, 960}};
    engine::Camera* camera = nullptr;
    engine::Node* node = nullptr;
    engine::DrawList list;

    void SetUp() override {
        fake.Load([this](engine::Scene& s) {
            camera = &s.CreateNode("Camera").AddComponent<engine::Camera>();
            camera->halfHeight = 5;
            node = &s.CreateNode("Thing");
        });
    }
    void Render(const engine::Component& c) {
        engine::RenderContext ctx{list, camera, nullptr, fake.platform.screen, 1};
        c.Render(ctx);
    }
};
