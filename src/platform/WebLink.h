#pragma once

#include <string>
#include <string_view>

namespace platform {

// True for an absolute http or https address with a host, made only of visible ASCII.
// Only such links are handed to the system: anything else could start another program.
bool IsWebLink(std::string_view url);

// IsWebLink, with one warning line on standard error for a link that is refused.
bool AcceptWebLink(std::string_view url);

// The link with anything that is not visible ASCII shown as '?', safe to print.
std::string PrintableLink(std::string_view url);

}  // namespace platform
