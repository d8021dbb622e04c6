#include "game/flow/ItemUnit.h"

#include <string>

#include "engine/Node.h"
#include "engine/UiText.h"
#include "game/board/Settings.h"
#include "game/flow/StarLevelControl.h"

namespace tessel {

namespace {

void Show(engine::Node* n, bool visible) {
    if (n)
        n->SetActive(visible);
}

// Stars lit for a stored value: one, two, or all three for anything else.
int StarsFor(int stored) {
    return stored == 1 || stored == 2 ? stored : 3;
}

}  // namespace

void ItemUnit::OnEnable() {
    node().localScale = {1, 1, 1};
}

void ItemUnit::HideStars() {
    for (StarLevelControl* star : Stars())
        if (star)
            star->SetActiveObj(false);
}

void ItemUnit::SetLock() {
    Show(lockObj, true);
    Show(openObj, false);
    HideStars();
}

void ItemUnit::SetOpen(int maxLv) {
    Show(lockObj, false);
    Show(openObj, true);
    if (numberText)
        numberText->SetText(std::to_string(index));
    // The newest open level has not been played: no stars yet.
    if (index == maxLv) {
        HideStars();
        return;
    }
    const int lit = StarsFor(Settings::GetStar(index));
    const std::array<StarLevelControl*, 3> stars = Stars();
    for (int i = 0; i < 3; ++i) {
        if (!stars[i])
            continue;
        // All three places show, the unearned dark: a level done in this run looks as it
        // does after a restart, whatever the panel showed while it was the newest.
        stars[i]->SetActiveObj(true);
        stars[i]->SetActive(i < lit);
    }
}

bool ItemUnit::IsOpenShown() const {
    return openObj && openObj->activeSelf();
}

int ItemUnit::StarsShown() const {
    int n = 0;
    for (const StarLevelControl* star : Stars())
        n += star && star->IsLit() ? 1 : 0;
    return n;
}

}  // namespace tessel

namespace tessel {

int ItemUnit::StarPlacesShown() const {
    int n = 0;
    for (const StarLevelControl* star : Stars())
        n += star && star->node().activeSelf() ? 1 : 0;
    return n;
}

}  // namespace tessel
