#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Signal.h"

namespace sfx {

// Short sounds are mono at this rate: the web download stays small and the game
// resamples them once at load.
constexpr int kSoundRate = 22050;
constexpr int kMusicRate = 44100;

// The game's sound names, one clip each.
const std::vector<std::string>& SoundNames();
// Nothing for a name that has no recipe.
std::optional<Signal> RenderSound(std::string_view name);

// The calm background loop, stereo; its end runs seamlessly into its start.
Signal RenderMusicLoop();

}  // namespace sfx
