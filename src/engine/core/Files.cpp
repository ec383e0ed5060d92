/*
 * Reads in 64 KiB chunks and appends them, so whatever the caller's vector already holds stays in
 * front.
 */
#include "engine/core/Files.h"

#include <cstdio>

namespace sn {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    // fread returns 0 at the end and on an error alike; only ferror tells them apart.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace sn
