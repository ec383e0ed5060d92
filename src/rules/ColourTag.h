#pragma once
#include <string_view>

namespace sn::rules {

// The game's colour tags; a deal's colour index i is tag i, and the solver's
// character for it is ColourChar(i).
inline constexpr int kColourTagCount = 12;

// The tag of colour index `colour`, or an empty view when it has none.
std::string_view ColourTagName(int colour);
// The colour index of a tag, or -1 for a tag the game does not know.
int ColourFromTag(std::string_view tag);

// Deal text spells colours 0-9 then A-Z.
char ColourChar(int colour);
// The colour of a deal-text character, or -1.
int ColourFromChar(char c);

}  // namespace sn::rules
