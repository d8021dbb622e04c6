#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Network.h"

namespace platform {

// The browser's way to the leaderboard: the page's own origin, through the browser's fetch.
// Answers arrive between frames on the page's one thread.
class WebNetwork : public engine::Network {
  public:
    WebNetwork();
    ~WebNetwork() override;

    std::string Server() const override { return origin_; }
    int Send(engine::NetRequest request) override;
    std::optional<engine::NetAnswer> Take(int ticket) override;

    // Called by a finished fetch.
    void Finish(int ticket, engine::NetAnswer answer);

  private:
    std::string origin_;
    std::map<int, engine::NetAnswer> done_;
    int next_ = 1;
    // Set while alive: a fetch that finishes after the game is gone finds nothing to tell.
    std::shared_ptr<WebNetwork*> self_;
};

}  // namespace platform
