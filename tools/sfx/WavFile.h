#pragma once
#include <string>

#include "Signal.h"

namespace sfx {

// Writes 16-bit PCM; returns false (and says why on stderr) when the file cannot be written.
bool WriteWav(const std::string& path, const Signal& signal);

}  // namespace sfx
