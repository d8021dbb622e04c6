#pragma once

#include <optional>
#include <string>

namespace engine {

// One request to the game's server: a method, a path under the server's address, a JSON body
// and, when the call needs one, the player's bearer token.
struct NetRequest {
    std::string method = "GET";
    std::string path;
    std::string body;
    std::string token;
};

// What came back. Status 0: no answer at all (no network, the server down, a timeout).
struct NetAnswer {
    int status = 0;
    std::string body;
};

// The way to the game's server. Requests run off the frame: Send returns at once and the
// answer is picked up by a later Take, so a frame never waits on the network.
class Network {
  public:
    virtual ~Network() = default;
    // Where the requests go, for the player and the reports; empty when there is no server.
    virtual std::string Server() const = 0;
    // Starts a request; the number to ask for its answer with.
    virtual int Send(NetRequest request) = 0;
    // The answer of that request once it has come, each answer handed out once.
    virtual std::optional<NetAnswer> Take(int ticket) = 0;
};

}  // namespace engine
