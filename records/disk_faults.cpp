/*
 * Puts a layer between SQLite and the system's file access that can make chosen reads, writes and
 * syncs fail on demand, and keeps the hook that disk faults are reported to. vfs_name registers
 * the layer on first use and returns the name a database must be opened with to pass through it.
 * x_open then pairs each file with the system's own, and the other file methods forward to that
 * one. The layer itself never calls the hook: a fault travels up as an SQLite result code, and
 * report_disk_fault is called separately.
 */
#include "records/disk_faults.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "records/fault_injection.h"

namespace records {

namespace {

DiskFaultHook fault_hook;

// The current plan and its progress, shared by all files opened through the layer; seen counts
// only calls of the planned kind.
struct Injection {
    bool armed = false;
    testing::FaultPlan plan;
    int seen = 0;
    int injected = 0;
} injection;

std::mutex injection_lock;  // a companion may read one file in a thread of its own

// Whether this call of kind `on` is to fail.
bool inject(testing::FaultOn on) {
    if (!injection.armed) return false;
    std::lock_guard<std::mutex> hold(injection_lock);
    if (injection.plan.on != on) return false;
    // With after = 2 and count = 3, calls 0 and 1 pass, calls 2, 3 and 4 fail, and from call 5 on
    // they pass again although the plan stays armed.
    int n = injection.seen++;
    if (n < injection.plan.after) return false;
    if (n >= injection.plan.after + injection.plan.count) return false;
    ++injection.injected;
    return true;
}

sqlite3_vfs* real_vfs = nullptr;
sqlite3_vfs layer_vfs;

// SQLite knows only the sqlite3_file at the start and hands back a pointer to it, so base must
// stay the first member for the casts to hold.
struct LayerFile {
    sqlite3_file base;
    sqlite3_file* real;  // the system's file, allocated right behind this struct
};

sqlite3_file* real_of(sqlite3_file* f) { return reinterpret_cast<LayerFile*>(f)->real; }

// Only the system's file is closed; the memory of both belongs to SQLite and is not freed here.
int x_close(sqlite3_file* f) { return real_of(f)->pMethods->xClose(real_of(f)); }

int x_read(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) {
    if (inject(testing::FaultOn::Read)) {
        // SQLite asks for the cause of an I/O error through x_get_last_error, so errno is set as a
        // real fault would leave it.
        errno = EIO;
        return SQLITE_IOERR_READ;
    }
    return real_of(f)->pMethods->xRead(real_of(f), buf, amt, off);
}

int x_write(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
    if (inject(testing::FaultOn::Write)) {
        // A full disk has a result code of its own, which Connection::code_of turns into
        // disk_full; in both cases nothing reaches the system's file.
        if (injection.plan.disk_full) {
            errno = ENOSPC;
            return SQLITE_FULL;
        }
        errno = EIO;
        return SQLITE_IOERR_WRITE;
    }
    return real_of(f)->pMethods->xWrite(real_of(f), buf, amt, off);
}

int x_truncate(sqlite3_file* f, sqlite3_int64 size) { return real_of(f)->pMethods->xTruncate(real_of(f), size); }

int x_sync(sqlite3_file* f, int flags) {
    // Writes made before the failed sync are already in the system's file; only their durability
    // is denied.
    if (inject(testing::FaultOn::Sync)) {
        errno = EIO;
        return SQLITE_IOERR_FSYNC;
    }
    return real_of(f)->pMethods->xSync(real_of(f), flags);
}

int x_file_size(sqlite3_file* f, sqlite3_int64* size) { return real_of(f)->pMethods->xFileSize(real_of(f), size); }
int x_lock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xLock(real_of(f), level); }
int x_unlock(sqlite3_file* f, int level) { return real_of(f)->pMethods->xUnlock(real_of(f), level); }
int x_check_reserved_lock(sqlite3_file* f, int* out) {
    return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out);
}
int x_file_control(sqlite3_file* f, int op, void* arg) {
    return real_of(f)->pMethods->xFileControl(real_of(f), op, arg);
}
int x_sector_size(sqlite3_file* f) { return real_of(f)->pMethods->xSectorSize(real_of(f)); }
int x_device_characteristics(sqlite3_file* f) { return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f)); }
// The shared-memory calls carry the index of the write-ahead log; without them SQLite could not
// share a WAL database between connections.
int x_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real_of(f)->pMethods->xShmMap(real_of(f), page, size, extend, out);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real_of(f)->pMethods->xShmLock(real_of(f), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* f) { real_of(f)->pMethods->xShmBarrier(real_of(f)); }
int x_shm_unmap(sqlite3_file* f, int del) { return real_of(f)->pMethods->xShmUnmap(real_of(f), del); }
int x_fetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** out) {
    *out = nullptr;  // no memory mapping: every read goes through x_read
    (void)f;
    (void)off;
    (void)amt;
    // OK with a null pointer tells SQLite that no mapping is available, and it falls back to
    // xRead, where faults can be injected.
    return SQLITE_OK;
}
int x_unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    (void)f;
    (void)off;
    (void)p;
    return SQLITE_OK;
}

// clang-format off
const sqlite3_io_methods layer_methods = {
    3, x_close, x_read, x_write, x_truncate, x_sync, x_file_size, x_lock, x_unlock,
    x_check_reserved_lock, x_file_control, x_sector_size, x_device_characteristics,
    x_shm_map, x_shm_lock, x_shm_barrier, x_shm_unmap, x_fetch, x_unfetch,
};
// clang-format on

int x_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
    auto* lf = reinterpret_cast<LayerFile*>(f);
    // The room behind the struct exists because register_layer adds the system's file size to
    // szOsFile, the amount SQLite allocates for each file.
    lf->real = reinterpret_cast<sqlite3_file*>(lf + 1);
    // The name is passed on as the same pointer, not as a copy, because SQLite keeps a database's
    // URI parameters behind it in the same buffer.
    int rc = real_vfs->xOpen(real_vfs, name, lf->real, flags, out_flags);
    // On failure the system's file needs no close, and neither does ours.
    lf->base.pMethods = rc == SQLITE_OK && lf->real->pMethods ? &layer_methods : nullptr;
    return rc;
}

// This and the calls below hand on real_vfs in place of the layer's own pointer, since the
// system's functions may look up their private data in the VFS they are given.
int x_delete(sqlite3_vfs*, const char* name, int sync_dir) { return real_vfs->xDelete(real_vfs, name, sync_dir); }
int x_access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real_vfs->xAccess(real_vfs, name, flags, out);
}
int x_full_pathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return real_vfs->xFullPathname(real_vfs, name, n, out);
}
void* x_dl_open(sqlite3_vfs*, const char* name) { return real_vfs->xDlOpen(real_vfs, name); }
void x_dl_error(sqlite3_vfs*, int n, char* msg) { real_vfs->xDlError(real_vfs, n, msg); }
void (*x_dl_sym(sqlite3_vfs*, void* h, const char* sym))(void) { return real_vfs->xDlSym(real_vfs, h, sym); }
void x_dl_close(sqlite3_vfs*, void* h) { real_vfs->xDlClose(real_vfs, h); }
int x_randomness(sqlite3_vfs*, int n, char* out) { return real_vfs->xRandomness(real_vfs, n, out); }
int x_sleep(sqlite3_vfs*, int us) { return real_vfs->xSleep(real_vfs, us); }
int x_current_time(sqlite3_vfs*, double* out) { return real_vfs->xCurrentTime(real_vfs, out); }
int x_get_last_error(sqlite3_vfs*, int n, char* out) { return real_vfs->xGetLastError(real_vfs, n, out); }
int x_current_time_int64(sqlite3_vfs*, sqlite3_int64* out) { return real_vfs->xCurrentTimeInt64(real_vfs, out); }

void register_layer() {
    sqlite3_initialize();
    real_vfs = sqlite3_vfs_find(nullptr);
    layer_vfs = sqlite3_vfs{};
    // Version 2 ends with xCurrentTimeInt64; the system-call functions of version 3 are not
    // offered, so their fields stay null.
    layer_vfs.iVersion = 2;
    layer_vfs.szOsFile = static_cast<int>(sizeof(LayerFile)) + real_vfs->szOsFile;
    layer_vfs.mxPathname = real_vfs->mxPathname;
    layer_vfs.zName = "carledger";
    layer_vfs.xOpen = x_open;
    layer_vfs.xDelete = x_delete;
    layer_vfs.xAccess = x_access;
    layer_vfs.xFullPathname = x_full_pathname;
    layer_vfs.xDlOpen = x_dl_open;
    layer_vfs.xDlError = x_dl_error;
    layer_vfs.xDlSym = x_dl_sym;
    layer_vfs.xDlClose = x_dl_close;
    layer_vfs.xRandomness = x_randomness;
    layer_vfs.xSleep = x_sleep;
    layer_vfs.xCurrentTime = x_current_time;
    layer_vfs.xGetLastError = x_get_last_error;
    layer_vfs.xCurrentTimeInt64 = x_current_time_int64;
    // The 0 keeps the system's VFS the default, so a database opened without the layer's name
    // bypasses it. SQLite keeps the pointer, which is why layer_vfs is static.
    sqlite3_vfs_register(&layer_vfs, 0);
}

}  // namespace

const char* vfs_name() {
    static std::once_flag once;
    // Threads that arrive together wait until the one registration is complete, so the name is
    // never returned before SQLite knows it.
    std::call_once(once, register_layer);
    return layer_vfs.zName;
}

void set_disk_fault_hook(DiskFaultHook hook) { fault_hook = std::move(hook); }

FaultAnswer report_disk_fault(const DiskFault& fault) {
    // With no hook set there is nobody to ask, and the answer is Fail.
    if (!fault_hook) return FaultAnswer::Fail;
    return fault_hook(fault);
}

namespace testing {

void arm_disk_fault(const FaultPlan& plan) {
    injection.armed = true;
    injection.plan = plan;
    // Counting restarts here, so the plan's after is measured from this call and not from the
    // start of the program.
    injection.seen = 0;
    injection.injected = 0;
}

// The counters are left alone, so disk_faults_injected still answers for the last plan until
// another is armed.
void disarm_disk_fault() { injection.armed = false; }

int disk_faults_injected() { return injection.injected; }

}  // namespace testing

}  // namespace records
