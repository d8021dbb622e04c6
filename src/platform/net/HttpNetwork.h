#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/Network.h"
#include "platform/net/ServerAddress.h"

namespace httplib {
class Client;
}

namespace platform {

// The desktop's way to the server: cpp-httplib's client on a thread of its own, one request at
// a time in the order sent. https certificates are checked against the system's.
class HttpNetwork : public engine::Network {
  public:
    explicit HttpNetwork(ServerAddress address);
    HttpNetwork(const HttpNetwork&) = delete;
    HttpNetwork& operator=(const HttpNetwork&) = delete;
    // Cuts a request in flight short and waits for the thread.
    ~HttpNetwork() override;

    std::string Server() const override { return address_.ToString(); }
    int Send(engine::NetRequest request) override;
    std::optional<engine::NetAnswer> Take(int ticket) override;

  private:
    void Work();
    engine::NetAnswer Perform(const engine::NetRequest& request);

    ServerAddress address_;
    std::unique_ptr<httplib::Client> client_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<int, engine::NetRequest>> todo_;
    std::map<int, engine::NetAnswer> done_;
    int next_ = 1;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace platform
