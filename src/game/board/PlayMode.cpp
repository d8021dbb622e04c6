/*
 * Names the store key of a mode's best score, reads the local day as one number and counts
 * challenge stars.
 */
#include "game/board/PlayMode.h"

#include <cmath>
#include <ctime>

namespace tessel {

std::string BestKey(const PlayMode& mode) {
    switch (mode.kind) {
        case ModeKind::Daily:
            return "dailybest" + std::to_string(mode.seed);
        case ModeKind::Challenge:
            return "levelbest" + std::to_string(mode.level);
        case ModeKind::Normal:
            break;
    }
    return "best";
}

int LocalDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int StarsFor(int score, int target, const std::array<float, 3>& shares) {
    int stars = 0;
    for (const float share : shares) {
        // Rounding up means a share must be reached in full: with target 15 and share 1.5, 22
        // points miss the star and 23 earn it.
        if (static_cast<double>(score) >= std::ceil(static_cast<double>(target) * share)) {
            ++stars;
        }
    }
    return stars;
}

}  // namespace tessel
