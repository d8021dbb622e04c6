#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {
class Node;
class Scene;
class UiText;
}  // namespace engine

namespace tessel {

// Small helpers for laying out UI nodes in reference units (720 x 1280, y up).
class UiBuilder {
  public:
    explicit UiBuilder(engine::Scene& scene) : s_(scene) {}

    // A rect covering its parent.
    engine::Node& Stretch(engine::Node& parent, std::string name);
    // A tinted cover over the whole parent that takes every tap, so what lies below sees none.
    engine::Node& Shade(engine::Node& parent, engine::Color color);
    // A rect of `size` at `pos` from the anchor point (both anchors equal, pivot centred).
    engine::Node& Rect(engine::Node& parent, std::string name, engine::Vec2 anchor,
                       engine::Vec2 pos, engine::Vec2 size);
    engine::Node& Image(engine::Node& parent, std::string name, engine::Vec2 anchor,
                        engine::Vec2 pos, engine::Vec2 size, const engine::Sprite* sprite,
                        engine::Color color = engine::Color::White());
    engine::UiText& Text(engine::Node& parent, std::string name, engine::Vec2 anchor,
                         engine::Vec2 pos, engine::Vec2 size, float fontSize, engine::Color color,
                         engine::TextAlign align);

  private:
    engine::Scene& s_;
};

}  // namespace tessel
