/*
 * Creates UI nodes in the scene and gives each a rect before anything is drawn on it. Two layouts
 * underlie the rest: Stretch follows the parent's edges and Rect has a fixed size at an anchor
 * point. Shade adds a tint and a tap area to the first, while Image and Text add their component
 * to the second.
 */
#include "game/scenes/UiBuilder.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TapArea.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"

namespace tessel {

engine::Node& UiBuilder::Stretch(engine::Node& parent, std::string name) {
    auto& n = s_.CreateNode(std::move(name), &parent);
    auto& r = n.AddComponent<engine::UiRect>();
    // Anchors on opposite corners with no extra size keep the rect equal to its parent, even when
    // the parent is resized.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
    return n;
}

engine::Node& UiBuilder::Shade(engine::Node& parent, engine::Color color) {
    auto& shade = Stretch(parent, "Shade");
    shade.AddComponent<engine::UiImage>().color = color;
    shade.AddComponent<engine::TapArea>();
    return shade;
}

engine::Node& UiBuilder::Rect(engine::Node& parent, std::string name, engine::Vec2 anchor,
                              engine::Vec2 pos, engine::Vec2 size) {
    auto& n = s_.CreateNode(std::move(name), &parent);
    auto& r = n.AddComponent<engine::UiRect>();
    // With both anchors equal the parent's size adds nothing, so sizeDelta is the rect's actual
    // size.
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return n;
}

engine::Node& UiBuilder::Image(engine::Node& parent, std::string name, engine::Vec2 anchor,
                               engine::Vec2 pos, engine::Vec2 size, const engine::Sprite* sprite,
                               engine::Color color) {
    auto& n = Rect(parent, std::move(name), anchor, pos, size);
    auto& img = n.AddComponent<engine::UiImage>();
    img.sprite = sprite;
    img.color = color;
    return n;
}

engine::UiText& UiBuilder::Text(engine::Node& parent, std::string name, engine::Vec2 anchor,
                                engine::Vec2 pos, engine::Vec2 size, float fontSize,
                                engine::Color color, engine::TextAlign align) {
    auto& n = Rect(parent, std::move(name), anchor, pos, size);
    // Left- and right-aligned labels grow away from their anchor point.
    if (align == engine::TextAlign::Left)
        n.GetComponent<engine::UiRect>()->pivot = {0, 0.5f};
    // A right-aligned label 150 wide at x 200 spans 50 to 200; with a centred pivot it would span
    // 125 to 275.
    if (align == engine::TextAlign::Right)
        n.GetComponent<engine::UiRect>()->pivot = {1, 0.5f};
    auto& t = n.AddComponent<engine::UiText>();
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    // The text component is returned rather than the node, so callers can set the words or keep
    // the pointer.
    return t;
}

}  // namespace tessel
