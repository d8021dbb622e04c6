/*
 * Builds a cell from a world point and formats it for printing.
 */
#include "game/board/Cell.h"

namespace tessel {

Cell::Cell(engine::Vec2 point) : R(static_cast<int>(point.y)), C(static_cast<int>(point.x)) {}

std::string Cell::Print() const {
    return "(" + std::to_string(R) + "," + std::to_string(C) + ")";
}

}  // namespace tessel
