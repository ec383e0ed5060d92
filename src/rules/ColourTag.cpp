/*
 * Maps colour indices to tags and to deal-text characters, and back. Table position is the index,
 * so reordering kTags or kChars would change the meaning of stored tags and deal text.
 */
#include "rules/ColourTag.h"

#include <array>

namespace sn::rules {

namespace {

constexpr std::array<std::string_view, kColourTagCount> kTags = {
    "Red", "Orange", "Yellow", "Green", "Cyan", "Blue", "Purple", "Pink", "Brown", "White", "Black", "Grey"};

// Holds 36 characters against 12 tags: index 14 is written 'E' but has no tag.
constexpr std::string_view kChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

std::string_view ColourTagName(int colour) {
    if (colour < 0 || colour >= kColourTagCount) return {};
    return kTags[static_cast<size_t>(colour)];
}

int ColourFromTag(std::string_view tag) {
    for (size_t i = 0; i < kTags.size(); ++i) {
        if (kTags[i] == tag) return static_cast<int>(i);
    }
    return -1;
}

char ColourChar(int colour) {
    if (colour < 0 || colour >= static_cast<int>(kChars.size())) return '?';
    return kChars[static_cast<size_t>(colour)];
}

int ColourFromChar(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
    // Lower case is accepted on reading only: 'b' gives 11, which ColourChar writes as 'B'.
    if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
    return -1;
}

}  // namespace sn::rules
