// The desktop's way to the server: answers come off the caller's thread, in the order sent,
// and a server that is not there answers "no answer" at once rather than holding anything.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "ServerFixture.h"
#include "platform/net/HttpNetwork.h"

namespace {

using Clock = std::chrono::steady_clock;

// Polls as the frame does, bounded by wall time (the answer comes from another thread).
std::optional<engine::NetAnswer> AwaitAnswer(engine::Network& net, int ticket) {
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < until) {
        if (auto answer = net.Take(ticket))
            return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

TEST(HttpNetwork, SendsTheTokenAndTheBodyAndHandsBackEachAnswerOnce) {
    httplib::Server server;
    std::string seenAuth, seenBody, seenType;
    server.Post("/base/api/runs", [&](const httplib::Request& req, httplib::Response& res) {
        seenAuth = req.get_header_value("Authorization");
        seenType = req.get_header_value("Content-Type");
        seenBody = req.body;
        res.status = 201;
        res.set_content(R"({"rank":1})", "application/json");
    });
    server.Get("/base/api/boards/daily/20261226",
               [](const httplib::Request& req, httplib::Response& res) {
                   res.status = 200;
                   res.set_content(req.get_param_value("player"), "text/plain");
               });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.listen_after_bind(); });
    {
        platform::HttpNetwork net(
            {"http://127.0.0.1:" + std::to_string(port), std::string("/base")});
        EXPECT_EQ(net.Server(), "http://127.0.0.1:" + std::to_string(port) + "/base");
        const int post = net.Send({"POST", "/api/runs", R"({"run":1})", "tok-1"});
        const int get = net.Send({"GET", "/api/boards/daily/20261226?player=p7", {}, {}});
        const auto posted = AwaitAnswer(net, post);
        ASSERT_TRUE(posted);
        EXPECT_EQ(posted->status, 201);
        EXPECT_EQ(posted->body, R"({"rank":1})");
        EXPECT_FALSE(net.Take(post)) << "once";
        const auto got = AwaitAnswer(net, get);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, 200);
        EXPECT_EQ(got->body, "p7");
    }
    server.stop();
    serving.join();
    EXPECT_EQ(seenAuth, "Bearer tok-1");
    EXPECT_EQ(seenType, "application/json");
    EXPECT_EQ(seenBody, R"({"run":1})");
}

TEST(HttpNetwork, NoServerIsNoAnswerSoon) {
    // A port just bound and let go: nothing listens there.
    const int port = server_test::FreePort();
    platform::HttpNetwork net({"http://127.0.0.1:" + std::to_string(port), {}});
    const auto start = Clock::now();
    const auto answer = AwaitAnswer(net, net.Send({"GET", "/healthz", {}, {}}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
}

}  // namespace
