#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "game/rules/Deal.h"
#include "game/rules/Piece.h"

namespace engine {
class Random;
}

namespace tessel {

// The sixteen piece types and the weighted draw that gets harder as the score grows.
class TypePattem {
  public:
    using Type = rules::PieceType;
    using Level = rules::Level;
    using Config = rules::Weight;
    using Table = rules::WeightTable;

    static constexpr int typeCount = rules::kPieceTypeCount;
    static constexpr int mediumScore = rules::kMediumScore;
    static constexpr int hardScore = rules::kHardScore;
    static constexpr int expertScore = rules::kExpertScore;

    static constexpr const Table& ListEasy = rules::kEasyWeights;
    static constexpr const Table& ListMedium = rules::kMediumWeights;
    static constexpr const Table& ListHard = rules::kHardWeights;
    static constexpr const Table& ListExpert = rules::kExpertWeights;

    // The tier the score has reached; the thresholds are strict.
    static Level GetLevel(int score) { return rules::LevelOf(score); }
    static const Table& GetList(Level level) { return rules::WeightsOf(level); }
    static Type GetFixedRandomType(int score, engine::Random& random);
    static Type RandomWeight(std::span<const Config> list, engine::Random& random);
    // The walk of the weighted draw for one drawn value r in [0, total).
    static Type TypeAtWeight(std::span<const Config> list, int r) {
        return rules::TypeAtWeight(list, r);
    }
    static int TotalWeight(std::span<const Config> list) { return rules::TotalWeight(list); }

    // Unknown names read as O0.
    static Type GetTypeFromString(std::string_view text) { return rules::TypeFromName(text); }
    // The type of that exact name, or nothing.
    static std::optional<Type> FindType(std::string_view text) { return rules::FindType(text); }
    static const char* Name(Type type) { return rules::Name(type); }
};

}  // namespace tessel
