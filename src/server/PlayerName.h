#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel::server {

// A name as shown on the boards: trimmed of surrounding white space, then 1 to 16 ASCII
// letters, digits, spaces, '_' or '-'. nullopt for anything else.
std::optional<std::string> CleanPlayerName(std::string_view raw);

}  // namespace tessel::server
