#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The persisted settings: one SQLite file, one typed value (integer or text) per key.
// Every setter commits with a full sync before it returns, so a value written on the way to
// the background survives the app being ended there.
class SqliteStore final : public engine::KeyValueStore {
  public:
    // Opens or creates the file. Throws std::runtime_error naming the path and SQLite's reason
    // when it cannot be opened or is not a settings file.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // settings.db in the user's preference folder. Throws std::runtime_error when the system
    // gives no such folder.
    static std::string DefaultPath();

    const std::string& path() const { return path_; }

    bool HasKey(std::string_view key) const override;
    // A value stored as the other type reads as the fallback.
    int GetInt(std::string_view key, int fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    // A write that cannot be made durable throws std::runtime_error rather than pretend.
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;

  private:
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStmt {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

    Statement Prepare(const char* sql) const;
    void Exec(const char* sql) const;
    [[noreturn]] void Fail(const std::string& what) const;
    // Steps the lookup for `key`; true when a row is there to read.
    bool Find(std::string_view key) const;
    // Runs the upsert once its value is bound.
    void Commit(std::string_view key);

    std::string path_;
    std::unique_ptr<sqlite3, CloseDb> db_;
    Statement select_;
    Statement upsert_;
};

}  // namespace platform
