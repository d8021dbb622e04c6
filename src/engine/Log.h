#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

// Diagnostic lines of the game. Without a sink they go to standard error, one a line.
class Log {
  public:
    std::function<void(std::string_view)> sink;
    std::uint64_t written = 0;

    void Write(std::string_view line);
};

}  // namespace engine
