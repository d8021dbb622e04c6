#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The game's server as given on the command line: http or https, a host, an optional port and
// an optional path the API lies under ("https://example.org/tessel").
struct ServerAddress {
    std::string schemeHostPort;  // "http://127.0.0.1:8080"
    std::string prefix;          // "" or "/tessel", never ending in '/'

    std::string ToString() const { return schemeHostPort + prefix; }
};

// Empty for anything else: another scheme, no host, a port out of range, a user or password,
// a query, a fragment, blanks or control characters.
std::optional<ServerAddress> ParseServerAddress(std::string_view url);

}  // namespace platform
