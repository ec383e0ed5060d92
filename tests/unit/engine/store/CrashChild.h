#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace sn::test {

// A child process that reports its progress down a pipe and is killed with SIGKILL at a moment the
// test picks, while the test keeps reading what it reports. The crash tests of the stores and of the
// real game share it.
class CrashChild {
  public:
    using Clock = std::chrono::steady_clock;

    // Forks; the child runs body with the pipe's writing end and then exits.
    explicit CrashChild(const std::function<void(int reportFd)>& body) {
        int fds[2];
        if (pipe(fds) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            body(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        fd_ = fds[0];
        if (pid_ < 0) ADD_FAILURE() << "fork failed";
    }
    ~CrashChild() {
        if (pid_ > 0 && !reaped_) Kill();
        if (fd_ >= 0) close(fd_);
    }
    CrashChild(const CrashChild&) = delete;
    CrashChild& operator=(const CrashChild&) = delete;

    // Waits up to timeoutMs for what the child reports and appends it to Output(); false when nothing
    // came (or the child has closed its end).
    bool Read(int timeoutMs) {
        if (fd_ < 0 || ended_) return false;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char chunk[4096];
        const ssize_t n = read(fd_, chunk, sizeof chunk);
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        output_.append(chunk, size_t(n));
        return true;
    }
    // Reads until the deadline (or until the child has closed its end).
    void ReadUntil(Clock::time_point deadline) {
        for (auto now = Clock::now(); now < deadline && !ended_; now = Clock::now())
            Read(int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1);
    }
    // Reads until ready(Output()) holds, the child ends or the deadline passes; whether it held.
    template <class Ready>
    bool ReadUntil(Clock::time_point deadline, Ready ready) {
        while (!ready(output_)) {
            const auto now = Clock::now();
            if (ended_ || now >= deadline) return false;
            Read(int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1);
        }
        return true;
    }
    // SIGKILL, then waits for the child and reads what it had reported. True when the kill ended it
    // (it had not stopped by itself); status() holds the wait status.
    bool Kill() {
        if (pid_ <= 0 || reaped_) return false;
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        reaped_ = true;
        while (Read(0)) {
        }
        return WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    }

    // Sends signal and waits up to timeout for the child to end by itself; false when it did not
    // (it is then killed). Status() holds the wait status.
    bool SignalAndWait(int signal, std::chrono::milliseconds timeout) {
        if (pid_ <= 0 || reaped_) return false;
        kill(pid_, signal);
        for (const auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
            if (waitpid(pid_, &status_, WNOHANG) == pid_) {
                reaped_ = true;
                while (Read(0)) {
                }
                return true;
            }
            Read(10);
        }
        Kill();
        return false;
    }

    // What the child reported and the test has not taken yet.
    std::string& Output() { return output_; }
    bool Ended() const { return ended_; }
    int Status() const { return status_; }

  private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string output_;
    bool ended_ = false;
    bool reaped_ = false;
    int status_ = 0;
};

// What PRAGMA integrity_check says of the file at path ("ok" when whole), or why it could not ask.
inline std::string IntegrityCheck(const std::filesystem::path& path, int openFlags = SQLITE_OPEN_READWRITE) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, openFlags, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        result = "cannot run";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

inline std::uintmax_t SizeOr0(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// The number of kills a run makes: the environment variable's, when set to a positive number
// (bench/crash.sh sets them), else the short round ctest runs.
inline int KillsWanted(const char* variable, int shortRound) {
    const char* text = std::getenv(variable);
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : shortRound;
}

}  // namespace sn::test
