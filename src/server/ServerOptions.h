#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "server/RedisConnection.h"

namespace tessel::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    RedisAddress redis;
    std::filesystem::path site;
    std::size_t maxBody = 65536;
    // Where the scene file is read from for the number of challenges.
    std::filesystem::path assets;
    int threads = 64;
};

// The options, or a message saying which one is wrong and what it takes.
std::variant<ServerOptions, std::string> ParseServerOptions(const std::vector<std::string>& args);

const char* ServerUsage();

}  // namespace tessel::server
