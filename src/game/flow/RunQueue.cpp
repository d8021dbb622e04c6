/*
 * Holds runs as compact JSON lines and joins them into one array text. Text from outside passes
 * through Checked on its way in, whether a single run comes to Add or a whole array to Parse, so
 * Text can join the lines without looking inside them.
 */
#include "game/flow/RunQueue.h"

#include <nlohmann/json.hpp>

namespace tessel {

namespace {

using nlohmann::json;

bool LooksLikeRun(const json& run) {
    if (!run.is_object())
        return false;
    const auto mode = run.find("mode");
    const auto moves = run.find("moves");
    const auto version = run.find("version");
    return mode != run.end() && mode->is_string() && (*mode == "daily" || *mode == "challenge") &&
           moves != run.end() && moves->is_array() && version != run.end() &&
           version->is_number_integer();
}

}  // namespace

std::string RunQueue::Checked(std::string_view run) {
    // The false turns exceptions off: broken JSON comes back as a discarded value instead.
    const json parsed = json::parse(run, nullptr, false);
    if (parsed.is_discarded() || !LooksLikeRun(parsed))
        return {};
    std::string line = parsed.dump();
    // The limit counts the compact line, not the text passed in, so extra whitespace costs
    // nothing.
    return line.size() <= kMaxRunBytes ? line : std::string();
}

RunQueue RunQueue::Parse(std::string_view text) {
    RunQueue queue;
    const json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array())
        return queue;
    for (const json& run : parsed)
        if (LooksLikeRun(run))
            queue.Add(run.dump());
    return queue;
}

std::string RunQueue::Text() const {
    std::string out = "[";
    for (const std::string& run : runs_) {
        // The opening bracket alone has size 1, so a comma goes before every run but the first.
        if (out.size() > 1)
            out += ',';
        out += run;
    }
    return out + "]";
}

bool RunQueue::Add(std::string_view run) {
    std::string line = Checked(run);
    if (line.empty())
        return false;
    runs_.push_back(std::move(line));
    if (runs_.size() > kMaxRuns)
        runs_.erase(runs_.begin());
    return true;
}

void RunQueue::PopFront() {
    if (!runs_.empty())
        runs_.erase(runs_.begin());
}

}  // namespace tessel
