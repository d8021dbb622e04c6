/*
 * Hands both weighted draws to the rules code together with the caller's random generator; no
 * state is kept here.
 */
#include "game/board/TypePattem.h"

#include "engine/Random.h"

namespace tessel {

TypePattem::Type TypePattem::GetFixedRandomType(int score, engine::Random& random) {
    return rules::DrawType(score, random);
}

TypePattem::Type TypePattem::RandomWeight(std::span<const Config> list, engine::Random& random) {
    return rules::DrawType(list, random);
}

}  // namespace tessel
