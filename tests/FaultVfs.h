#pragma once

#include <sqlite3.h>

#include <atomic>

namespace store_test {

// SQLite's own file system with the faults of a real device switched in on demand, for the
// whole process while it lives (it is SQLite's default file system then). Root, who runs the
// tests, is not stopped by file modes, so this is how a test meets a read-only store.
class FaultVfs {
  public:
    enum class Fault {
        None,
        ReadOnlyFile,    // the database file opens for reading only, as a write-protected file
        ReadOnlyFolder,  // no journal or WAL file can be created beside the database
        DiskFull,        // every write to any file fails with SQLITE_FULL
        WritesRunOut,    // the next writes go through, every one after them fails (an I/O error)
    };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    void Set(Fault fault) { fault_ = fault; }
    // Lets `writes` more writes through, then fails every later one: a transaction cut short at
    // any point of its writing.
    void FailWritesAfter(int writes) {
        writesLeft_ = writes;
        fault_ = Fault::WritesRunOut;
    }
    // For the file system: whether the next write may go through.
    bool TakeWrite() { return writesLeft_-- > 0; }
    Fault fault() const { return fault_; }
    sqlite3_vfs* real() const { return real_; }

  private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    // Set by the test, read by the store's writer thread.
    std::atomic<Fault> fault_ = Fault::None;
    std::atomic<int> writesLeft_ = 0;
};

}  // namespace store_test
