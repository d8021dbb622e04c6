#include "game/board/GameDefine.h"

#include "game/rules/Score.h"

namespace tessel {

int GameDefine::GetScore(int numberLine) {
    // No line cleared, however the count came out, earns nothing.
    if (numberLine <= 0)
        return 0;
    return rules::LineScore(numberLine);
}

}  // namespace tessel
