#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// The name the leaderboard shows: letters, digits, spaces, '_' or '-', 1 to 16 of them once
// the blanks at either end are gone.
constexpr std::size_t kNameMaxLength = 16;

bool IsNameChar(char c);
// The trimmed name, or nothing when it breaks the rule.
std::optional<std::string> CleanName(std::string_view typed);

}  // namespace tessel
