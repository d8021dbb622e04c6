#pragma once

#include "engine/Component.h"

namespace engine {
class Node;
}

namespace tessel {

// One star of a level button: its own node, with the lit star inside it.
class StarLevelControl : public engine::Component {
  public:
    engine::Node* starObj = nullptr;

    // Lights or darkens the star; lighting it also shows a hidden star node.
    void SetActive(bool on);
    // Shows or hides the whole star.
    void SetActiveObj(bool on);
    // What the player sees: the star's node and its lit star both shown.
    bool IsLit() const;
};

}  // namespace tessel
