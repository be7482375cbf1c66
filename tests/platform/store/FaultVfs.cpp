/*
 * Puts a wrapper between SQLite and its default VFS, so that chosen file operations return an
 * error code without reaching the disk. The constructor fills the two static tables and registers
 * them; SQLite then calls Open for each file, which hooks g_methods onto it, and later reads,
 * writes and syncs arrive at the functions here. Those are plain C callbacks, so they find the
 * switches and counters through g_active.
 */
#include "platform/store/FaultVfs.h"

#include <sqlite3.h>

#include <stdexcept>

namespace engine {
namespace {

// Null outside a FaultVfs's lifetime; the callbacks then forward without failing anything.
FaultVfs* g_active = nullptr;
sqlite3_vfs g_vfs{};
sqlite3_io_methods g_methods{};

// The wrapper's file: the default VFS's own file follows it in the same allocation.
struct FaultFile {
  // Must stay first: SQLite holds a pointer to this member, and Real casts it back to the whole
  // FaultFile.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<FaultFile*>(f)->real;
}

// Counts only calls it makes fail, so a test can tell that its fault was really hit.
bool Fails(FaultVfs::Op op) {
  if (!g_active || !g_active->Failing(op)) return false;
  g_active->CountFailure(op);
  return true;
}

int Close(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 offset) {
  if (Fails(FaultVfs::Op::Read)) return SQLITE_IOERR_READ;
  return Real(f)->pMethods->xRead(Real(f), buf, n, offset);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 offset) {
  if (Fails(FaultVfs::Op::Write)) return SQLITE_IOERR_WRITE;
  return Real(f)->pMethods->xWrite(Real(f), buf, n, offset);
}
// Shares the Write switch and counter, since truncating also changes the file.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (Fails(FaultVfs::Op::Write)) return SQLITE_IOERR_TRUNCATE;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (Fails(FaultVfs::Op::Sync)) return SQLITE_IOERR_FSYNC;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// Memory-mapped pages would bypass Read: while reads fail, hand out none.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int n, void** out) {
  // A null page with SQLITE_OK makes SQLite fall back to xRead, where the failure is returned and
  // counted. Asking Failing directly keeps this call out of the count.
  if (g_active && g_active->Failing(FaultVfs::Op::Read)) {
    *out = nullptr;
    return SQLITE_OK;
  }
  return Real(f)->pMethods->xFetch(Real(f), offset, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapper = reinterpret_cast<FaultFile*>(file);
  // SQLite calls xClose after a failed open if pMethods is set, so it stays null until there is a
  // real file to close.
  wrapper->base.pMethods = nullptr;
  if (Fails(FaultVfs::Op::Open)) return SQLITE_CANTOPEN;
  auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
  // The default VFS's file starts right after the wrapper, in the extra room that szOsFile asks
  // for.
  wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
  int rc = real->xOpen(real, name, wrapper->real, flags, outFlags);
  // Tests pMethods and not rc: an open that failed may still have set it, and then needs its
  // xClose forwarded.
  if (wrapper->real->pMethods) wrapper->base.pMethods = &g_methods;
  return rc;
}

// SQLite's busy handler sleeps here between its tries of a lock that is held elsewhere.
int Sleep(sqlite3_vfs* vfs, int microseconds) {
  // Runs before the real sleep, so a lock the callback releases is free at the next try.
  if (g_active) g_active->BusyWait();
  auto* real = static_cast<sqlite3_vfs*>(vfs->pAppData);
  return real->xSleep(real, microseconds);
}

}  // namespace

FaultVfs::FaultVfs() : real_(sqlite3_vfs_find(nullptr)) {
  if (g_active || !real_) throw std::logic_error("one FaultVfs at a time, over a default VFS");
  g_methods = {};
  // Version 3 tells SQLite that the shared-memory methods (from 2) and xFetch and xUnfetch (from
  // 3) are present.
  g_methods.iVersion = 3;
  g_methods.xClose = Close;
  g_methods.xRead = Read;
  g_methods.xWrite = Write;
  g_methods.xTruncate = Truncate;
  g_methods.xSync = Sync;
  g_methods.xFileSize = FileSize;
  g_methods.xLock = Lock;
  g_methods.xUnlock = Unlock;
  g_methods.xCheckReservedLock = CheckReservedLock;
  g_methods.xFileControl = FileControl;
  g_methods.xSectorSize = SectorSize;
  g_methods.xDeviceCharacteristics = DeviceCharacteristics;
  g_methods.xShmMap = ShmMap;
  g_methods.xShmLock = ShmLock;
  g_methods.xShmBarrier = ShmBarrier;
  g_methods.xShmUnmap = ShmUnmap;
  g_methods.xFetch = Fetch;
  g_methods.xUnfetch = Unfetch;

  g_vfs = *real_;  // every other call goes straight to the default VFS
  g_vfs.zName = "busgame-fault";
  g_vfs.pNext = nullptr;
  // Open and Sleep are handed g_vfs and get the default VFS back from here.
  g_vfs.pAppData = real_;
  // SQLite allocates this many bytes per file: with a 16-byte FaultFile and a 120-byte default
  // file, 136.
  g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + real_->szOsFile;
  g_vfs.xOpen = Open;
  g_vfs.xSleep = Sleep;
  g_active = this;
  sqlite3_vfs_register(&g_vfs, 1);
}

FaultVfs::~FaultVfs() {
  sqlite3_vfs_unregister(&g_vfs);
  // Registering again with 1 makes it the default, whichever VFS took over at the unregister.
  sqlite3_vfs_register(real_, 1);
  g_active = nullptr;
}

void FaultVfs::Fail(Op op, bool on) {
  // Leaves the counter alone, so Failures still holds after the fault is lifted.
  failing_[Index(op)] = on;
}

void FaultVfs::FailAll(bool on) {
  failing_.fill(on);
}

int FaultVfs::Failures(Op op) const {
  return failures_[Index(op)];
}

}  // namespace engine
