#include "platform/net/ServerAddress.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool HostChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

bool PathChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '-' ||
           c == '_' || c == '~';
}

bool ValidPort(std::string_view port) {
    // Five digits at most keeps stoi from overflowing; 65536 passes here and fails the range check
    // below.
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const int n = std::stoi(std::string(port));
    return n >= 1 && n <= 65535;
}

}  // namespace

std::optional<ServerAddress> ParseServerAddress(std::string_view url) {
    std::string_view scheme;
    for (std::string_view s : {"http://", "https://"})
        if (url.starts_with(s))
            scheme = s;
    if (scheme.empty())
        return std::nullopt;
    std::string_view rest = url.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? "" : rest.substr(slash);
    std::string_view host = authority;
    if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        if (!ValidPort(authority.substr(colon + 1)))
            return std::nullopt;
    }
    // Neither character set holds '@', '?' or '#', which is how user names, queries and fragments
    // are refused.
    if (host.empty() || !std::all_of(host.begin(), host.end(), HostChar) ||
        !std::all_of(path.begin(), path.end(), PathChar))
        return std::nullopt;
    // A bare "/" ends up as an empty prefix.
    while (path.ends_with('/'))
        path.remove_suffix(1);
    return ServerAddress{std::string(scheme) + std::string(authority), std::string(path)};
}

}  // namespace platform
