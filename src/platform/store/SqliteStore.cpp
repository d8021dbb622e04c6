#include "platform/store/SqliteStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <utility>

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

// How long a write waits for another program holding the file (a second copy of the game)
// before it is kept for later: a frame may wait this long, a phone would call a longer wait a
// hang.
constexpr int kBusyTimeoutMs = 100;

void WarnOnStandardError(const std::string& message) {
    std::cerr << "tessel: warning: " << message << std::endl;
}

// The file as a URI that SQLite reads without journal or lock files; every byte outside the
// plain path characters is escaped, so '?', '#' and '%' in a path stay part of it.
std::string ReadOnlyUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char ch : path) {
        const auto byte = static_cast<unsigned char>(ch);
        if (std::isalnum(byte) != 0 || std::strchr("/._~-", ch) != nullptr) {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri + "?immutable=1";
}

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

SqliteStore::SqliteStore(const std::string& path, Warn warn)
    : path_(path), warn_(warn ? std::move(warn) : Warn(&WarnOnStandardError)) {
    const std::string whyNotWritable = OpenForWriting();
    select_ = Prepare(kSelect);
    upsert_ = Prepare(kUpsert);
    if (!whyNotWritable.empty()) {
        WarnOnce("settings store " + path_ + " cannot be written (" + whyNotWritable +
                 "): changes are kept only until the game ends; make the file and its folder "
                 "writable to keep them");
    }
}

SqliteStore::~SqliteStore() {
    if (!waiting_.empty()) {
        CommitWaiting();
    }
}

std::string SqliteStore::OpenForWriting() {
    Open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The first statements also tell a file that is not a database from one that is.
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", kSchema}) {
        const int rc = Exec(sql);
        if (rc == SQLITE_READONLY) {
            // A folder that takes no journal: the file is read as it stands, without locks,
            // since no program can write it there either (every write needs a journal).
            const std::string reason =
                sqlite3_extended_errcode(db_.get()) == SQLITE_READONLY_DIRECTORY
                    ? "its folder is read-only"
                    : Reason();
            Open(ReadOnlyUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
            return reason;
        }
        if (rc != SQLITE_OK) {
            Fail("cannot open settings store");
        }
    }
    // SQLite opens a write-protected file for reading without a word.
    return sqlite3_db_readonly(db_.get(), "main") == 1 ? "the file is read-only" : "";
}

void SqliteStore::Open(const std::string& name, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    db_.reset(raw);  // a failed open still hands back a handle to close
    if (rc != SQLITE_OK) {
        Fail("cannot open settings store");
    }
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
}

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

std::string SqliteStore::Reason() const {
    return db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
}

void SqliteStore::Fail(const std::string& what) const {
    throw std::runtime_error(what + " " + path_ + ": " + Reason());
}

SqliteStore::Statement SqliteStore::Prepare(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        Fail("cannot read settings store");
    }
    return Statement(stmt);
}

int SqliteStore::Exec(const char* sql) const {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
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

const std::variant<int, std::string>* SqliteStore::Waiting(std::string_view key) const {
    for (const engine::KeyValue& entry : waiting_) {
        if (entry.key == key) {
            return &entry.value;
        }
    }
    return nullptr;
}

bool SqliteStore::HasKey(std::string_view key) const {
    if (Waiting(key) != nullptr) {
        return true;
    }
    const bool found = Find(key);
    sqlite3_reset(select_.get());
    return found;
}

int SqliteStore::GetInt(std::string_view key, int fallback) const {
    if (const auto* waiting = Waiting(key)) {
        const int* value = std::get_if<int>(waiting);
        return value != nullptr ? *value : fallback;
    }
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
    if (const auto* waiting = Waiting(key)) {
        const std::string* value = std::get_if<std::string>(waiting);
        return value != nullptr ? *value : std::string(fallback);
    }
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
    Keep(key, value);
    Flush();
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    Keep(key, std::string(value));
    Flush();
}

void SqliteStore::SetMany(const std::vector<engine::KeyValue>& values) {
    for (const engine::KeyValue& entry : values) {
        Keep(entry.key, entry.value);
    }
    Flush();
}

// A newer value replaces the waiting one and moves to the end, so the file sees the writes in
// the order the game made them.
void SqliteStore::Keep(std::string_view key, std::variant<int, std::string> value) {
    std::erase_if(waiting_, [key](const engine::KeyValue& entry) { return entry.key == key; });
    waiting_.push_back({std::string(key), std::move(value)});
}

void SqliteStore::Flush() {
    const std::string reason = CommitWaiting();
    if (reason.empty()) {
        waiting_.clear();
        warned_ = false;
        return;
    }
    WarnOnce("cannot write settings store " + path_ + " (" + reason +
             "): changes are kept in memory and saved with the next change that can be written; "
             "free some disk space or close the program holding the file");
}

std::string SqliteStore::CommitWaiting() {
    if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
        return Reason();
    }
    for (const engine::KeyValue& entry : waiting_) {
        if (!Upsert(entry)) {
            return Undo();
        }
    }
    if (Exec("COMMIT") != SQLITE_OK) {
        return Undo();
    }
    return {};
}

bool SqliteStore::Upsert(const engine::KeyValue& entry) {
    sqlite3_stmt* stmt = upsert_.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    BindText(stmt, 1, entry.key);
    if (const int* value = std::get_if<int>(&entry.value)) {
        sqlite3_bind_int(stmt, 2, *value);
    } else {
        BindText(stmt, 2, std::get<std::string>(entry.value));
    }
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    if (done) {
        sqlite3_reset(stmt);
    }
    return done;
}

// Some failures (a full disk) have SQLite undo the transaction itself; the rest are undone
// here. Gives the reason of the failure, read before the rollback replaces it.
std::string SqliteStore::Undo() {
    std::string reason = Reason();
    sqlite3_reset(upsert_.get());
    if (sqlite3_get_autocommit(db_.get()) == 0) {
        Exec("ROLLBACK");
    }
    return reason;
}

void SqliteStore::WarnOnce(const std::string& message) {
    if (!warned_) {
        warned_ = true;
        warn_(message);
    }
}

}  // namespace platform
