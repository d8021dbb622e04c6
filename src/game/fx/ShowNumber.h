#pragma once
// Numbers on labels, written without allocating: the label's own buffer is reused.

#include <charconv>
#include <cstddef>
#include <string_view>

namespace tessel {

// Plain decimal into any label with SetText (a world text or a UI text).
template <class Label>
void ShowNumber(Label& label, int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    label.SetText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// A label a scene may leave out.
template <class Label>
void ShowNumber(Label* label, int value) {
    if (label)
        ShowNumber(*label, value);
}

}  // namespace tessel
