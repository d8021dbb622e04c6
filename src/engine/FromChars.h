#pragma once

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

// std::from_chars for every number type: where the library has no floating-point one (the
// browser build's), a real is read with strtod on a copy, in the "C" locale's format.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
        return std::from_chars(first, last, value);
#else
        const std::string text(first, last);
        // strtod takes blanks, a sign of + and hex forms that from_chars refuses.
        if (text.empty() || text[0] == ' ' || text[0] == '+' ||
            text.find_first_of("xXpP \t\n") != std::string::npos)
            return {first, std::errc::invalid_argument};
        char* end = nullptr;
        const double read = std::strtod(text.c_str(), &end);
        if (end == text.c_str())
            return {first, std::errc::invalid_argument};
        value = static_cast<T>(read);
        return {first + (end - text.c_str()), std::errc()};
#endif
    } else {
        return std::from_chars(first, last, value);
    }
}

}  // namespace engine
