#include "game/scenes/SceneWidgets.h"

#include "engine/Assets.h"
#include "engine/MeshRenderer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TapArea.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "game/fx/BgQuadMesh.h"
#include "game/fx/OnClickCanvasButton.h"
#include "game/fx/QuadCenterColor.h"
#include "game/fx/QuadLerpColor.h"
#include "game/fx/RotateZ.h"
#include "game/fx/UILightRepeat.h"
#include "game/fx/UIShaker.h"
#include "game/fx/UISpread.h"
#include "game/scenes/ReportedButton.h"
#include "game/scenes/StartEvent.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using scenes::Float;
using scenes::Json;

OnClickCanvasButton& MakeCanvasButton(engine::Node& node, const std::string& panel,
                                      const std::string& name, std::function<void()> action) {
    node.AddComponent<engine::TapArea>();
    auto& tag = node.AddComponent<ReportedButton>();
    tag.panel = panel;
    tag.name = name;
    auto& button = node.AddComponent<OnClickCanvasButton>();
    button.onClick.push_back(std::move(action));
    return button;
}

engine::Node& AddCloseButton(engine::Node& parent, engine::Assets& assets, const Json& j,
                             engine::Vec2 pos, float size, const std::string& panel,
                             std::function<void()> action) {
    UiBuilder ui(parent.scene());
    const engine::Vec2 side = engine::Vec2(1, 1) * Float(j, "closeSize", size);
    auto& close =
        ui.Image(parent, "Close", {0.5f, 0.5f}, scenes::ReadVec2(j.value("closePos", Json()), pos),
                 side, assets.GetSprite(j.value("closeFace", std::string("button_round_red"))));
    close.GetComponent<engine::UiImage>()->preserveAspect = true;
    ui.Image(close, "Icon", {0.5f, 0.5f}, {0, 0}, side * 0.5f,
             assets.GetSprite(j.value("closeIcon", std::string("icon_close"))));
    MakeCanvasButton(close, panel, "closeButton", std::move(action));
    return close;
}

void AddGradient(engine::Node& node, engine::Assets& assets, const Json& materials, const Json& j) {
    engine::Material& m =
        scenes::ReadMaterial(assets, materials, j.value("material", std::string("panel")));
    auto& event = node.AddComponent<StartEvent>();
    if (j.value("kind", std::string("bands")) == "columns") {
        auto& quad = node.AddComponent<QuadLerpColor>();
        quad.bgMat = &m;
        quad.f = Float(j, "f", quad.f);
        event.onStart = [&quad] { quad.SetColor(); };
    } else {
        auto& quad = node.AddComponent<QuadCenterColor>();
        quad.bgMat = &m;
        quad.f = Float(j, "f", quad.f);
        event.onStart = [&quad] { quad.SetColor(); };
    }
}

void AddPanelSheen(engine::Node& panel, engine::Assets& assets, const Json& materials,
                   const Json& j) {
    if (j.is_object() && !j.value("enabled", true))
        return;
    auto& sheen = panel.scene().CreateNode("Sheen", &panel);
    auto& rect = sheen.AddComponent<engine::UiRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = scenes::ReadVec2(j.value("inset", Json()), {24, 60}) * -2.0f;
    AddGradient(sheen, assets, materials, j);
}

void AddBackdrop(engine::Node& node, engine::Assets& assets, const Json& materials, const Json& j) {
    node.AddComponent<engine::MeshRenderer>().sortingOrder = scenes::Int(j, "sortingOrder", -1000);
    auto& gradient = node.AddComponent<BgQuadMesh>();
    gradient.bgMat =
        &scenes::ReadMaterial(assets, materials, j.value("material", std::string("backdrop")));
    gradient.color0 = scenes::ReadColor(j.value("color0", Json()), {0.04f, 0.06f, 0.18f, 1});
    gradient.color1 = scenes::ReadColor(j.value("color1", Json()), {0.17f, 0.11f, 0.39f, 1});
    gradient.f = Float(j, "f", gradient.f);
}

void AddMotion(engine::Node& node, const Json& j) {
    if (const auto it = j.find("shake"); it != j.end() && it->is_object()) {
        auto& s = node.AddComponent<UIShaker>();
        s.preDelay = Float(*it, "preDelay", 0);
        s.duration = Float(*it, "duration", 0.6f);
        s.delay = Float(*it, "delay", 1.5f);
        s.fromAngle = Float(*it, "fromAngle", 8);
        s.toAngle = Float(*it, "toAngle", -8);
    }
    if (const auto it = j.find("spread"); it != j.end() && it->is_object()) {
        auto& s = node.AddComponent<UISpread>();
        s.Duration = Float(*it, "Duration", s.Duration);
        s.delayStart = Float(*it, "delayStart", 0);
        s.fromScale = Float(*it, "fromScale", 1);
        s.toScale = Float(*it, "toScale", 1.1f);
        s.fromOpacity = Float(*it, "fromOpacity", 1);
        s.toOpacity = Float(*it, "toOpacity", 1);
        s.repeating = it->value("repeating", true);
    }
    if (const auto it = j.find("spin"); it != j.end() && it->is_object()) {
        auto& s = node.AddComponent<RotateZ>();
        s.speed = Float(*it, "speed", 20);
        s.randomDirect = it->value("randomDirect", false);
    }
    if (const auto it = j.find("blink"); it != j.end() && it->is_object()) {
        auto& s = node.AddComponent<UILightRepeat>();
        s.delayStart = Float(*it, "delayStart", 0.3f);
        s.delayLoop = Float(*it, "delayLoop", 1.2f);
        s.liveTime = Float(*it, "liveTime", 0.25f);
    }
}

}  // namespace tessel
