/*
 * Runs a real redis-server as a child process and the leaderboard routes on an HTTP server inside
 * the test process, so that a test can send requests over a socket and then look at the data
 * behind them. SetUp builds from the bottom up: Redis, pool, leaderboard, run check, static site,
 * API, and last the thread that listens. TearDown goes the other way: the HTTP server is stopped
 * and its thread joined before Redis ends and the folder is deleted. The run check and the API
 * read the time through callbacks that return now_, so assigning now_ moves the clock for both.
 */
#pragma once
// A private Redis on a loopback port of its own, in a temporary folder, and the leaderboard
// server's routes on another port in this process, with a clock the test sets.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/Api.h"
#include "server/Leaderboard.h"
#include "server/RedisPool.h"
#include "server/RunCheck.h"
#include "server/StaticSite.h"

extern char** environ;

namespace server_test {

namespace fs = std::filesystem;
using nlohmann::json;

// The address is zeroed, so bind asks for port 0 and the kernel picks an unused one; getsockname
// then reads back which. The socket is closed before returning so that redis-server can bind the
// same number.
inline int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

// redis-server with an append-only file synced before every answer, as the server expects.
class RedisProcess {
  public:
    // Port and folder are chosen once per object, so a Stop followed by another Start comes back
    // at the same address with the append-only file of the earlier run.
    explicit RedisProcess(fs::path dir) : dir_(std::move(dir)), port_(FreePort()) {
        fs::create_directories(dir_);
    }
    ~RedisProcess() { Stop(SIGTERM); }

    int Port() const { return port_; }

    // Waits (bounded) until it answers; false when it never did.
    bool Start() {
        const std::vector<std::string> args = {"redis-server",
                                               "--port",
                                               std::to_string(port_),
                                               "--bind",
                                               "127.0.0.1",
                                               "--dir",
                                               dir_.string(),
                                               "--appendonly",
                                               "yes",
                                               "--appendfsync",
                                               "always",
                                               "--save",
                                               "",
                                               "--daemonize",
                                               "no",
                                               "--logfile",
                                               (dir_ / "redis.log").string()};
        // posix_spawnp wants a null-terminated array of char pointers. These point into args,
        // which therefore has to stay alive and unchanged until the spawn has returned.
        std::vector<char*> argv;
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        // The error comes back as the return value, not through errno. pid_ is set back to -1 so
        // that Stop and Signal do nothing after a failed start.
        if (posix_spawnp(&pid_, "redis-server", nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            return false;
        }
        tessel::server::RedisConnection probe({"127.0.0.1", port_}, std::chrono::milliseconds(200));
        // 500 tries with pauses of 10 ms wait at least 5 s in all. Only the text PONG counts as
        // ready, so a failed connection or a different reply leads to another try.
        for (int attempt = 0; attempt < 500; ++attempt) {
            const auto pong = probe.Command({"PING"});
            if (pong && pong->text == "PONG")
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // A signal that leaves it running (SIGSTOP, SIGCONT).
    void Signal(int signalNumber) {
        // The guard matters because kill with a pid of -1 would signal every process this user may
        // signal.
        if (pid_ > 0)
            kill(pid_, signalNumber);
    }

    void Stop(int signalNumber) {
        if (pid_ <= 0)
            return;
        // A process held by SIGSTOP would leave SIGTERM pending, and the waitpid below would then
        // block for good; waking it first lets the signal take effect.
        kill(pid_, SIGCONT);
        kill(pid_, signalNumber);
        int status = 0;
        // Waiting reaps the child and makes Stop synchronous: when it returns, the process has
        // gone and its port can be bound again.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    fs::path dir_;
    int port_;
    pid_t pid_ = -1;
};

// The routes over a pool to that Redis, served from a thread on a loopback port.
class ServerFixture : public ::testing::Test {
  protected:
    static constexpr int kLevels = 20;

    void SetUp() override {
        // Process id and test name keep apart test binaries running side by side and the tests
        // within one of them. Removing the folder first clears what an earlier run with the same
        // id left.
        dir_ = fs::temp_directory_path() /
               ("tessel-server-test-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        redis_ = std::make_unique<RedisProcess>(dir_ / "redis");
        // A fatal failure here leaves SetUp early, yet TearDown still runs. That is why TearDown
        // asks whether the thread is joinable.
        ASSERT_TRUE(redis_->Start()) << "redis-server did not start (is it installed? make deps)";
        pool_ = std::make_unique<tessel::server::RedisPool>(
            tessel::server::RedisAddress{"127.0.0.1", redis_->Port()},
            std::chrono::milliseconds(500));
        board_ = std::make_unique<tessel::server::Leaderboard>(*pool_);
        runs_ = std::make_unique<tessel::server::RunCheck>(kLevels, [this] { return now_; });
        site_ = std::make_unique<tessel::server::StaticSite>(SiteDir());
        api_ =
            std::make_unique<tessel::server::Api>(*board_, *runs_, *site_, [this] { return now_; });
        http_.set_payload_max_length(kMaxBody);
        api_->Mount(http_);
        // Binding happens on this thread so that the port is known, and checked, before the other
        // thread starts to accept.
        port_ = http_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }

    void TearDown() override {
        // listen_after_bind returns only once the server is stopped, so a join before this call
        // would hang.
        http_.stop();
        if (thread_.joinable())
            thread_.join();
        redis_.reset();
        fs::remove_all(dir_);
    }

    // SetUp calls this after construction has finished, so an override in a derived fixture takes
    // effect.
    virtual fs::path SiteDir() { return {}; }

    httplib::Client Client() {
        httplib::Client client("127.0.0.1", port_);
        // A server that does not answer ends the request with a failed result after 5 s, where the
        // test would otherwise hang.
        client.set_read_timeout(5, 0);
        return client;
    }

    // {"id", "token"} of a new player.
    json NewPlayer(const std::string& name = "Ada") {
        auto answer =
            Client().Post("/api/players", json{{"name", name}}.dump(), "application/json");
        EXPECT_TRUE(answer);
        EXPECT_EQ(answer->status, 201) << answer->body;
        return json::parse(answer->body);
    }

    // The token is passed apart from the player, so a test can send one that does not belong to
    // that player.
    httplib::Result SendRun(const json& player, const json& run, const std::string& token) {
        httplib::Headers headers = {{"Authorization", "Bearer " + token}};
        return Client().Post("/api/runs", headers,
                             json{{"player", player["id"]}, {"run", run}}.dump(),
                             "application/json");
    }

    // Uses a connection of its own and not the pool under test. No reply and a nil reply both
    // become JSON null, an integer becomes a number, and an array becomes the list of its
    // elements' texts; other kinds give their text.
    json Redis(const std::vector<std::string>& command) {
        tessel::server::RedisConnection connection({"127.0.0.1", redis_->Port()},
                                                   std::chrono::milliseconds(500));
        const auto reply = connection.Command(command);
        if (!reply || reply->IsNil())
            return nullptr;
        if (reply->kind == tessel::server::RedisReply::Kind::Integer)
            return reply->integer;
        json out = reply->text;
        if (reply->kind == tessel::server::RedisReply::Kind::Array) {
            out = json::array();
            for (const auto& element : reply->elements)
                out.push_back(element.text);
        }
        return out;
    }

    static constexpr std::size_t kMaxBody = 65536;
    // Noon UTC, so a test can move the clock up to 12 hours back and still be on 26 December.
    std::chrono::system_clock::time_point now_ =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 26} + std::chrono::hours{12};
    fs::path dir_;
    std::unique_ptr<RedisProcess> redis_;
    std::unique_ptr<tessel::server::RedisPool> pool_;
    std::unique_ptr<tessel::server::Leaderboard> board_;
    std::unique_ptr<tessel::server::RunCheck> runs_;
    std::unique_ptr<tessel::server::StaticSite> site_;
    std::unique_ptr<tessel::server::Api> api_;
    httplib::Server http_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace server_test
