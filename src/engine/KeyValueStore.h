#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// How a value meets the one already stored under its key.
enum class Write {
    Replace,  // the new value takes its place
    Raise,    // an integer that only grows: the larger of the two stays (a best, a record)
};

// One value of a batch write: an integer or a string under its key.
struct KeyValue {
    std::string key;
    std::variant<int, std::string> value;
    Write write = Write::Replace;
};

// Persisted integers and strings by key. A write never fails for its caller: a value the
// store cannot make durable at once (full disk, file locked or read-only) is still read back,
// and the store writes it again with a later write.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    // An absent key reads as the fallback.
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Writes the values in order, all or none: an app ended part-way keeps the old values.
    // A key given twice keeps its later value.
    virtual void SetMany(const std::vector<KeyValue>& values) = 0;

    // After the frame is shown: a store without a writer of its own writes now.
    virtual void AfterFrame() {}
    // Returns once everything written so far is durable (the app is going to the background).
    virtual void WaitDurable() {}
    // Asks for the copy kept for recovery to be renewed once the writes so far are in.
    virtual void KeepCopy() {}
    // A line for the player about the store (restored, cannot be saved), once per cause;
    // empty when there is nothing new to tell.
    virtual std::string TakeNotice() { return {}; }
};

}  // namespace engine
