#include "game/scenes/PanelCommand.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "game/flow/SelectLevelScript.h"

namespace tessel {

namespace {

SelectLevelScript* FindLevelSelect(engine::Scene& scene) {
    for (engine::Component* c : scene.components())
        if (auto* levels = dynamic_cast<SelectLevelScript*>(c))
            return levels;
    return nullptr;
}

}  // namespace

bool ShowPanel(engine::Engine& engine, std::string_view name) {
    if (name != "levels" && name != "none")
        return false;
    engine::Scene* scene = engine.activeScene();
    SelectLevelScript* levels = scene ? FindLevelSelect(*scene) : nullptr;
    if (!levels)
        return false;
    if (name == "none") {
        levels->ReSet();
        return true;
    }
    levels->ResetContentTable();
    levels->SetActive(true);
    return true;
}

}  // namespace tessel
