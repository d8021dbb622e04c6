/*
 * Counts each line, then passes it to the sink or standard error.
 */
#include "engine/Log.h"

#include <iostream>

namespace engine {

void Log::Write(std::string_view line) {
    ++written;
    if (sink) {
        sink(line);
        return;
    }
    std::cerr << line << '\n';
}

}  // namespace engine
