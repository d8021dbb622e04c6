/*
 * Builds the pieces that screens have in common, with places, sizes and sprites from the screen's
 * own section and the title colour from the shared one. A builder passes the node from AddScreen
 * to AddShadedPanel, then puts the title on the panel it gets back.
 */
#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/UiText.h"
#include "game/scenes/ReportedPanel.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

engine::Node& AddScreen(UiBuilder& ui, engine::Node& parent, const std::string& node,
                        const std::string& name) {
    auto& screen = ui.Stretch(parent, node);
    screen.AddComponent<ReportedPanel>().name = name;
    return screen;
}

engine::Node& AddShadedPanel(const ScreenParts& parts, UiBuilder& ui, engine::Node& screen) {
    const scenes::Section& s = parts.section;
    // Made before the panel, because children are drawn in build order and the panel must lie on
    // top.
    ui.Shade(screen, s.Color("shade"));
    return ui.Image(screen, "Panel", {0.5f, 0.5f}, s.Vec2("panelPos"), s.Vec2("panelSize"),
                    parts.assets.GetSprite(s.String("panel")));
}

engine::UiText& AddTitle(const ScreenParts& parts, UiBuilder& ui, engine::Node& parent) {
    const scenes::Section& s = parts.section;
    return ui.Text(parent, "Title", {0.5f, 0.5f}, s.Vec2("titlePos"), s.Vec2("titleSize"),
                   s.Float("titleFont"), parts.ui.Color("textColor"), engine::TextAlign::Center);
}

}  // namespace tessel
