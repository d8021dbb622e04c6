#include "platform/store/StoreRecovery.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

constexpr const char* kRestoredNotice = "Damaged save restored from a backup";
constexpr const char* kMissingNotice = "Missing save restored from a backup";
constexpr const char* kFreshNotice = "Damaged save, no backup: starting afresh";

Db OpenDb(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        return nullptr;
    }
    // Another program may be reading it this moment.
    sqlite3_busy_timeout(db.get(), 2000);
    return db;
}

// The first line of the check, or SQLite's failure ("file is not a database").
std::string QuickCheck(sqlite3* db, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    std::string answer;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            answer = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK ? answer : sqlite3_errmsg(db);
}

bool HoldsSettings(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    const bool prepared =
        sqlite3_prepare_v2(db,
                           "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'",
                           -1, &stmt, nullptr) == SQLITE_OK;
    const bool found = prepared && sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

enum class Health { Fine, Missing, Unreadable, Held };

// Only what says the bytes are wrong counts: a file that is busy or cannot be opened here
// (no journal in a read-only folder) is for the opening to deal with.
Health Examine(const std::string& path, bool writable) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return Health::Missing;
    }
    Db db = OpenDb(path, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    if (!db) {
        return Health::Fine;
    }
    int rc = SQLITE_OK;
    const std::string answer = QuickCheck(db.get(), rc);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
        return Health::Unreadable;
    }
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        return Health::Held;
    }
    if (rc != SQLITE_OK) {
        return Health::Fine;
    }
    return answer == "ok" && HoldsSettings(db.get()) ? Health::Fine : Health::Unreadable;
}

std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// A name no earlier damaged file has taken.
std::string AsideName(const std::string& path) {
    const std::string base = path + ".damaged-" + Stamp();
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// The file with its journal files goes; the shared-memory index is only rebuilt.
std::optional<std::string> MoveAside(const std::string& path) {
    const std::string aside = AsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) {
            fs::rename(path + suffix, aside + suffix, ignored);
        }
    }
    std::error_code ignored;
    fs::remove(path + "-shm", ignored);
    return aside;
}

// Copied under another name first, so the store is the whole copy or not there at all.
bool RestoreFrom(const std::string& backup, const std::string& path) {
    if (Examine(backup, false) != Health::Fine) {
        return false;
    }
    const std::string part = path + ".restoring";
    std::error_code ec;
    fs::copy_file(backup, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        fs::rename(part, path, ec);
    }
    if (ec) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return false;
    }
    return true;
}

}  // namespace

std::string BackupPathOf(const std::string& storePath) {
    return storePath + ".backup";
}

std::string BackUpStore(sqlite3* db, const std::string& storePath) {
    const std::string target = BackupPathOf(storePath);
    const std::string part = target + "-new";
    std::error_code ec;
    fs::remove(part, ec);
    std::string reason;
    {
        Db copy = OpenDb(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!copy) {
            return "cannot create " + part;
        }
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", db, "main");
        if (backup == nullptr) {
            return sqlite3_errmsg(copy.get());
        }
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            reason = sqlite3_errstr(rc);
        } else if (sqlite3_exec(copy.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr,
                                nullptr) != SQLITE_OK) {
            // The copy is one file on its own: read later, it leaves no journal files about.
            reason = sqlite3_errmsg(copy.get());
        }
    }
    if (reason.empty()) {
        fs::rename(part, target, ec);
        if (ec) {
            reason = ec.message();
        }
    }
    if (!reason.empty()) {
        fs::remove(part, ec);
    }
    return reason;
}

Recovery RecoverStore(const std::string& storePath) {
    Recovery done;
    const std::string backup = BackupPathOf(storePath);
    std::error_code ec;
    const bool haveBackup = fs::exists(backup, ec);
    switch (Examine(storePath, true)) {
        case Health::Fine:
            return done;
        case Health::Held:
            done.held = true;
            return done;
        case Health::Missing:
            if (haveBackup && RestoreFrom(backup, storePath)) {
                done.notice = kMissingNotice;
            }
            return done;
        case Health::Unreadable:
            break;
    }
    // An empty file with nothing to restore is a first start cut short (or another program
    // opening the path first): SQLite makes it a store as it is.
    const bool empty = fs::file_size(storePath, ec) == 0 && !ec;
    if (empty && !haveBackup) {
        return done;
    }
    const std::optional<std::string> aside = MoveAside(storePath);
    if (!aside) {
        return done;
    }
    done.movedTo = *aside;
    done.notice = haveBackup && RestoreFrom(backup, storePath) ? kRestoredNotice : kFreshNotice;
    return done;
}

}  // namespace platform
