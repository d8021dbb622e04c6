/*
 * Turns sections of the scene file into components and child nodes on a node the caller passes in.
 * Each helper adds its component and copies the section's fields into it while the scene is being
 * built. The bigger helpers lean on the smaller ones: AddCloseButton ends in MakeCanvasButton,
 * AddPanelSheen in AddGradient, and AddMotion hands each nested section to the helper for that
 * widget. Gradient colours are the exception to reading at build time, as a StartEvent sets them
 * once the node starts.
 */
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

using scenes::Section;

// The action goes at the end of the button's click list, and the returned reference lets the
// caller append more or tune the button.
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

engine::Node& AddCloseButton(engine::Node& parent, engine::Assets& assets, const Section& j,
                             const std::string& panel, std::function<void()> action) {
    UiBuilder ui(parent.scene());
    // closeSize is one number for both sides, and the cross takes half of it: 80 gives an 80 by 80
    // face with a 40 by 40 icon.
    const engine::Vec2 side = engine::Vec2(1, 1) * j.Float("closeSize");
    auto& close = ui.Image(parent, "Close", {0.5f, 0.5f}, j.Vec2("closePos"), side,
                           assets.GetSprite(j.String("closeFace")));
    close.GetComponent<engine::UiImage>()->preserveAspect = true;
    ui.Image(close, "Icon", {0.5f, 0.5f}, {0, 0}, side * 0.5f,
             assets.GetSprite(j.String("closeIcon")));
    MakeCanvasButton(close, panel, "closeButton", std::move(action));
    return close;
}

void AddGradient(engine::Node& node, engine::Assets& assets, const Section& materials,
                 const Section& j) {
    engine::Material& m = scenes::ReadMaterial(assets, materials, j.String("material"));
    auto& event = node.AddComponent<StartEvent>();
    // The cast gives both arms a common base type, since references to the two gradient classes
    // would not otherwise convert to each other.
    QuadGradient& quad = j.Choice("kind", {"bands", "columns"}) == "columns"
                             ? static_cast<QuadGradient&>(node.AddComponent<QuadLerpColor>())
                             : node.AddComponent<QuadCenterColor>();
    quad.bgMat = &m;
    quad.f = j.Float("f");
    // Captures the component itself, not a local copy, so the call at start sees the material and
    // f set above.
    event.onStart = [&quad] { quad.SetColor(); };
}

void AddPanelSheen(engine::Node& panel, engine::Assets& assets, const Section& materials,
                   const Section& j) {
    // A section without "enabled" still gets its sheen; only an explicit false returns, before any
    // node is created.
    if (j.Has("enabled") && !j.Bool("enabled"))
        return;
    auto& sheen = panel.scene().CreateNode("Sheen", &panel);
    auto& rect = sheen.AddComponent<engine::UiRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    // The rect stretches over the panel, so the inset is taken off twice, once per side: {10, 6}
    // gives a sizeDelta of {-20, -12}.
    rect.sizeDelta = j.Vec2("inset") * -2.0f;
    AddGradient(sheen, assets, materials, j);
}

void AddBackdrop(engine::Node& node, engine::Assets& assets, const Section& materials,
                 const Section& j) {
    node.AddComponent<engine::MeshRenderer>().sortingOrder = j.Int("sortingOrder");
    auto& gradient = node.AddComponent<BgQuadMesh>();
    gradient.bgMat = &scenes::ReadMaterial(assets, materials, j.String("material"));
    gradient.color0 = j.Color("color0");
    gradient.color1 = j.Color("color1");
    gradient.f = j.Float("f");
}

void AddShake(engine::Node& node, const Section& j) {
    auto& s = node.AddComponent<UIShaker>();
    s.preDelay = j.Float("preDelay");
    s.duration = j.Float("duration");
    s.delay = j.Float("delay");
    s.fromAngle = j.Float("fromAngle");
    s.toAngle = j.Float("toAngle");
}

// Keys repeat the widget's field names letter for letter, so "Duration" has a capital here but not
// in a shake section.
void AddSpread(engine::Node& node, const Section& j) {
    auto& s = node.AddComponent<UISpread>();
    s.Duration = j.Float("Duration");
    s.delayStart = j.Float("delayStart");
    s.fromScale = j.Float("fromScale");
    s.toScale = j.Float("toScale");
    s.fromOpacity = j.Float("fromOpacity");
    s.toOpacity = j.Float("toOpacity");
    s.repeating = j.Bool("repeating");
}

void AddSpin(engine::Node& node, const Section& j) {
    auto& s = node.AddComponent<RotateZ>();
    s.speed = j.Float("speed");
    s.randomDirect = j.Bool("randomDirect");
}

void AddBlink(engine::Node& node, const Section& j) {
    auto& s = node.AddComponent<UILightRepeat>();
    s.delayStart = j.Float("delayStart");
    s.delayLoop = j.Float("delayLoop");
    s.liveTime = j.Float("liveTime");
}

// The four keys are independent: a section may carry several at once, and a missing one adds
// nothing. Components are added in this order whatever the order in the file.
void AddMotion(engine::Node& node, const Section& j) {
    if (j.Has("shake"))
        AddShake(node, j.At("shake"));
    if (j.Has("spread"))
        AddSpread(node, j.At("spread"));
    if (j.Has("spin"))
        AddSpin(node, j.At("spin"));
    if (j.Has("blink"))
        AddBlink(node, j.At("blink"));
}

}  // namespace tessel
