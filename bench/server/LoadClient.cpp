// Many clients sending runs to tessel-server at once, for the end-to-end test's load and fault
// phases. Reads JSON lines {"player", "token", "run"}; client k sends lines k, k + N, ... one
// after the other on one kept connection, and sends a run again after a 503 or a dropped
// connection until it is accepted (or the deadline passes).
//   tessel_loadclient PORT CLIENTS FILE [DEADLINE_SECONDS]
// Prints a line {"line", "score"} per accepted run, then one summary line.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Outcome {
    std::mutex mutex;
    std::vector<double> acceptedMs;
    std::map<int, int> codes;
    int dropped = 0;
    std::vector<std::pair<std::size_t, long long>> accepted;
};

struct Job {
    std::string body;
    std::string auth;
};

// Keeps the answer; true when the run is done with (accepted, or refused for good).
bool Record(Outcome& outcome, const httplib::Result& answer, std::size_t line, double ms) {
    std::lock_guard lock(outcome.mutex);
    if (!answer) {
        ++outcome.dropped;
        return false;
    }
    ++outcome.codes[answer->status];
    if (answer->status != 201)
        return answer->status != 503;
    outcome.acceptedMs.push_back(ms);
    const auto body = json::parse(answer->body, nullptr, false);
    outcome.accepted.emplace_back(line, body.is_object() ? body.value("score", -1LL) : -1LL);
    return true;
}

void Client(int port, const std::vector<Job>& jobs, std::size_t first, std::size_t step,
            Clock::time_point deadline, Outcome& outcome) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(5, 0);
    for (std::size_t i = first; i < jobs.size(); i += step) {
        const httplib::Headers headers = {{"Authorization", jobs[i].auth}};
        while (Clock::now() < deadline) {
            const auto start = Clock::now();
            const auto answer = client.Post("/api/runs", headers, jobs[i].body, "application/json");
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (Record(outcome, answer, i, ms))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = std::min(values.size() - 1, static_cast<std::size_t>(values.size() * share));
    return values[index];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: tessel_loadclient PORT CLIENTS FILE [DEADLINE_SECONDS]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int clients = std::max(1, std::atoi(argv[2]));
    const int seconds = argc > 4 ? std::atoi(argv[4]) : 60;
    std::ifstream in(argv[3]);
    std::vector<Job> jobs;
    for (std::string line; std::getline(in, line);) {
        const auto item = json::parse(line, nullptr, false);
        if (item.is_discarded())
            continue;
        jobs.push_back({json{{"player", item["player"]}, {"run", item["run"]}}.dump(),
                        "Bearer " + item["token"].get<std::string>()});
    }
    Outcome outcome;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int k = 0; k < clients; ++k)
        threads.emplace_back(Client, port, std::cref(jobs), static_cast<std::size_t>(k),
                             static_cast<std::size_t>(clients), deadline, std::ref(outcome));
    for (auto& thread : threads)
        thread.join();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    for (const auto& [line, score] : outcome.accepted)
        std::printf("{\"line\":%zu,\"score\":%lld}\n", line, score);
    json codes = json::object();
    for (const auto& [code, count] : outcome.codes)
        codes[std::to_string(code)] = count;
    std::printf("%s\n", json{{"summary", true},
                             {"seconds", wall},
                             {"accepted", outcome.accepted.size()},
                             {"runsPerSecond", outcome.accepted.size() / wall},
                             {"p50", Percentile(outcome.acceptedMs, 0.50)},
                             {"p99", Percentile(outcome.acceptedMs, 0.99)},
                             {"max", Percentile(outcome.acceptedMs, 1.0)},
                             {"codes", codes},
                             {"dropped", outcome.dropped}}
                            .dump()
                            .c_str());
    return 0;
}
