#include "game/board/TypePattem.h"

#include "engine/Random.h"

namespace tessel {

namespace {

constexpr std::array<const char*, TypePattem::typeCount> kNames{
    "O0", "O1", "O2", "I0",  "I1", "I2", "I3",   "L0",
    "L1", "T0", "T1", "LB0", "Z0", "U0", "Plus", "W"};

}  // namespace

TypePattem::Level TypePattem::GetLevel(int score) {
    if (score > expertScore) {
        return Level::Expert;
    }
    if (score > hardScore) {
        return Level::Hard;
    }
    if (score > mediumScore) {
        return Level::Medium;
    }
    return Level::Easy;
}

const TypePattem::Table& TypePattem::GetList(Level level) {
    switch (level) {
        case Level::Expert:
            return ListExpert;
        case Level::Hard:
            return ListHard;
        case Level::Medium:
            return ListMedium;
        case Level::Easy:
            break;
    }
    return ListEasy;
}

TypePattem::Type TypePattem::GetFixedRandomType(int score, engine::Random& random) {
    return RandomWeight(GetList(GetLevel(score)), random);
}

int TypePattem::TotalWeight(std::span<const Config> list) {
    int total = 0;
    for (const Config& row : list) {
        total += row.weight;
    }
    return total;
}

TypePattem::Type TypePattem::RandomWeight(std::span<const Config> list, engine::Random& random) {
    return TypeAtWeight(list, random.Range(0, TotalWeight(list)));
}

TypePattem::Type TypePattem::TypeAtWeight(std::span<const Config> list, int r) {
    // "sum >= r" gives row 0 one value more than its weight, and the last row one fewer.
    int sum = 0;
    for (const Config& row : list) {
        sum += row.weight;
        if (sum >= r) {
            return row.type;
        }
    }
    return list.empty() ? Type::O0 : list.front().type;
}

std::optional<TypePattem::Type> TypePattem::FindType(std::string_view text) {
    for (int i = 0; i < typeCount; ++i) {
        if (text == kNames[i]) {
            return static_cast<Type>(i);
        }
    }
    return std::nullopt;
}

TypePattem::Type TypePattem::GetTypeFromString(std::string_view text) {
    return FindType(text).value_or(Type::O0);
}

const char* TypePattem::Name(Type type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value >= typeCount) {
        return "";
    }
    return kNames[value];
}

}  // namespace tessel
