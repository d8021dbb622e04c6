/*
 * Reads the command line as pairs of flag and value, writing each value over a default in
 * ServerOptions. The first bad pair ends the parsing with a message instead of options. No
 * arguments at all gives the defaults, and a flag given twice keeps its last value.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace tessel::server {

namespace {

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, Number low, Number high) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to use up the whole text, so "80x" fails just like an empty text or a value
    // outside low to high, both of which are allowed themselves.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// "HOST:PORT", the port 1 to 65535.
bool ParseHostPort(std::string_view text, std::string& host, int& port) {
    // Searching from the right leaves colons in the host alone: "::1:8080" splits into "::1" and
    // 8080. An empty host is refused, and host and port are written only once both parts are good.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    const auto number = ParseNumber<int>(text.substr(colon + 1), 1, 65535);
    if (!number)
        return false;
    host = std::string(text.substr(0, colon));
    port = *number;
    return true;
}

}  // namespace

const char* ServerUsage() {
    return "usage: tessel-server [--listen HOST:PORT] [--redis HOST:PORT] [--site DIR]\n"
           "                     [--max-body BYTES] [--assets DIR] [--threads N]\n";
}

std::variant<ServerOptions, std::string> ParseServerOptions(const std::vector<std::string>& args) {
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Runs before the flag is looked at, so a lone unknown word at the end lands here too,
        // hence the wording of the message.
        if (i + 1 >= args.size())
            return "tessel-server: " + flag + " needs a value (or is not an option)";
        // Steps over the value, so the loop's own step reaches the next flag.
        const std::string& value = args[++i];
        if (flag == "--listen") {
            if (!ParseHostPort(value, options.host, options.port))
                return "tessel-server: --listen takes HOST:PORT, not " + value;
        } else if (flag == "--redis") {
            if (!ParseHostPort(value, options.redis.host, options.redis.port))
                return "tessel-server: --redis takes HOST:PORT, not " + value;
        } else if (flag == "--site") {
            options.site = value;
        } else if (flag == "--assets") {
            options.assets = value;
        } else if (flag == "--max-body") {
            // The upper limit is 2^30, or 1073741824 bytes.
            const auto bytes = ParseNumber<std::size_t>(value, 1, std::size_t{1} << 30);
            if (!bytes)
                return "tessel-server: --max-body takes a number of bytes, not " + value;
            options.maxBody = *bytes;
        } else if (flag == "--threads") {
            const auto threads = ParseNumber<int>(value, 1, 1024);
            if (!threads)
                return "tessel-server: --threads takes 1 to 1024, not " + value;
            options.threads = *threads;
        } else {
            return "tessel-server: unknown option " + flag;
        }
    }
    return options;
}

}  // namespace tessel::server
