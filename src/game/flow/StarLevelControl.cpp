/*
 * Works a star through two nodes, the outer one and the lit one inside; darkening leaves the outer
 * node as it was.
 */
#include "game/flow/StarLevelControl.h"

#include "engine/Node.h"

namespace tessel {

void StarLevelControl::SetActive(bool on) {
    if (starObj)
        starObj->SetActive(on);
    if (on && !node().activeSelf())
        node().SetActive(true);
}

void StarLevelControl::SetActiveObj(bool on) {
    node().SetActive(on);
}

bool StarLevelControl::IsLit() const {
    return node().activeSelf() && starObj && starObj->activeSelf();
}

}  // namespace tessel
