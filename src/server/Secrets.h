#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel::server {

// Bytes from the kernel's random source as lower-case hex; nullopt when the kernel has none
// to give (never a weaker fallback: a guessable token is worse than no player).
std::optional<std::string> RandomHex(std::size_t bytes);

// SHA-256 of the text as 64 lower-case hex digits (OpenSSL); only this is kept of a token.
std::string Sha256Hex(std::string_view text);

// Equal strings compared in time that does not depend on where they first differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace tessel::server
