#include "game/board/GameDefine.h"

#include "game/rules/Score.h"

namespace tessel {

int GameDefine::GetScore(int numberLine) {
    if (numberLine < 0) {
        return 1000;
    }
    return rules::LineScore(numberLine);
}

}  // namespace tessel
