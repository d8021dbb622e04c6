#pragma once

namespace engine {

class AdsSdk;
class ShareSheet;
class Overlay;
class Network;

// Outside services the app hands the engine; null where there is none. The app owns them and
// keeps them alive longer than the engine.
struct Services {
    AdsSdk* ads = nullptr;
    ShareSheet* share = nullptr;
    Overlay* overlay = nullptr;
    Network* network = nullptr;  // the game's server
};

}  // namespace engine
