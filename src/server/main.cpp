// tessel-server: the daily and challenge leaderboards, every run replayed before it counts.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "server/Api.h"
#include "server/ChallengeLevels.h"
#include "server/Leaderboard.h"
#include "server/RedisPool.h"
#include "server/RunCheck.h"
#include "server/ServerOptions.h"
#include "server/StaticSite.h"

#ifndef TESSEL_ASSET_DIR
#define TESSEL_ASSET_DIR "assets"
#endif

namespace {

using namespace tessel::server;

// Redis is on the same network as the server: half a second per step keeps any request
// under two seconds even when Redis stops answering mid-way.
constexpr auto kRedisTimeout = std::chrono::milliseconds(500);
constexpr int kListenQueue = 1024;

void WarnAboutDurability(Leaderboard& board, RedisPool& pool) {
    if (!board.Reachable()) {
        std::fprintf(stderr,
                     "tessel-server: Redis is not reachable yet; answering 503 until it is\n");
        return;
    }
    auto redis = pool.Borrow();
    const auto reply = redis->Command({"CONFIG", "GET", "appendfsync"});
    if (reply && reply->kind == RedisReply::Kind::Array && reply->elements.size() == 2 &&
        reply->elements[1].text != "always")
        std::fprintf(stderr,
                     "tessel-server: Redis runs with appendfsync %s: an accepted run can be lost "
                     "if Redis dies; start it with --appendonly yes --appendfsync always\n",
                     reply->elements[1].text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "%s\n%s", message->c_str(), ServerUsage());
        return 2;
    }
    ServerOptions options = std::get<ServerOptions>(std::move(parsed));
    if (options.assets.empty())
        options.assets = TESSEL_ASSET_DIR;
    const auto levels = ChallengeLevels(options.assets);
    if (!levels) {
        std::fprintf(stderr,
                     "tessel-server: no challenge list in %s/scenes/main.json; build the game "
                     "(make build) or pass --assets DIR\n",
                     options.assets.c_str());
        return 1;
    }
    StaticSite site(options.site);
    if (!options.site.empty() && !site.Enabled()) {
        std::fprintf(stderr, "tessel-server: no site folder %s; build it with make web\n",
                     options.site.c_str());
        return 1;
    }

    // The signals are taken by one thread that stops the server; the workers never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    RedisPool pool(options.redis, kRedisTimeout);
    Leaderboard board(pool);
    const auto now = [] { return std::chrono::system_clock::now(); };
    RunCheck runs(*levels, now);
    Api api(board, runs, site, now);

    httplib::Server server;
    const int threads = options.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(options.maxBody);
    server.set_read_timeout(2, 0);
    server.set_write_timeout(2, 0);
    server.set_keep_alive_timeout(2);
    // Answers are written in pieces (head, then body): without this each waits for an ACK.
    server.set_tcp_nodelay(true);
    api.Mount(server);
    int listening = -1;
    server.set_socket_options([&listening](int socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    if (!server.bind_to_port(options.host, options.port)) {
        std::fprintf(stderr,
                     "tessel-server: cannot listen on %s:%d (in use, or not this machine's)\n",
                     options.host.c_str(), options.port);
        return 1;
    }
    // The library listens with a queue of 5: a burst of players connecting at once would
    // overflow it and wait a second for the retry. Listening again only lengthens the queue.
    if (listening >= 0)
        ::listen(listening, kListenQueue);
    WarnAboutDurability(board, pool);

    std::thread stopper([&server, stopSignals] {
        int signalNumber = 0;
        sigwait(&stopSignals, &signalNumber);
        server.stop();
    });
    std::fprintf(stderr, "tessel-server: listening on http://%s:%d/ (Redis %s:%d)\n",
                 options.host.c_str(), options.port, options.redis.host.c_str(),
                 options.redis.port);
    server.listen_after_bind();
    // Listening ended on its own (not by a signal): wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}
