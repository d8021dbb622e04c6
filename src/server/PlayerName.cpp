/*
 * Trims a name at both ends and then accepts or refuses it whole; characters inside it are not
 * repaired or dropped.
 */
#include "server/PlayerName.h"

#include <algorithm>

namespace tessel::server {

namespace {

constexpr std::size_t kMaxLength = 16;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool Allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-';
}

}  // namespace

std::optional<std::string> CleanPlayerName(std::string_view raw) {
    while (!raw.empty() && IsBlank(raw.front()))
        raw.remove_prefix(1);
    while (!raw.empty() && IsBlank(raw.back()))
        raw.remove_suffix(1);
    // The length is judged after trimming, so surrounding blanks do not count towards the 16. A
    // tab inside the name is refused, because Allowed takes only the plain space.
    if (raw.empty() || raw.size() > kMaxLength || !std::all_of(raw.begin(), raw.end(), Allowed))
        return std::nullopt;
    return std::string(raw);
}

}  // namespace tessel::server
