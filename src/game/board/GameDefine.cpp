/*
 * Passes the line-score question on to the rules.
 */
#include "game/board/GameDefine.h"

#include "game/rules/Score.h"

namespace tessel {

int GameDefine::GetScore(int numberLine) {
    return rules::LineScore(numberLine);
}

}  // namespace tessel
