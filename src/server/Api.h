#pragma once

#include <chrono>
#include <functional>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tessel::server {

class Leaderboard;
class RunCheck;
class StaticSite;

// The HTTP routes: players, runs, boards, the health check and the site. Every error is
// {"error": "..."}; Redis out of reach is a 503, never a wait.
class Api {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr int kRunsPerMinute = 30;

    Api(Leaderboard& board, const RunCheck& runs, const StaticSite& site, Clock now)
        : board_(board), runs_(runs), site_(site), now_(std::move(now)) {}

    void Mount(httplib::Server& server);

  private:
    void AddPlayer(const httplib::Request& req, httplib::Response& res);
    void AddRun(const httplib::Request& req, httplib::Response& res);
    void ShowBoard(const httplib::Request& req, httplib::Response& res);
    void Health(const httplib::Request& req, httplib::Response& res);
    void Other(const httplib::Request& req, httplib::Response& res);
    void ServeFile(const httplib::Request& req, httplib::Response& res);

    Leaderboard& board_;
    const RunCheck& runs_;
    const StaticSite& site_;
    Clock now_;
};

}  // namespace tessel::server
