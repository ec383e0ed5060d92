#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sn {

// Linked shader programs as the driver hands them back, kept in one file of the data folder, so a
// later start links each from its binary instead of compiling its source. The file names the
// driver that made it and carries a checksum: a file from another driver or version, or a damaged
// one, is dropped with one log line (the programs are then compiled and the file made afresh).
class ProgramCache {
  public:
    struct Binary {
        uint32_t format = 0;
        std::vector<uint8_t> bytes;
    };

    // driver: what the binaries depend on (vendor, renderer, version strings).
    ProgramCache(std::filesystem::path file, std::string driver);

    // Reads the file. A missing file is an empty cache and says nothing.
    void Load();
    // Counts the finds that found a binary (Found).
    const Binary* Find(uint64_t key);
    void Put(uint64_t key, Binary binary);
    // A binary the driver would not take.
    void Drop(uint64_t key);
    size_t Size() const { return entries_.size(); }
    int Found() const { return found_; }
    bool Changed() const { return changed_; }
    // Writes the file when something changed since it was read or written: a new file, then
    // renamed over the old, so a stop half-way leaves the old one. False (logged) when it cannot.
    bool Save();

    // A program's key: its sources and attribute names.
    static uint64_t Key(std::string_view vertex, std::string_view fragment, std::string_view attributes);
    // What the file holds, and the reverse (false, with the reason, for anything but a whole file
    // of this driver).
    std::vector<uint8_t> Encode() const;
    bool Decode(const std::vector<uint8_t>& bytes, std::string& why);

  private:
    std::filesystem::path file_;
    std::string driver_;
    std::unordered_map<uint64_t, Binary> entries_;
    bool changed_ = false;
    int found_ = 0;
};

}  // namespace sn
