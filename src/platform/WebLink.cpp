/*
 * Accepts a link only if it has an http or https scheme, something where the host belongs and
 * visible ASCII throughout; a refused link is logged in printable form.
 */
#include "platform/WebLink.h"

#include <iostream>

namespace platform {

namespace {

// Bytes from 0x80 up fail either way: as negatives where char is signed, by the upper bound where
// it is not.
bool Visible(char ch) {
    return ch > ' ' && ch < 0x7f;
}

char Lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// The part after "scheme://" when the scheme is one of ours, case aside.
bool StripScheme(std::string_view url, std::string_view scheme, std::string_view& rest) {
    // The 3 is for "://", so "https" needs 8 characters; the length test keeps url[i] in range.
    const std::size_t n = scheme.size() + 3;
    if (url.size() < n)
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (Lower(url[i]) != scheme[i])
            return false;
    if (url.substr(scheme.size(), 3) != "://")
        return false;
    rest = url.substr(n);
    return true;
}

}  // namespace

bool IsWebLink(std::string_view url) {
    std::string_view rest;
    if (!StripScheme(url, "https", rest) && !StripScheme(url, "http", rest))
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return false;  // no host
    for (char ch : url)
        if (!Visible(ch))
            return false;
    return true;
}

bool AcceptWebLink(std::string_view url) {
    if (IsWebLink(url))
        return true;
    std::cerr << "warning: not opening \"" << PrintableLink(url)
              << "\": only http and https links are opened\n";
    return false;
}

std::string PrintableLink(std::string_view url) {
    constexpr std::size_t kMax = 200;
    std::string out;
    // Works byte by byte, so a line break becomes one '?' and a multi-byte character several.
    for (char ch : url.substr(0, kMax))
        out += Visible(ch) ? ch : '?';
    if (url.size() > kMax)
        out += "...";
    return out;
}

}  // namespace platform
