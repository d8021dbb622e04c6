#include "platform/store/SqliteStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <climits>
#include <stdexcept>

namespace platform {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
// The value column has no declared type, so SQLite keeps integers as integers and text as
// text; the stored type is what a getter checks.
constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// How long a write waits for another process holding the file (a second copy of the game).
constexpr int kBusyTimeoutMs = 5000;

// An empty view may carry no pointer, which SQLite would bind as NULL instead of "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

}  // namespace

void SqliteStore::CloseDb::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteStore::FinalizeStmt::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

SqliteStore::SqliteStore(const std::string& path) : path_(path) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);  // a failed open still hands back a handle to close
    if (rc != SQLITE_OK) {
        Fail("cannot open settings store");
    }
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
    // The first statements also tell a file that is not a database from one that is.
    Exec("PRAGMA journal_mode = WAL");
    Exec("PRAGMA synchronous = FULL");
    Exec(kSchema);
    select_ = Prepare(kSelect);
    upsert_ = Prepare(kUpsert);
}

SqliteStore::~SqliteStore() = default;

std::string SqliteStore::DefaultPath() {
    char* folder = SDL_GetPrefPath("Tessel", "Tessel");
    if (folder == nullptr) {
        throw std::runtime_error(std::string("no preference folder for the settings store: ") +
                                 SDL_GetError());
    }
    std::string path = std::string(folder) + "settings.db";
    SDL_free(folder);
    return path;
}

void SqliteStore::Fail(const std::string& what) const {
    const char* reason = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
    throw std::runtime_error(what + " " + path_ + ": " + reason);
}

SqliteStore::Statement SqliteStore::Prepare(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        Fail("cannot read settings store");
    }
    return Statement(stmt);
}

void SqliteStore::Exec(const char* sql) const {
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("cannot open settings store");
    }
}

bool SqliteStore::Find(std::string_view key) const {
    sqlite3_stmt* stmt = select_.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    BindText(stmt, 1, key);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
        Fail("cannot read settings store");
    }
    return false;
}

bool SqliteStore::HasKey(std::string_view key) const {
    const bool found = Find(key);
    sqlite3_reset(select_.get());
    return found;
}

int SqliteStore::GetInt(std::string_view key, int fallback) const {
    int result = fallback;
    if (Find(key) && sqlite3_column_type(select_.get(), 0) == SQLITE_INTEGER) {
        // A file edited by hand may hold a number no int can carry; that is no setting of ours.
        const sqlite3_int64 value = sqlite3_column_int64(select_.get(), 0);
        if (value >= INT_MIN && value <= INT_MAX) {
            result = static_cast<int>(value);
        }
    }
    sqlite3_reset(select_.get());
    return result;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
    std::string result(fallback);
    if (Find(key) && sqlite3_column_type(select_.get(), 0) == SQLITE_TEXT) {
        const auto* text = sqlite3_column_text(select_.get(), 0);
        const int bytes = sqlite3_column_bytes(select_.get(), 0);
        result = text != nullptr ? std::string(reinterpret_cast<const char*>(text), bytes)
                                 : std::string();
    }
    sqlite3_reset(select_.get());
    return result;
}

void SqliteStore::SetInt(std::string_view key, int value) {
    sqlite3_stmt* stmt = upsert_.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, value);
    Commit(key);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* stmt = upsert_.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    BindText(stmt, 1, key);
    BindText(stmt, 2, value);
    Commit(key);
}

void SqliteStore::Commit(std::string_view key) {
    const int rc = sqlite3_step(upsert_.get());
    sqlite3_reset(upsert_.get());
    if (rc != SQLITE_DONE) {
        Fail("cannot write \"" + std::string(key) + "\" to settings store");
    }
}

}  // namespace platform
