/*
 * Broadcasts the pause before asking the engine to quit; once a quit is requested, calls do
 * nothing.
 */
#include "game/flow/QuitGame.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace tessel {

void QuitGame(engine::Component& from) {
    if (from.engine().quitRequested())
        return;
    from.scene().BroadcastAppPause(true);
    from.engine().Quit();
}

}  // namespace tessel
