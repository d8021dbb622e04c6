#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/KeyValueStore.h"

namespace platform {

// The settings file as the page keeps it: the SQLite store in a folder that lives in
// IndexedDB. The file's writer commits after the frame (there are no threads); then the folder
// is copied to IndexedDB, and the page's `tessel.durable()` settles when every write so far
// is there.
class WebStore final : public engine::KeyValueStore {
  public:
    // The file's place in the folder the page mounts from IndexedDB before the game starts.
    static constexpr const char* kPath = "/store/settings.db";

    explicit WebStore(std::unique_ptr<engine::KeyValueStore> file) : file_(std::move(file)) {}

    bool HasKey(std::string_view key) const override { return file_->HasKey(key); }
    int GetInt(std::string_view key, int fallback = 0) const override {
        return file_->GetInt(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
        return file_->GetString(key, fallback);
    }
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetMany(const std::vector<engine::KeyValue>& values) override;
    void AfterFrame() override;
    void WaitDurable() override;
    void KeepCopy() override;
    std::string TakeNotice() override { return file_->TakeNotice(); }

  private:
    // The writes since the last copy are in the file: the folder goes to IndexedDB.
    void Sync();

    std::unique_ptr<engine::KeyValueStore> file_;
    bool written_ = false;
};

// Asks the page to copy the store's folder to IndexedDB (one copy runs at a time; writes
// during it start one more after it).
void SyncStoreToIndexedDb();

}  // namespace platform
