#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// The finished daily and challenge games that wait to be sent, oldest first, as the store
// keeps them: one JSON array of runs under one key, so every change is a single write.
class RunQueue {
  public:
    // Beyond this many the oldest goes: a player offline for weeks keeps the recent games.
    static constexpr std::size_t kMaxRuns = 50;
    // A run larger than this could not be sent in one request.
    static constexpr std::size_t kMaxRunBytes = 60000;

    // Read defensively: text that is not an array gives an empty queue, and an entry that is
    // not a run of a daily or challenge game is dropped.
    static RunQueue Parse(std::string_view text);
    std::string Text() const;

    // False (and nothing kept) for a text that is not such a run.
    bool Add(std::string_view run);
    void PopFront();
    const std::string& Front() const { return runs_.front(); }
    const std::string& Back() const { return runs_.back(); }
    bool Empty() const { return runs_.empty(); }
    std::size_t Size() const { return runs_.size(); }

  private:
    // The run in one compact line, or empty when it is not one.
    static std::string Checked(std::string_view run);

    std::vector<std::string> runs_;
};

}  // namespace tessel
