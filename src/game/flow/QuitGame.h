#pragma once

namespace engine {
class Component;
}

namespace tessel {

// Ends the app the way the system would: the scene hears "to the background" first, so the
// running game and a new best are saved, then the loop ends after this frame.
void QuitGame(engine::Component& from);

}  // namespace tessel
