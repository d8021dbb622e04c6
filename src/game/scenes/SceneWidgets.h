#pragma once
// Dressing scene nodes with the widgets as the scene file describes them.

#include <functional>
#include <string>

#include "engine/Math.h"
#include "game/scenes/SceneJson.h"

namespace engine {
class Assets;
class Node;
}  // namespace engine

namespace tessel {

class OnClickCanvasButton;

// Makes a UI node a button: tappable and reported to automation, with the zoom feedback and
// the click sound; `action` runs once the button has grown.
OnClickCanvasButton& MakeCanvasButton(engine::Node& node, const std::string& panel,
                                      const std::string& name, std::function<void()> action);

// A round close button with a white cross (a child "Close" of `parent`), reported as
// `panel`/"closeButton"; `j` places it ("closePos"), sizes it ("closeSize") and gives its
// face ("closeFace") and cross ("closeIcon").
engine::Node& AddCloseButton(engine::Node& parent, engine::Assets& assets, const scenes::Section& j,
                             const std::string& panel, std::function<void()> action);

// A gradient over the node's rect from the material named in `j` ("material"), in "bands"
// (QuadCenterColor) or "columns" (QuadLerpColor) as `j` says ("kind"), with its band edge `f`. The
// colours are read from the material when the node first runs.
void AddGradient(engine::Node& node, engine::Assets& assets, const scenes::Section& materials,
                 const scenes::Section& j);

// A soft gradient band across a panel's body, `inset` clear of its rounded corners (a child
// "Sheen" drawn over the panel); {"enabled": false} leaves it out.
void AddPanelSheen(engine::Node& panel, engine::Assets& assets, const scenes::Section& materials,
                   const scenes::Section& j);

// The backdrop gradient (BgQuadMesh) on a world or UI node, from a section with "color0" (top),
// "color1" (bottom), "f", "material" and "sortingOrder".
void AddBackdrop(engine::Node& node, engine::Assets& assets, const scenes::Section& materials,
                 const scenes::Section& j);

// The motion widgets a section may carry, each an object of its fields: "shake" (UIShaker),
// "spread" (UISpread), "spin" (RotateZ), "blink" (UILightRepeat).
void AddMotion(engine::Node& node, const scenes::Section& j);
// Each motion widget alone, from a section of its own fields.
void AddShake(engine::Node& node, const scenes::Section& j);
void AddSpread(engine::Node& node, const scenes::Section& j);
void AddSpin(engine::Node& node, const scenes::Section& j);
void AddBlink(engine::Node& node, const scenes::Section& j);

}  // namespace tessel
