#include "game/board/Vec2.h"

#include <algorithm>
#include <cstdlib>

namespace tessel {

Vec2::Vec2(engine::Vec2 point) : R(static_cast<int>(point.y)), C(static_cast<int>(point.x)) {}

int Vec2::FastDistance(const Vec2& a, const Vec2& b) {
    r = std::abs(a.R - b.R);
    c = std::abs(a.C - b.C);
    return std::max(r, c);
}

std::string Vec2::Print() const {
    return "(" + std::to_string(R) + "," + std::to_string(C) + ")";
}

}  // namespace tessel
