#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The persisted settings: one SQLite file, one typed value (integer or text) per key.
// Every write commits with a full sync before it returns, so a value written on the way to
// the background survives the app being ended there. A write the file refuses (full disk,
// another program holding it, read-only file or folder) never stops the game: the value is
// kept in memory, read back from there, and committed with the next write that succeeds.
class SqliteStore final : public engine::KeyValueStore {
  public:
    // Receives the one-line warning when writes start failing (once until one succeeds again).
    using Warn = std::function<void(const std::string&)>;

    // Opens or creates the file. Throws std::runtime_error naming the path and SQLite's reason
    // when it cannot be opened or is not a settings file. A file that can be read but not
    // written opens with a warning. Without `warn` the warning goes to standard error.
    explicit SqliteStore(const std::string& path, Warn warn = {});
    // Makes one last attempt at the writes still waiting.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // settings.db in the user's preference folder. Throws std::runtime_error when the system
    // gives no such folder.
    static std::string DefaultPath();

    const std::string& path() const { return path_; }
    // How many values are kept in memory only, waiting for the file to take them.
    std::size_t waitingWrites() const { return waiting_.size(); }

    bool HasKey(std::string_view key) const override;
    // A value stored as the other type reads as the fallback.
    int GetInt(std::string_view key, int fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    // One transaction: the file holds all of these values or none of them.
    void SetMany(const std::vector<engine::KeyValue>& values) override;

  private:
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStmt {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;
    using Db = std::unique_ptr<sqlite3, CloseDb>;

    // Opens `name` (the path, or a URI) in place of any connection before.
    void Open(const std::string& name, int flags);
    // Opens the file for writing; the reason when it can only be read, else empty.
    std::string OpenForWriting();
    Statement Prepare(const char* sql) const;
    int Exec(const char* sql) const;
    // SQLite's reason for the last failure.
    std::string Reason() const;
    [[noreturn]] void Fail(const std::string& what) const;
    // Steps the lookup for `key`; true when a row is there to read.
    bool Find(std::string_view key) const;
    // The value waiting for `key`, or null.
    const std::variant<int, std::string>* Waiting(std::string_view key) const;
    void Keep(std::string_view key, std::variant<int, std::string> value);
    // Commits every waiting value in one transaction; warns once when the file refuses.
    void Flush();
    // The reason when the transaction failed and was undone, empty when it committed.
    std::string CommitWaiting();
    bool Upsert(const engine::KeyValue& entry);
    std::string Undo();
    void WarnOnce(const std::string& message);

    std::string path_;
    Warn warn_;
    Db db_;
    Statement select_;
    Statement upsert_;
    // Written by the game, not yet in the file; in write order, one entry per key.
    std::vector<engine::KeyValue> waiting_;
    bool warned_ = false;
};

}  // namespace platform
