#pragma once
// The screens of the UI canvas, each built from its own section of main.json.

#include <string>

#include "game/scenes/SceneJson.h"

namespace engine {
class Assets;
class Node;
class Scene;
class UiText;
}  // namespace engine

namespace tessel {

class MainCanvas;

struct ScreenParts {
    engine::Scene& scene;
    scenes::Section ui;       // the shared "ui" section: colours, fonts, materials
    scenes::Section section;  // the screen's own section
    scenes::Section links;    // store links of the build
    engine::Assets& assets;
    engine::Node& root;  // the canvas node; screens are its children, drawn in build order
    MainCanvas& canvas;
};

class UiBuilder;

// What the screens share, in the order they are laid out.
// A node over the whole of `parent`, reported to automation as the panel `name`.
engine::Node& AddScreen(UiBuilder& ui, engine::Node& parent, const std::string& node,
                        const std::string& name);
// The shade over `screen` that takes every tap, and the panel on it: the section's "shade",
// "panel" (sprite), "panelPos" and "panelSize".
engine::Node& AddShadedPanel(const ScreenParts& parts, UiBuilder& ui, engine::Node& screen);
// The screen's title line on `parent`: the section's "titlePos", "titleSize" and "titleFont" in
// the shared text colour; the caller gives its words.
engine::UiText& AddTitle(const ScreenParts& parts, UiBuilder& ui, engine::Node& parent);

void BuildTitleScreen(const ScreenParts& parts);
void BuildGameOverScreen(const ScreenParts& parts);
void BuildPauseMenu(const ScreenParts& parts);
void BuildSettingsPanel(const ScreenParts& parts);
void BuildLevelSelect(const ScreenParts& parts);
void BuildStatsPanel(const ScreenParts& parts);
void BuildTodayPanel(const ScreenParts& parts);
void BuildNamePanel(const ScreenParts& parts);
// The pills of the pause menu that start a mode, in one row at y under the others.
void AddModePills(const ScreenParts& parts, engine::Node& panel, float y);

}  // namespace tessel
