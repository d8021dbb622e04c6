/*
 * Sits between SQLite and the file system that was its default, passing calls on and putting in
 * errors according to the owner's current fault. The constructor registers it as the default; Open
 * then lays out two records for each file, ours and the real one, and later file calls reach the
 * real file through ours. File system calls find the owner through pAppData instead. Write faults
 * are looked up at each write, so they also hit files that are already open, while the read-only
 * faults act when a file is opened.
 */
#include "FaultVfs.h"

#include <cstring>

namespace store_test {

namespace {

// Our file record, with the real file system's record right behind it.
struct File {
    // Has to stay first: SQLite knows the record as a sqlite3_file, and Of casts that same address
    // back to a File.
    sqlite3_file base;
    FaultVfs* owner;
    // `this + 1` is the address just past this record; the size given in szOsFile leaves room
    // there for the real one.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

sqlite3_file* Real(sqlite3_file* f) {
    return Of(f)->Real();
}

const sqlite3_io_methods* RealMethods(sqlite3_file* f) {
    return Real(f)->pMethods;
}

// SQLite owns the memory of both records, so there is nothing to free here.
int Close(sqlite3_file* f) {
    return RealMethods(f)->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return RealMethods(f)->xRead(Real(f), buf, n, at);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    FaultVfs& owner = *Of(f)->owner;
    // Checked before the real write, so a failing write leaves no part of its data in the file.
    if (owner.fault() == FaultVfs::Fault::DiskFull) {
        return SQLITE_FULL;
    }
    // The order matters: TakeWrite counts down, so it may run only under this fault. After
    // FailWritesAfter(2) the counter reads 2, then 1, and both writes pass; the third finds 0 and
    // fails.
    if (owner.fault() == FaultVfs::Fault::WritesRunOut && !owner.TakeWrite()) {
        return SQLITE_IOERR_WRITE;
    }
    return RealMethods(f)->xWrite(Real(f), buf, n, at);
}
// Truncating and syncing are not counted as writes and still reach the real file when writes fail.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return RealMethods(f)->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return RealMethods(f)->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return RealMethods(f)->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return RealMethods(f)->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return RealMethods(f)->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return RealMethods(f)->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return RealMethods(f)->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return RealMethods(f)->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return RealMethods(f)->xDeviceCharacteristics(Real(f));
}
// The four Shm calls serve the shared index of WAL mode; passing them on lets a store use WAL
// through this layer.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return RealMethods(f)->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealMethods(f)->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    RealMethods(f)->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return RealMethods(f)->xShmUnmap(Real(f), deleteFlag);
}
// Memory-mapped reads: a pointer given out here goes back through Unfetch to the same real file.
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return RealMethods(f)->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
    return RealMethods(f)->xUnfetch(Real(f), at, p);
}

// Version 3 with every method passed on; the unix file system's files are version 3 too.
const sqlite3_io_methods kMethods = {
    3,
    &Close,
    &Read,
    &Write,
    &Truncate,
    &Sync,
    &FileSize,
    &Lock,
    &Unlock,
    &CheckReservedLock,
    &FileControl,
    &SectorSize,
    &DeviceCharacteristics,
    &ShmMap,
    &ShmLock,
    &ShmBarrier,
    &ShmUnmap,
    &Fetch,
    &Unfetch,
};

FaultVfs* Owner(sqlite3_vfs* vfs) {
    return static_cast<FaultVfs*>(vfs->pAppData);
}

// SQLite tells the kind of file in the open flags. Temporary journals and subjournals do not count
// here.
bool IsJournal(int flags) {
    return (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL)) != 0;
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    FaultVfs* owner = Owner(vfs);
    sqlite3_vfs* real = owner->real();
    File* file = Of(f);
    // Null tells SQLite that the file is not open and must not be closed. It is set first so that
    // the early return below leaves it that way.
    file->base.pMethods = nullptr;
    file->owner = owner;
    int realFlags = flags;
    if (owner->fault() == FaultVfs::Fault::ReadOnlyFile && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
        // What the unix file system does with a write-protected file: open it for reading
        // and say so.
        realFlags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    // Only a new journal is refused; one that already exists opens as usual. Temporary files can
    // come without a name, which could not be looked up.
    if (owner->fault() == FaultVfs::Fault::ReadOnlyFolder && IsJournal(flags) && name != nullptr) {
        int exists = 0;
        real->xAccess(real, name, SQLITE_ACCESS_EXISTS, &exists);
        if (exists == 0) {
            return SQLITE_READONLY_DIRECTORY;  // the unix file system's answer for a new journal
        }
    }
    int realOut = 0;
    // The real file system fills in the second record, behind ours.
    const int rc = real->xOpen(real, name, file->Real(), realFlags, &realOut);
    // SQLite may pass null when it does not need the answer. Otherwise it learns here that the
    // database was opened for reading only.
    if (outFlags != nullptr) {
        *outFlags = realOut;
    }
    // Asks the real record and not rc: an open that failed may still set its methods, and SQLite
    // then calls Close, which has to reach the real file.
    if (file->Real()->pMethods != nullptr) {
        file->base.pMethods = &kMethods;
    }
    return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    sqlite3_vfs* real = Owner(vfs)->real();
    // The real file system gets itself as first argument, not ours, since it may look up its own
    // data there. The calls below do the same.
    return real->xDelete(real, name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    sqlite3_vfs* real = Owner(vfs)->real();
    return real->xAccess(real, name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    sqlite3_vfs* real = Owner(vfs)->real();
    return real->xFullPathname(real, name, n, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    sqlite3_vfs* real = Owner(vfs)->real();
    return real->xDlOpen(real, name);
}
void DlError(sqlite3_vfs* vfs, int n, char* out) {
    sqlite3_vfs* real = Owner(vfs)->real();
    real->xDlError(real, n, out);
}
// Returns a function pointer: the outer part of the declaration is the type of the symbol found,
// the inner part this function and its parameters.
void (*DlSym(sqlite3_vfs* vfs, void* lib, const char* sym))(void) {
    sqlite3_vfs* real = Owner(vfs)->real();
    return real->xDlSym(real, lib, sym);
}
void DlClose(sqlite3_vfs* vfs, void* lib) {
    sqlite3_vfs* real = Owner(vfs)->real();
    real->xDlClose(real, lib);
}
int Randomness(sqlite3_vfs* vfs, int n, char* out) {
    sqlite3_vfs* real = Owner(vfs)->real();
    return real->xRandomness(real, n, out);
}
int Sleep(sqlite3_vfs* vfs, int us) {
    sqlite3_vfs* real = Owner(vfs)->real();
    return real->xSleep(real, us);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    sqlite3_vfs* real = Owner(vfs)->real();
    return real->xCurrentTime(real, out);
}
int GetLastError(sqlite3_vfs* vfs, int n, char* out) {
    sqlite3_vfs* real = Owner(vfs)->real();
    return real->xGetLastError(real, n, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    sqlite3_vfs* real = Owner(vfs)->real();
    return real->xCurrentTimeInt64(real, out);
}

}  // namespace

// Looked up before ours is registered; afterwards the default would be this object and calls would
// go round in a circle.
FaultVfs::FaultVfs() : real_(sqlite3_vfs_find(nullptr)) {
    // Version 2 adds xCurrentTimeInt64. The system call methods of version 3 stay null, and SQLite
    // does not use them at this version.
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes for each file, enough for both records.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "tessel-fault";
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    vfs_.xDelete = &Delete;
    vfs_.xAccess = &Access;
    vfs_.xFullPathname = &FullPathname;
    vfs_.xDlOpen = &DlOpen;
    vfs_.xDlError = &DlError;
    vfs_.xDlSym = &DlSym;
    vfs_.xDlClose = &DlClose;
    vfs_.xRandomness = &Randomness;
    vfs_.xSleep = &Sleep;
    vfs_.xCurrentTime = &CurrentTime;
    vfs_.xGetLastError = &GetLastError;
    vfs_.xCurrentTimeInt64 = &CurrentTimeInt64;
    // The 1 makes it the default, so a store that names no file system gets this one. SQLite keeps
    // the pointer, so the object must stay where it is.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    // The real one is made the default first, as SQLite's own choice after an unregister is
    // arbitrary. Connections opened through this object must be closed by now.
    sqlite3_vfs_register(real_, 1);
    sqlite3_vfs_unregister(&vfs_);
}

}  // namespace store_test
