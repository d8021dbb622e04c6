#include "platform/store/SqliteStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <utility>

#include "platform/store/StoreRecovery.h"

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
// A record only grows, whichever copy of the game wrote it last.
constexpr const char* kRaise =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = CASE WHEN typeof(value) = 'integer' "
    "THEN MAX(value, excluded.value) ELSE excluded.value END";

// At start another program may hold the file a moment (reading it, changing its journal).
constexpr int kStartBusyMs = 2000;
// A write waits this long for another program holding the file before it is kept for
// later; the game's frames never wait on it.
constexpr int kWriteBusyMs = 250;

constexpr const char* kCannotSave = "Your progress can't be saved: ";

void WarnOnStandardError(const std::string& message) {
    std::cerr << "tessel: warning: " << message << std::endl;
}

// The file as a URI that SQLite reads without journal or lock files; every byte outside the
// plain path characters is escaped, so '?', '#' and '%' in a path stay part of it.
std::string UriOf(const std::string& path, const char* query) {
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
    return uri + query;
}

// An empty view may carry no pointer, which SQLite would bind as NULL instead of "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

std::string Reason(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// The failure in the player's words.
std::string CauseOf(int code, const std::string& reason) {
    switch (code & 0xFF) {
        case SQLITE_FULL:
            return "disk full";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the file is in use";
        case SQLITE_READONLY:
            return "the file is read-only";
        case SQLITE_IOERR:
            return "the disk refused the write";
        default:
            return reason;
    }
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
    lock_ = std::make_unique<SingleCopyLock>(path_);
    std::string whyNotWritable;
    if (lock_->takenByAnother()) {
        whyNotWritable = "another copy is open";
        OpenShared();
    } else {
        const Recovery recovery = RecoverStore(path_);
        if (!recovery.movedTo.empty()) {
            warn_("settings store " + path_ + " could not be read; it was kept as " +
                  recovery.movedTo);
        }
        Tell(recovery.notice);
        whyNotWritable =
            OpenForWriting(!recovery.movedTo.empty(), recovery.held ? kWriteBusyMs : kStartBusyMs);
    }
    if (db_) {
        select_ = Prepare(db_.get(), kSelect);
    }
    if (!whyNotWritable.empty()) {
        Tell(kCannotSave + whyNotWritable);
        WarnOnce("settings store " + path_ + " cannot be written (" + whyNotWritable +
                 "): changes are kept only until the game ends; make the file and its folder "
                 "writable and close any other copy of the game to keep them");
        return;
    }
    OpenWriter();
    writer_ = MakeStoreWriter([this] { Round(); });
}

SqliteStore::~SqliteStore() {
    writer_.reset();
}

SqliteStore::Db SqliteStore::Open(const std::string& name, int flags, int busyMs) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Db db(raw);  // a failed open still hands back a handle to close
    if (rc != SQLITE_OK) {
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), busyMs);
    return db;
}

SqliteStore::Db SqliteStore::OpenOrFail(int flags, int busyMs) const {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        Fail("cannot open settings store", db.get());
    }
    sqlite3_busy_timeout(db.get(), busyMs);
    return db;
}

std::string SqliteStore::OpenForWriting(bool afterRecovery, int busyMs) {
    if (afterRecovery) {
        // The player's file is already kept aside: no fresh one here is no reason to stop.
        db_ = Open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyMs);
        if (!db_) {
            return "no new file can be made in its folder";
        }
    } else {
        db_ = OpenOrFail(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyMs);
    }
    // The first statements also tell a file that is not a database from one that is.
    for (const char* sql : {"PRAGMA journal_mode = WAL", kSchema}) {
        const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            continue;
        }
        const int code = sqlite3_extended_errcode(db_.get());
        if (rc == SQLITE_READONLY || rc == SQLITE_BUSY) {
            // A folder that takes no journal, or a file another program holds past the wait:
            // the file is read as it stands, without locks (every write needs a journal).
            const std::string reason = code == SQLITE_READONLY_DIRECTORY ? "its folder is read-only"
                                       : rc == SQLITE_BUSY               ? "the file is in use"
                                                                         : Reason(db_.get());
            db_ = Open(UriOf(path_, "?immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                       kWriteBusyMs);
            return reason;
        }
        // Damage that could not be moved aside: the game plays on what it keeps in memory.
        const std::string reason = Reason(db_.get());
        db_.reset();
        return reason;
    }
    sqlite3_busy_timeout(db_.get(), kWriteBusyMs);
    // SQLite opens a write-protected file for reading without a word.
    return sqlite3_db_readonly(db_.get(), "main") == 1 ? "the file is read-only" : "";
}

void SqliteStore::OpenShared() {
    db_ = Open(path_, SQLITE_OPEN_READONLY, kStartBusyMs);
}

void SqliteStore::OpenWriter() {
    writeDb_ = OpenOrFail(SQLITE_OPEN_READWRITE, kWriteBusyMs);
    // Each connection syncs as it is told; a commit that returned is on the disk.
    sqlite3_exec(writeDb_.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    upsert_ = Prepare(writeDb_.get(), kUpsert);
    raise_ = Prepare(writeDb_.get(), kRaise);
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

void SqliteStore::Fail(const std::string& what, sqlite3* db) const {
    throw std::runtime_error(what + " " + path_ + ": " + Reason(db));
}

SqliteStore::Statement SqliteStore::Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return Statement(stmt);
}

// A read the file refuses reads as absent: the game goes on with its defaults.
bool SqliteStore::Find(std::string_view key) const {
    sqlite3_stmt* stmt = select_.get();
    if (stmt == nullptr) {
        return false;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    BindText(stmt, 1, key);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        return true;
    }
    sqlite3_reset(stmt);
    return false;
}

std::optional<int> SqliteStore::StoredInt(std::string_view key) const {
    std::optional<int> result;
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

std::optional<SqliteStore::Waiting> SqliteStore::WaitingFor(std::string_view key) const {
    std::lock_guard lock(mutex_);
    for (const Waiting& waiting : waiting_) {
        if (waiting.entry.key == key) {
            return waiting;
        }
    }
    return std::nullopt;
}

std::size_t SqliteStore::waitingWrites() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

bool SqliteStore::HasKey(std::string_view key) const {
    if (WaitingFor(key)) {
        return true;
    }
    const bool found = Find(key);
    if (select_) {
        sqlite3_reset(select_.get());
    }
    return found;
}

int SqliteStore::GetInt(std::string_view key, int fallback) const {
    if (const std::optional<Waiting> waiting = WaitingFor(key)) {
        const int* value = std::get_if<int>(&waiting->entry.value);
        if (value == nullptr) {
            return fallback;
        }
        if (waiting->entry.write == engine::Write::Raise) {
            return std::max(*value, StoredInt(key).value_or(*value));
        }
        return *value;
    }
    return StoredInt(key).value_or(fallback);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
    if (const std::optional<Waiting> waiting = WaitingFor(key)) {
        const std::string* value = std::get_if<std::string>(&waiting->entry.value);
        return value != nullptr ? *value : std::string(fallback);
    }
    std::string result(fallback);
    if (Find(key) && sqlite3_column_type(select_.get(), 0) == SQLITE_TEXT) {
        const auto* text = sqlite3_column_text(select_.get(), 0);
        const int bytes = sqlite3_column_bytes(select_.get(), 0);
        result = text != nullptr ? std::string(reinterpret_cast<const char*>(text), bytes)
                                 : std::string();
    }
    if (select_) {
        sqlite3_reset(select_.get());
    }
    return result;
}

void SqliteStore::SetInt(std::string_view key, int value) {
    Keep({std::string(key), value});
    Wake();
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    Keep({std::string(key), std::string(value)});
    Wake();
}

void SqliteStore::SetMany(const std::vector<engine::KeyValue>& values) {
    for (const engine::KeyValue& entry : values) {
        Keep(entry);
    }
    Wake();
}

// A newer value replaces the waiting one and moves to the end, so the file sees the writes in
// the order the game made them. Two raises of one key keep the larger.
void SqliteStore::Keep(engine::KeyValue entry) {
    std::lock_guard lock(mutex_);
    const auto old = std::find_if(waiting_.begin(), waiting_.end(),
                                  [&](const Waiting& w) { return w.entry.key == entry.key; });
    if (old != waiting_.end()) {
        const int* before = std::get_if<int>(&old->entry.value);
        int* now = std::get_if<int>(&entry.value);
        if (entry.write == engine::Write::Raise && before != nullptr && now != nullptr) {
            *now = std::max(*now, *before);
            if (old->entry.write == engine::Write::Replace) {
                entry.write = engine::Write::Replace;
            }
        }
        waiting_.erase(old);
    }
    waiting_.push_back({std::move(entry), ++serial_});
}

void SqliteStore::Wake() {
    if (writer_) {
        writer_->Wake();
    }
}

void SqliteStore::Flush() {
    if (writer_) {
        writer_->Wake();
        writer_->WaitDone();
    }
}

// Asked during the frame (a game over); renewed once the frame's writes are handed over.
void SqliteStore::KeepCopy() {
    copyAsked_ = true;
}

void SqliteStore::AfterFrame() {
    if (!writer_) {
        return;
    }
    if (std::exchange(copyAsked_, false)) {
        {
            std::lock_guard lock(mutex_);
            copyWanted_ = true;
        }
        writer_->Wake();
    }
    writer_->AfterFrame();
}

void SqliteStore::WaitDurable() {
    if (!writer_) {
        return;
    }
    copyAsked_ = false;
    {
        std::lock_guard lock(mutex_);
        copyWanted_ = true;
    }
    writer_->Wake();
    writer_->WaitDone();
}

std::string SqliteStore::TakeNotice() {
    std::lock_guard lock(mutex_);
    if (notices_.empty()) {
        return {};
    }
    std::string line = std::move(notices_.front());
    notices_.pop_front();
    return line;
}

void SqliteStore::Round() {
    std::vector<Waiting> batch;
    bool copy = false;
    {
        std::lock_guard lock(mutex_);
        batch = waiting_;
        copy = std::exchange(copyWanted_, false);
    }
    if (!batch.empty()) {
        Settle(batch, Commit(batch));
    }
    if (copy) {
        const std::string why = BackUpStore(writeDb_.get(), path_);
        if (!why.empty()) {
            warn_("cannot keep a copy of settings store " + path_ + " (" + why + ")");
        }
    }
}

std::optional<SqliteStore::Failure> SqliteStore::Commit(const std::vector<Waiting>& batch) {
    sqlite3* db = writeDb_.get();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Failure{sqlite3_extended_errcode(db), Reason(db)};
    }
    for (const Waiting& waiting : batch) {
        if (!Upsert(waiting.entry)) {
            return Undo();
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Undo();
    }
    return std::nullopt;
}

bool SqliteStore::Upsert(const engine::KeyValue& entry) {
    const bool raise =
        entry.write == engine::Write::Raise && std::holds_alternative<int>(entry.value);
    sqlite3_stmt* stmt = raise ? raise_.get() : upsert_.get();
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
// here. Gives the failure, read before the rollback replaces it.
SqliteStore::Failure SqliteStore::Undo() {
    sqlite3* db = writeDb_.get();
    Failure failure{sqlite3_extended_errcode(db), Reason(db)};
    sqlite3_reset(upsert_.get());
    sqlite3_reset(raise_.get());
    if (sqlite3_get_autocommit(db) == 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return failure;
}

// Committed writes leave memory unless the game wrote the key again meanwhile; a failure is
// told when its cause is new.
void SqliteStore::Settle(const std::vector<Waiting>& batch, const std::optional<Failure>& failure) {
    std::string warning;
    {
        std::lock_guard lock(mutex_);
        if (!failure) {
            std::erase_if(waiting_, [&](const Waiting& w) {
                return std::any_of(batch.begin(), batch.end(),
                                   [&](const Waiting& done) { return done.serial == w.serial; });
            });
            cause_.clear();
            warned_ = false;
            return;
        }
        const std::string cause = CauseOf(failure->code, failure->reason);
        if (cause != cause_) {
            cause_ = cause;
            notices_.push_back(kCannotSave + cause);
        }
        if (!warned_) {
            warned_ = true;
            warning = "cannot write settings store " + path_ + " (" + failure->reason +
                      "): changes are kept in memory and saved with the next change that can be "
                      "written; free some disk space or close the program holding the file";
        }
    }
    if (!warning.empty()) {
        warn_(warning);
    }
}

void SqliteStore::Tell(const std::string& line) {
    if (line.empty()) {
        return;
    }
    std::lock_guard lock(mutex_);
    notices_.push_back(line);
}

void SqliteStore::WarnOnce(const std::string& message) {
    if (!warned_) {
        warned_ = true;
        warn_(message);
    }
}

}  // namespace platform
