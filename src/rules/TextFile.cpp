/*
 * Reads a whole regular file into a string, and replaces a file with new text in one step. Reading
 * keeps to one descriptor from the check to the last byte, while writing goes through a temporary
 * neighbour and a rename. Both report trouble as a failed Status whose message starts with the
 * path.
 */
#include "rules/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include <fmt/format.h>

namespace sn::rules {

Status ReadTextFile(const std::string& path, std::string& out) {
    out.clear();
    // Opened without blocking and checked on the open descriptor, so nothing can swap the file
    // for a FIFO between the check and the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Status::Fail(fmt::format("{}: cannot be read", path));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Status::Fail(fmt::format("{}: is not a regular file", path));
    }
    char buffer[16384];
    for (;;) {
        // One read may return less than the buffer holds, so the loop goes on until 0 marks the
        // end. A call interrupted by a signal (EINTR) is simply repeated.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, size_t(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            // Drops what was already read, so a failure leaves out empty.
            out.clear();
            return Status::Fail(fmt::format("{}: cannot be read", path));
        }
    }
    ::close(fd);
    return {};
}

Status WriteTextFile(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) return Status::Fail(fmt::format("{}: cannot be written", path));
        file << text;
        // Flushing here brings out errors on text still buffered, while the old file at path is
        // untouched.
        if (!file.flush()) {
            file.close();
            std::remove(temp.c_str());
            return Status::Fail(fmt::format("{}: cannot be written", path));
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return Status::Fail(fmt::format("{}: cannot be written", path));
    }
    return {};
}

}  // namespace sn::rules
