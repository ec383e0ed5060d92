#pragma once
#include <string>

#include "rules/Status.h"

namespace sn::rules {

// The whole of a regular file. Anything else (a folder, a FIFO, a device) is refused without
// waiting on it: a FIFO named like a level file would otherwise hang the reader.
Status ReadTextFile(const std::string& path, std::string& out);

// Written beside and renamed over, so a failed run never leaves half a file.
Status WriteTextFile(const std::string& path, const std::string& text);

}  // namespace sn::rules
