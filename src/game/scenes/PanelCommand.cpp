/*
 * Shows or closes the challenge list and the statistics by name, finding their scripts by type in
 * the active scene.
 */
#include "game/scenes/PanelCommand.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "game/flow/SelectLevelScript.h"
#include "game/flow/StatsScript.h"

namespace tessel {

namespace {

// Returns the first component that is a T or derives from it, or null.
template <typename T>
T* FindIn(engine::Scene& scene) {
    for (engine::Component* c : scene.components())
        if (auto* found = dynamic_cast<T*>(c))
            return found;
    return nullptr;
}

}  // namespace

bool ShowPanel(engine::Engine& engine, std::string_view name) {
    if (name != "levels" && name != "stats" && name != "none")
        return false;
    engine::Scene* scene = engine.activeScene();
    SelectLevelScript* levels = scene ? FindIn<SelectLevelScript>(*scene) : nullptr;
    StatsScript* stats = scene ? FindIn<StatsScript>(*scene) : nullptr;
    // Both scripts are required whichever name was given, so a refusal leaves both panels
    // untouched.
    if (!levels || !stats)
        return false;
    if (name == "none") {
        levels->ReSet();
        stats->Close();
        return true;
    }
    if (name == "stats") {
        stats->Show();
        return true;
    }
    // Refreshed before it is shown, so it opens with the stored levels.
    levels->ResetContentTable();
    levels->SetActive(true);
    return true;
}

}  // namespace tessel
