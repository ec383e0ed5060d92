/*
 * Keeps program binaries in a map by key and stores them in one checksummed file. Load reads the
 * file through Decode; Find, Put and Drop work on the map alone; Save writes it back through
 * Encode. The changed_ flag links them: Put, Drop and a rejected file set it, and Save does
 * nothing without it. Encode and Decode must agree on field order and widths.
 */
#include "engine/render/ProgramCache.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace sn {

namespace {

constexpr char kMagic[4] = {'S', 'N', 'P', 'B'};
// Needs a new value whenever the layout written by Encode changes, since Decode refuses any other.
constexpr uint32_t kVersion = 1;
// Bounds a damaged count or length cannot make us allocate past.
constexpr uint32_t kMaxEntries = 4096;
// 16 MiB for each binary. Put applies the same limits as Decode, so what it accepts can be read
// back.
constexpr uint32_t kMaxBinary = 16u << 20;

// Passing an earlier result as h continues that hash over more data, which Key uses to chain its
// parts.
uint64_t Fnv1a(const uint8_t* data, size_t size, uint64_t h = 1469598103934665603ull) {
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

template <typename T>
void Append(std::vector<uint8_t>& out, T v) {
    // Copies the value's bytes in the machine's own order; Reader does the same in reverse,
    // without needing alignment.
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &v, sizeof(T));
}

// Reads forward through the file; every read checks there is enough left.
struct Reader {
    const std::vector<uint8_t>& bytes;
    // Must never exceed bytes.size(), or the unsigned subtraction in the checks would wrap. Reads
    // advance it only after their check.
    size_t at = 0;
    template <typename T>
    bool Read(T& v) {
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(&v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    // Gives a pointer into bytes without copying, valid only while that vector is unchanged.
    bool Read(size_t n, const uint8_t*& p) {
        if (bytes.size() - at < n) return false;
        p = bytes.data() + at;
        at += n;
        return true;
    }
};

}  // namespace

ProgramCache::ProgramCache(std::filesystem::path file, std::string driver)
    : file_(std::move(file)), driver_(std::move(driver)) {}

uint64_t ProgramCache::Key(std::string_view vertex, std::string_view fragment, std::string_view attributes) {
    uint64_t h = 1469598103934665603ull;
    for (std::string_view part : {vertex, fragment, attributes}) {
        h = Fnv1a(reinterpret_cast<const uint8_t*>(part.data()), part.size(), h);
        // A zero byte after each part marks where it ends, so "ab" + "c" and "a" + "bc" are hashed
        // as different input.
        const uint8_t separator = 0;
        h = Fnv1a(&separator, 1, h);
    }
    return h;
}

// The pointer stays the map's own: dropping the key, loading or decoding makes it invalid.
const ProgramCache::Binary* ProgramCache::Find(uint64_t key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    ++found_;
    return &it->second;
}

void ProgramCache::Put(uint64_t key, Binary binary) {
    // Refused binaries are ignored silently. Once the map is full, even a key already in it is not
    // replaced.
    if (binary.bytes.empty() || binary.bytes.size() > kMaxBinary || entries_.size() >= kMaxEntries) return;
    entries_[key] = std::move(binary);
    changed_ = true;
}

void ProgramCache::Drop(uint64_t key) {
    if (entries_.erase(key)) changed_ = true;
}

std::vector<uint8_t> ProgramCache::Encode() const {
    std::vector<uint8_t> out(kMagic, kMagic + sizeof(kMagic));
    Append(out, kVersion);
    Append(out, uint32_t(driver_.size()));
    out.insert(out.end(), driver_.begin(), driver_.end());
    Append(out, uint32_t(entries_.size()));
    for (const auto& [key, b] : entries_) {
        Append(out, key);
        Append(out, b.format);
        Append(out, uint32_t(b.bytes.size()));
        out.insert(out.end(), b.bytes.begin(), b.bytes.end());
    }
    // The hash is computed before Append grows the vector, so it covers everything but itself.
    // With no entries and a three-letter driver the file is 4 + 4 + 4 + 3 + 4 + 8 = 27 bytes.
    Append(out, Fnv1a(out.data(), out.size()));
    return out;
}

// Every failure leaves the cache empty, never partly filled. changed_ is left to the caller.
bool ProgramCache::Decode(const std::vector<uint8_t>& bytes, std::string& why) {
    entries_.clear();
    // The least size, 12 bytes, also keeps the subtractions for the checksum below from wrapping.
    if (bytes.size() < sizeof(kMagic) + sizeof(uint64_t) ||
        std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        why = "not a program cache";
        return false;
    }
    uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + bytes.size() - sizeof(sum), sizeof(sum));
    if (sum != Fnv1a(bytes.data(), bytes.size() - sizeof(sum))) {
        why = "its checksum does not match (damaged)";
        return false;
    }
    Reader r{bytes, sizeof(kMagic)};
    uint32_t version = 0, driverSize = 0, count = 0;
    const uint8_t* driver = nullptr;
    if (!r.Read(version) || version != kVersion) {
        why = "it is of another version";
        return false;
    }
    if (!r.Read(driverSize) || !r.Read(driverSize, driver)) {
        why = "it is cut short";
        return false;
    }
    if (std::string_view(reinterpret_cast<const char*>(driver), driverSize) != driver_) {
        why = "another driver made it";
        return false;
    }
    if (!r.Read(count) || count > kMaxEntries) {
        why = "it is cut short";
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        Binary b;
        uint32_t size = 0;
        const uint8_t* data = nullptr;
        // The size is checked against the limit and the remaining bytes before assign allocates
        // for it.
        if (!r.Read(key) || !r.Read(b.format) || !r.Read(size) || size > kMaxBinary || !r.Read(size, data)) {
            entries_.clear();
            why = "it is cut short";
            return false;
        }
        b.bytes.assign(data, data + size);
        entries_[key] = std::move(b);
    }
    // The entries must end exactly where the checksum starts; this also catches an entry that ran
    // into it, as Reader does not set those last bytes apart.
    if (r.at + sizeof(sum) != bytes.size()) {
        entries_.clear();
        why = "it has bytes past its end";
        return false;
    }
    return true;
}

void ProgramCache::Load() {
    entries_.clear();
    changed_ = false;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::vector<uint8_t> bytes;
    // Stands if the read fails; Decode puts its own reason here when it refuses the bytes.
    std::string why = "it cannot be read";
    if (ReadWholeFile(file_.string(), bytes) && Decode(bytes, why)) return;
    LogInfoF("the shader program cache {} is dropped ({}); the shaders are compiled from source",
             file_.string(), why);
    // The next save replaces it.
    changed_ = true;
}

bool ProgramCache::Save() {
    if (!changed_) return true;
    const std::vector<uint8_t> bytes = Encode();
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Named for this process: a second copy of the game on the same folder writes its own.
    const std::filesystem::path temp = file_.string() + ".new-" + std::to_string(::getpid());
    bool ok = false;
    if (std::FILE* f = std::fopen(temp.string().c_str(), "wb")) {
        ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // fclose flushes what is still buffered and can fail on a full disk, so its result counts
        // too. It comes first in the condition so that the file is closed even after a short
        // write.
        ok = std::fclose(f) == 0 && ok;
    }
    // The temporary file is in the same folder, so the rename stays on one file system and
    // replaces the old file in one step.
    if (ok) std::filesystem::rename(temp, file_, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        LogWarnF("the shader program cache {} could not be written; the next start compiles again",
                 file_.string());
        changed_ = false;  // one line, not one a save
        return false;
    }
    changed_ = false;
    return true;
}

}  // namespace sn
