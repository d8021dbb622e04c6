#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/KeyValueStore.h"

namespace platform {

// The store kept in memory only, for tests and --memory-store. One typed value per key, as
// the real store keeps it.
class MemoryStore final : public engine::KeyValueStore {
  public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetMany(const std::vector<engine::KeyValue>& values) override;

  private:
    void Put(const engine::KeyValue& entry);

    std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

}  // namespace platform
