#pragma once

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>
#include <version>

namespace engine {

// A real read like std::from_chars reads it, with strtod on a copy: for a standard library
// without the floating-point from_chars (the browser build's). Only the decimal form is
// taken: no leading blank or '+', and "0x…" is read as its 0.
template <class T>
std::from_chars_result StrtodFromChars(const char* first, const char* last, T& value) {
    const std::string text(first, last);
    if (text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' || text[0] == '\n')
        return {first, std::errc::invalid_argument};
    std::string decimal = text;
    if (const std::size_t x = decimal.find_first_of("xX"); x != std::string::npos)
        decimal.resize(x);
    char* end = nullptr;
    const double read = std::strtod(decimal.c_str(), &end);
    if (end == decimal.c_str())
        return {first, std::errc::invalid_argument};
    value = static_cast<T>(read);
    return {first + (end - decimal.c_str()), std::errc()};
}

// std::from_chars for every number type, reals included where the library has none.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>)
        return StrtodFromChars(first, last, value);
    else
        return std::from_chars(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace engine
