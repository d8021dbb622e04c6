#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::rules {

// A small, strict JSON reader for the runs we read back: any bytes give a value or a reason,
// never an exception or a crash. Nesting is limited, so no input can exhaust the stack.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    // A number written without fraction or exponent that fits 64 bits.
    bool integer = false;
    std::int64_t number = 0;
    std::string text;
    std::vector<JsonValue> items;
    // An object's members: names[i] names values[i].
    std::vector<std::string> names;
    std::vector<JsonValue> values;

    // The member of that name, null when there is none.
    const JsonValue* Find(std::string_view name) const;
};

inline constexpr int kMaxJsonDepth = 32;

struct JsonRead {
    std::optional<JsonValue> value;
    std::string error;
};
JsonRead ReadJson(std::string_view text);

// A string as JSON, quotes included.
std::string JsonQuote(std::string_view text);

}  // namespace tessel::rules
