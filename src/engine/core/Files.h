#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sn {

// The whole file as bytes; false when it cannot be opened or read (bytes then hold what was read).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace sn
