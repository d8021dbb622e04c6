#pragma once

#include <string>

struct sqlite3;

namespace platform {

// The copy of the store kept for recovery, beside it.
std::string BackupPathOf(const std::string& storePath);

// Renews the copy kept for recovery from the open database `db`: written whole beside it,
// then put in the old copy's place, so an app ended part-way keeps the old copy. The reason
// when it fails, else empty.
std::string BackUpStore(sqlite3* db, const std::string& storePath);

// What the start did to a store it could not read.
struct Recovery {
    std::string notice;   // the line for the player, empty when the store was fine
    std::string movedTo;  // where the unreadable file went, empty when it stayed
    bool held = false;    // another program held the file through the whole wait
};

// Makes the file at `storePath` one the game can read before it is opened. A file that is
// not a database, is cut short or damaged, or holds no settings (another program's file, an
// emptied one) is moved aside under a dated name; the copy kept for recovery then takes its
// place, or a fresh store begins. A missing file with a copy beside it is restored too.
Recovery RecoverStore(const std::string& storePath);

}  // namespace platform
