#pragma once
// The screens of the UI canvas, each built from its own section of main.json.

#include "game/scenes/SceneJson.h"

namespace engine {
class Assets;
class Node;
class Scene;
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

void BuildTitleScreen(const ScreenParts& parts);
void BuildGameOverScreen(const ScreenParts& parts);
void BuildPauseMenu(const ScreenParts& parts);
void BuildSettingsPanel(const ScreenParts& parts);
void BuildLevelSelect(const ScreenParts& parts);
void BuildStatsPanel(const ScreenParts& parts);
// The pills of the pause menu that start a mode, in one row at y under the others.
void AddModePills(const ScreenParts& parts, engine::Node& panel, float y);

}  // namespace tessel
