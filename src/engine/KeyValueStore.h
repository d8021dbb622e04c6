#pragma once

#include <string>
#include <string_view>

namespace engine {

// Persisted integers and strings by key. A setter returns only once the value is durable.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    // An absent key reads as the fallback.
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
};

}  // namespace engine
