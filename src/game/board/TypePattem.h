#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {
class Random;
}

namespace tessel {

// The sixteen piece types and the weighted draw that gets harder as the score grows.
class TypePattem {
  public:
    enum class Type : std::int32_t {
        O0,
        O1,
        O2,
        I0,
        I1,
        I2,
        I3,
        L0,
        L1,
        T0,
        T1,
        LB0,
        Z0,
        U0,
        Plus,
        W
    };
    enum class Level : std::int32_t { Easy, Medium, Hard, Expert };

    struct Config {
        Type type;
        int weight;
    };
    using Table = std::array<Config, 16>;

    static constexpr int typeCount = 16;
    static constexpr int mediumScore = 350;
    static constexpr int hardScore = 650;
    static constexpr int expertScore = 1000;

    // T0, LB0 and Z0 come before T1: the draw walks the rows in this order.
    static constexpr Table ListEasy{{{Type::O0, 7},
                                     {Type::O1, 10},
                                     {Type::O2, 3},
                                     {Type::I0, 11},
                                     {Type::I1, 10},
                                     {Type::I2, 10},
                                     {Type::I3, 4},
                                     {Type::L0, 10},
                                     {Type::L1, 4},
                                     {Type::T0, 3},
                                     {Type::LB0, 3},
                                     {Type::Z0, 0},
                                     {Type::T1, 0},
                                     {Type::U0, 0},
                                     {Type::Plus, 0},
                                     {Type::W, 0}}};
    static constexpr Table ListMedium{{{Type::O0, 6},
                                       {Type::O1, 9},
                                       {Type::O2, 4},
                                       {Type::I0, 9},
                                       {Type::I1, 10},
                                       {Type::I2, 10},
                                       {Type::I3, 6},
                                       {Type::L0, 10},
                                       {Type::L1, 5},
                                       {Type::T0, 4},
                                       {Type::LB0, 4},
                                       {Type::Z0, 4},
                                       {Type::T1, 0},
                                       {Type::U0, 0},
                                       {Type::Plus, 0},
                                       {Type::W, 0}}};
    static constexpr Table ListHard{{{Type::O0, 7},
                                     {Type::O1, 9},
                                     {Type::O2, 3},
                                     {Type::I0, 9},
                                     {Type::I1, 10},
                                     {Type::I2, 10},
                                     {Type::I3, 5},
                                     {Type::L0, 10},
                                     {Type::L1, 4},
                                     {Type::T0, 5},
                                     {Type::LB0, 4},
                                     {Type::Z0, 6},
                                     {Type::T1, 0},
                                     {Type::U0, 2},
                                     {Type::Plus, 2},
                                     {Type::W, 0}}};
    static constexpr Table ListExpert{{{Type::O0, 7},
                                       {Type::O1, 11},
                                       {Type::O2, 2},
                                       {Type::I0, 11},
                                       {Type::I1, 11},
                                       {Type::I2, 10},
                                       {Type::I3, 4},
                                       {Type::L0, 10},
                                       {Type::L1, 3},
                                       {Type::T0, 6},
                                       {Type::LB0, 6},
                                       {Type::Z0, 6},
                                       {Type::T1, 3},
                                       {Type::U0, 3},
                                       {Type::Plus, 2},
                                       {Type::W, 2}}};

    // The tier the score has reached; the thresholds are strict.
    static Level GetLevel(int score);
    static const Table& GetList(Level level);
    static Type GetFixedRandomType(int score, engine::Random& random);
    static Type RandomWeight(std::span<const Config> list, engine::Random& random);
    // The walk of the weighted draw for one drawn value r in [0, total).
    static Type TypeAtWeight(std::span<const Config> list, int r);
    static int TotalWeight(std::span<const Config> list);

    // Unknown names read as O0.
    static Type GetTypeFromString(std::string_view text);
    // The type of that exact name, or nothing.
    static std::optional<Type> FindType(std::string_view text);
    static const char* Name(Type type);
};

}  // namespace tessel
