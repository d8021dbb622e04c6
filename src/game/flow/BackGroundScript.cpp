/*
 * Shows or hides the backdrop by switching its own node.
 */
#include "game/flow/BackGroundScript.h"

#include "engine/Node.h"

namespace tessel {

void BackGroundScript::SetActive(bool isActive) {
    node().SetActive(isActive);
}

}  // namespace tessel
