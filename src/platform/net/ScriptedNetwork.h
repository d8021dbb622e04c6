#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Network.h"

namespace platform {

// A stand-in for the server, for tests: every request is kept, and the answer is whatever the
// test's responder says; while held, requests wait unanswered (a slow or hung server) until
// released.
class ScriptedNetwork : public engine::Network {
  public:
    using Responder = std::function<engine::NetAnswer(const engine::NetRequest&)>;

    explicit ScriptedNetwork(std::string server = "http://127.0.0.1:9")
        : server_(std::move(server)) {}

    std::string Server() const override { return server_; }
    int Send(engine::NetRequest request) override;
    std::optional<engine::NetAnswer> Take(int ticket) override;

    // Without a responder nothing answers: as if the network were down.
    Responder respond;
    // Requests sent from now on wait for Release.
    bool hold = false;
    // Answers every request still waiting, with the responder as it is now.
    void Release();

    // Every request sent so far, in order.
    const std::vector<engine::NetRequest>& sent() const { return sent_; }
    // How many of them went to `method path` (the path without its query).
    int Count(const std::string& method, const std::string& path) const;
    // Requests sent and not yet answered.
    int waiting() const { return static_cast<int>(waiting_.size()); }

  private:
    engine::NetAnswer Answer(const engine::NetRequest& request) const;

    std::string server_;
    std::vector<engine::NetRequest> sent_;
    std::map<int, engine::NetRequest> waiting_;
    std::map<int, engine::NetAnswer> answers_;
    int next_ = 1;
};

}  // namespace platform
