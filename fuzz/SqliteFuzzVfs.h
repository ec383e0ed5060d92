#pragma once
#include <sqlite3.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "FuzzCheck.h"

namespace sn::fuzz {

// The platform's file system with two things a fuzz target does not need taken out: the WAL index
// lives in this process's memory instead of a mapped "-shm" file, and nothing is synced. Files,
// logs, their names and the locks on them stay real, so the store's own checks (headers, sizes,
// moving a damaged file aside) see what they would see on a phone; a power cut is what it does not
// model. Each input used to create, map, lock and delete a "-shm" file several times.
class SqliteFuzzVfs {
  public:
    // Before any SQLite connection is opened; it becomes the default file system.
    static void Install() {
        static sqlite3_vfs vfs = [] {
            sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
            Base() = base;
            sqlite3_vfs v = *base;
            v.zName = "stacknest-fuzz";
            v.szOsFile = int(sizeof(File)) + base->szOsFile;
            v.xOpen = &Open;
            return v;
        }();
        sqlite3_vfs_register(&vfs, 1);
    }

  private:
    // One database's WAL index, shared by every connection to it, and its eight locks.
    struct Shm {
        std::vector<std::unique_ptr<char[]>> regions;
        int regionSize = 0;
        int refs = 0;
        // Per lock: the number of shared holders, or -1 for an exclusive one.
        int locks[SQLITE_SHM_NLOCK] = {};
    };
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        std::string name;
        Shm* shm;
        // The locks this connection holds, one bit each.
        unsigned shared;
        unsigned exclusive;
    };

    SN_FUZZ_PLUMBING static sqlite3_vfs*& Base() {
        static sqlite3_vfs* base = nullptr;
        return base;
    }
    SN_FUZZ_PLUMBING static std::mutex& Lock() {
        static std::mutex mutex;
        return mutex;
    }
    SN_FUZZ_PLUMBING static std::map<std::string, Shm>& Indexes() {
        static std::map<std::string, Shm> indexes;
        return indexes;
    }
    SN_FUZZ_PLUMBING static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    SN_FUZZ_PLUMBING static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }

    SN_FUZZ_PLUMBING static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags,
                                     int* outFlags) {
        File* file = Of(f);
        file->base.pMethods = nullptr;
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        new (&file->name) std::string(name ? name : "");
        file->shm = nullptr;
        file->shared = file->exclusive = 0;
        const int rc = Base()->xOpen(Base(), name, file->real, flags, outFlags);
        if (file->real->pMethods) {
            file->base.pMethods = &Methods();
        } else {
            file->name.~basic_string();
        }
        return rc;
    }

    // Everything but the WAL index and syncing goes to the platform's file.
    SN_FUZZ_PLUMBING static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), p, n, at);
    }
    SN_FUZZ_PLUMBING static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xWrite(Real(f), p, n, at);
    }
    SN_FUZZ_PLUMBING static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    SN_FUZZ_PLUMBING static int Sync(sqlite3_file*, int) { return SQLITE_OK; }
    SN_FUZZ_PLUMBING static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    SN_FUZZ_PLUMBING static int FileLock(sqlite3_file* f, int level) {
        return Real(f)->pMethods->xLock(Real(f), level);
    }
    SN_FUZZ_PLUMBING static int FileUnlock(sqlite3_file* f, int level) {
        return Real(f)->pMethods->xUnlock(Real(f), level);
    }
    SN_FUZZ_PLUMBING static int CheckReservedLock(sqlite3_file* f, int* held) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), held);
    }
    SN_FUZZ_PLUMBING static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    SN_FUZZ_PLUMBING static int SectorSize(sqlite3_file* f) {
        return Real(f)->pMethods->xSectorSize(Real(f));
    }
    SN_FUZZ_PLUMBING static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    SN_FUZZ_PLUMBING static void ShmBarrier(sqlite3_file*) { __atomic_thread_fence(__ATOMIC_SEQ_CST); }
    SN_FUZZ_PLUMBING static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, p);
    }
    SN_FUZZ_PLUMBING static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
    }

    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = {
            3,
            &Close,
            &Read,
            &Write,
            &Truncate,
            &Sync,
            &FileSize,
            &FileLock,
            &FileUnlock,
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
        return methods;
    }

    SN_FUZZ_PLUMBING static int Close(sqlite3_file* f) {
        File* file = Of(f);
        if (file->shm) ShmUnmap(f, 0);
        const int rc = file->real->pMethods->xClose(file->real);
        file->name.~basic_string();
        return rc;
    }

    SN_FUZZ_PLUMBING static int ShmMap(sqlite3_file* f, int region, int size, int extend,
                                       void volatile** out) {
        File* file = Of(f);
        std::lock_guard lock(Lock());
        if (!file->shm) {
            file->shm = &Indexes()[file->name];
            ++file->shm->refs;
        }
        Shm& shm = *file->shm;
        if (shm.regionSize == 0) shm.regionSize = size;
        if (size != shm.regionSize) return SQLITE_IOERR_SHMMAP;
        if (size_t(region) >= shm.regions.size()) {
            if (!extend) {
                *out = nullptr;
                return SQLITE_OK;
            }
            while (shm.regions.size() <= size_t(region)) {
                shm.regions.emplace_back(new char[size_t(size)]);
                std::memset(shm.regions.back().get(), 0, size_t(size));
            }
        }
        *out = shm.regions[size_t(region)].get();
        return SQLITE_OK;
    }

    SN_FUZZ_PLUMBING static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        File* file = Of(f);
        std::lock_guard lock(Lock());
        if (!file->shm) return SQLITE_IOERR_SHMLOCK;
        int* locks = file->shm->locks;
        const unsigned mask = ((1u << n) - 1) << offset;
        if (flags & SQLITE_SHM_UNLOCK) {
            for (int i = offset; i < offset + n; ++i) {
                if (file->exclusive & (1u << i)) locks[i] = 0;
                if (file->shared & (1u << i)) --locks[i];
            }
            file->shared &= ~mask;
            file->exclusive &= ~mask;
            return SQLITE_OK;
        }
        if (flags & SQLITE_SHM_SHARED) {
            // SQLite takes shared locks one at a time.
            if ((file->shared | file->exclusive) & mask) return SQLITE_OK;
            if (locks[offset] < 0) return SQLITE_BUSY;
            ++locks[offset];
            file->shared |= mask;
            return SQLITE_OK;
        }
        for (int i = offset; i < offset + n; ++i) {
            if (file->exclusive & (1u << i)) continue;
            if (locks[i] != 0) return SQLITE_BUSY;
        }
        for (int i = offset; i < offset + n; ++i) locks[i] = -1;
        file->exclusive |= mask;
        return SQLITE_OK;
    }

    SN_FUZZ_PLUMBING static int ShmUnmap(sqlite3_file* f, int) {
        File* file = Of(f);
        std::lock_guard lock(Lock());
        if (!file->shm) return SQLITE_OK;
        for (int i = 0; i < SQLITE_SHM_NLOCK; ++i) {
            if (file->exclusive & (1u << i)) file->shm->locks[i] = 0;
            if (file->shared & (1u << i)) --file->shm->locks[i];
        }
        file->shared = file->exclusive = 0;
        // The last connection gone, the index goes too: the next one rebuilds it from the log, as
        // SQLite does with a "-shm" file nobody has open.
        if (--file->shm->refs == 0) Indexes().erase(file->name);
        file->shm = nullptr;
        return SQLITE_OK;
    }
};

}  // namespace sn::fuzz
