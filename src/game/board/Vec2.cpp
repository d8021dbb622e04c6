/*
 * Converts world points to cells, where (2.7, 5.2) gives row 5, column 2, and prints cells.
 */
#include "game/board/Vec2.h"

namespace tessel {

Vec2::Vec2(engine::Vec2 point) : R(static_cast<int>(point.y)), C(static_cast<int>(point.x)) {}

std::string Vec2::Print() const {
    return "(" + std::to_string(R) + "," + std::to_string(C) + ")";
}

}  // namespace tessel
