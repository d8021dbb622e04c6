/*
 * Keeps settings in one map from key to int or string, so a write of either type replaces whatever
 * the key held. Getters give the fallback for an absent key and for a value of the other type.
 * Put, reached through SetMany, honours Write::Raise; SetInt and SetString overwrite regardless.
 */
#include "platform/store/MemoryStore.h"

namespace platform {

bool MemoryStore::HasKey(std::string_view key) const {
    // The map's std::less<> lets a view be looked up without building a string.
    return values_.find(key) != values_.end();
}

int MemoryStore::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : fallback;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::string(fallback);
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(fallback);
}

void MemoryStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

// Nothing in memory can fail part-way, so one value after the other is all or none.
void MemoryStore::SetMany(const std::vector<engine::KeyValue>& values) {
    for (const engine::KeyValue& entry : values) {
        Put(entry);
    }
}

// A raised integer never goes below the integer already there.
void MemoryStore::Put(const engine::KeyValue& entry) {
    const auto it = values_.find(entry.key);
    const int* held = it != values_.end() ? std::get_if<int>(&it->second) : nullptr;
    const int* given = std::get_if<int>(&entry.value);
    // With 7 held, a raise to 5 stops here and 7 stays; a raise to 9 is stored. An absent key or
    // text on either side leaves a null pointer, so the entry is written.
    if (entry.write == engine::Write::Raise && held != nullptr && given != nullptr &&
        *held > *given) {
        return;
    }
    values_.insert_or_assign(entry.key, entry.value);
}

}  // namespace platform
