/*
 * Gives the store tests a temporary folder, a capture of log lines and small helpers for whole
 * files. A test makes a TempDir first, opens stores on paths inside it and reads the log through a
 * LogCapture. Both work by scope: the folder goes and the log sink is reset when they are
 * destroyed, so stores should be declared after the folder they live in.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/store/sqlite/SqliteBackend.h"

namespace sn::test {

// A fresh folder per test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "stacknest-store-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, and path_ can be set
        // only after the call.
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form does not throw on a failed removal, which matters in a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Files whose name starts with prefix, sorted.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        // Directory iteration has no fixed order; callers take the front name as the shortest of a
        // family, which needs the sort.
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

// Collects the log lines written while it lives.
class LogCapture {
  public:
    LogCapture() {
        // The sink holds this, so the object must stay where it is and cannot be copied. The lock
        // allows lines to come from another thread.
        SetLogSink([this](LogLevel level, std::string_view line) {
            std::lock_guard lock(mutex_);
            if (level != LogLevel::Info) lines_.emplace_back(line);
        });
    }
    // Sets an empty sink instead of restoring an earlier one, so captures should follow each other
    // and not nest.
    ~LogCapture() { SetLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Warnings and errors so far.
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    size_t CountContaining(std::string_view text) const {
        std::lock_guard lock(mutex_);
        return size_t(std::count_if(lines_.begin(), lines_.end(),
                                    [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

inline std::unique_ptr<StoreBackend> OpenFile(const std::filesystem::path& path, SqliteOptions options = {}) {
    auto backend = SqliteBackend::Open(path, options);
    // A null backend is recorded as a failure but still returned, and the test goes on with it.
    EXPECT_NE(backend, nullptr) << path;
    return backend;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes can be read back on
    // return.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    std::string bytes(size_t(std::filesystem::file_size(path, ec)), '\0');
    if (ec) return {};
    std::ifstream(path, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

}  // namespace sn::test
