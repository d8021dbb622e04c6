/*
 * Trims typed text and turns it into a name only if the rest passes the length and character
 * checks.
 */
#include "game/flow/PlayerName.h"

#include <algorithm>

namespace tessel {

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-';
}

std::optional<std::string> CleanName(std::string_view typed) {
    const std::size_t first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    // Both ends are indexes, hence the + 1: two blanks, "ab" and a blank give 3 - 2 + 1 = 2.
    const std::string_view name = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    if (name.size() > kNameMaxLength || !std::all_of(name.begin(), name.end(), IsNameChar))
        return std::nullopt;
    return std::string(name);
}

}  // namespace tessel
