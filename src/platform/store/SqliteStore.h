#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/KeyValueStore.h"
#include "platform/store/SingleCopyLock.h"
#include "platform/store/StoreWriter.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The persisted settings: one SQLite file, one typed value (integer or text) per key.
// A write returns at once: the value is read back from memory while one writer commits the
// writes in order, off the frame, each with a full sync. Going to the background waits until
// they are in and renews the copy kept for recovery (kept at every game over too). A write
// the file refuses (full disk, another program holding it, read-only file or folder) never
// stops the game: the value stays in memory and is committed with the next write that
// succeeds; the player is told once per cause. A file that cannot be read at start is moved
// aside and the copy restored. A second copy of the game on the same file reads it and
// writes nothing.
class SqliteStore final : public engine::KeyValueStore {
  public:
    // Receives the one-line warning when writes start failing (once until one succeeds again).
    using Warn = std::function<void(const std::string&)>;

    // Opens or creates the file, restoring it first when it cannot be read. Throws
    // std::runtime_error naming the path and SQLite's reason when it cannot be created.
    // A file that can be read but not written opens with a warning. Without `warn` the
    // warning goes to standard error.
    explicit SqliteStore(const std::string& path, Warn warn = {});
    // Makes one last attempt at the writes still waiting.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // settings.db in the user's preference folder. Throws std::runtime_error when the system
    // gives no such folder.
    static std::string DefaultPath();

    const std::string& path() const { return path_; }
    // How many values are kept in memory only, not yet in the file.
    std::size_t waitingWrites() const;
    // Returns once the writer has tried every write so far (without renewing the copy).
    void Flush();

    bool HasKey(std::string_view key) const override;
    // A value stored as the other type reads as the fallback.
    int GetInt(std::string_view key, int fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    // One transaction: the file holds all of these values or none of them.
    void SetMany(const std::vector<engine::KeyValue>& values) override;

    void AfterFrame() override;
    void WaitDurable() override;
    void KeepCopy() override;
    std::string TakeNotice() override;

  private:
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStmt {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;
    using Db = std::unique_ptr<sqlite3, CloseDb>;
    // A write not yet in the file; `serial` tells it from a later write of the same key.
    struct Waiting {
        engine::KeyValue entry;
        std::uint64_t serial = 0;
    };
    // Why a commit failed: SQLite's code and its words.
    struct Failure {
        int code = 0;
        std::string reason;
    };

    // Opens `name` (the path, or a URI) as the reading connection.
    static Db Open(const std::string& name, int flags, int busyMs);
    // Opens the path; throws naming it and SQLite's reason when it cannot.
    Db OpenOrFail(int flags, int busyMs) const;
    // Opens the file for writing; the reason when it can only be read, else empty. After a
    // recovery a file that cannot be made leaves the game on what it keeps in memory. A file
    // held by another program is waited for `busyMs`.
    std::string OpenForWriting(bool afterRecovery, int busyMs);
    // Opens the file for reading only, as another copy of the game writes it.
    void OpenShared();
    void OpenWriter();
    static Statement Prepare(sqlite3* db, const char* sql);
    [[noreturn]] void Fail(const std::string& what, sqlite3* db) const;
    // Steps the lookup for `key`; true when a row is there to read.
    bool Find(std::string_view key) const;
    // The stored integer under `key`, when there is one an int can carry.
    std::optional<int> StoredInt(std::string_view key) const;
    std::optional<Waiting> WaitingFor(std::string_view key) const;
    void Keep(engine::KeyValue entry);
    void Wake();

    // The writer's side: commits what waits, then renews the copy when asked.
    void Round();
    std::optional<Failure> Commit(const std::vector<Waiting>& batch);
    bool Upsert(const engine::KeyValue& entry);
    Failure Undo();
    void Settle(const std::vector<Waiting>& batch, const std::optional<Failure>& failure);
    void Tell(const std::string& line);
    void WarnOnce(const std::string& message);

    std::string path_;
    Warn warn_;
    std::unique_ptr<SingleCopyLock> lock_;
    Db db_;  // reads, on the game's thread
    Statement select_;
    Db writeDb_;  // writes, on the writer's
    Statement upsert_;
    Statement raise_;
    bool copyAsked_ = false;

    mutable std::mutex mutex_;      // guards what follows, shared with the writer
    std::vector<Waiting> waiting_;  // in write order, one entry per key
    std::uint64_t serial_ = 0;
    bool copyWanted_ = false;
    std::string cause_;  // of the failing writes, told once
    bool warned_ = false;
    std::deque<std::string> notices_;

    std::unique_ptr<StoreWriter> writer_;  // last: goes first, with one last round
};

}  // namespace platform
