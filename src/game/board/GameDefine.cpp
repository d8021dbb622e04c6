#include "game/board/GameDefine.h"

#include <array>

namespace tessel {

int GameDefine::GetScore(int numberLine) {
    // Clearing many lines at once pays far more than clearing them one by one.
    static constexpr std::array<int, 8> kLineScore{0, 10, 30, 60, 100, 150, 250, 500};
    if (numberLine <= 0)
        return 0;  // no line cleared, however the count came out, earns nothing
    if (numberLine >= static_cast<int>(kLineScore.size()))
        return 1000;
    return kLineScore[numberLine];
}

}  // namespace tessel
