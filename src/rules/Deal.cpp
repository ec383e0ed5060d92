/*
 * Turns deal text into a Deal and back, and checks that a Deal obeys the board rules. Parsing
 * checks only syntax and the capacity range, so a board read from text still has to pass CheckDeal
 * before its piece counts, floor sizes and total slots can be relied on. Colours travel as plain
 * indices, spelt and read through the ColourTag functions.
 */
#include "rules/Deal.h"

#include <array>
#include <charconv>

#include <fmt/format.h>

#include "rules/Board.h"
#include "rules/ColourTag.h"

namespace sn::rules {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

Status ParseDealText(std::string_view text, Deal& out) {
    out = Deal{};
    bool haveCapacity = false;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank and '#' lines are skipped, so messages give the line's place in the
        // whole text.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        if (!haveCapacity) {
            if (line.size() < 3 || (line[0] != 'H' && line[0] != 'h') || line[1] != '=') {
                return Status::Fail(fmt::format("line {}: expected \"H=<capacity>\" first", lineNumber));
            }
            std::string_view digits = line.substr(2);
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out.capacity);
            // The number must use up the rest of the line: "H=4x" stops at the 'x' and is refused.
            if (ec != std::errc() || ptr != digits.data() + digits.size() || out.capacity < 1 ||
                out.capacity > kMaxCapacity) {
                return Status::Fail(
                    fmt::format("line {}: capacity must be a number from 1 to {}", lineNumber, kMaxCapacity));
            }
            haveCapacity = true;
            continue;
        }
        std::vector<int> floor;
        // Only a line that is exactly "-" means an empty floor; in "0-1" the '-' reaches
        // ColourFromChar and fails.
        if (line != "-") {
            for (char c : line) {
                int colour = ColourFromChar(c);
                if (colour < 0) {
                    return Status::Fail(
                        fmt::format("line {}: '{}' is not a colour (0-9, A-Z, or - alone)", lineNumber, c));
                }
                floor.push_back(colour);
            }
        }
        out.floors.push_back(std::move(floor));
    }
    if (!haveCapacity) return Status::Fail("no \"H=<capacity>\" line");
    if (out.floors.empty()) return Status::Fail("no floors");
    return {};
}

std::string FormatDealText(const Deal& deal) {
    std::string text = fmt::format("H={}\n", deal.capacity);
    for (const auto& floor : deal.floors) {
        // An empty floor needs a mark, because the parser would skip a blank line and lose the
        // floor.
        if (floor.empty()) text += '-';
        for (int colour : floor) text += ColourChar(colour);
        text += '\n';
    }
    return text;
}

Status CheckDeal(const Deal& deal) {
    if (deal.capacity < 1 || deal.capacity > kMaxCapacity) {
        return Status::Fail(fmt::format("capacity {} is outside 1..{}", deal.capacity, kMaxCapacity));
    }
    if (deal.floors.empty()) return Status::Fail("no floors");
    if (deal.floors.size() > static_cast<size_t>(kMaxFloors)) {
        return Status::Fail(fmt::format("{} floors, more than {}", deal.floors.size(), kMaxFloors));
    }
    // Both factors may be in range while the product is not: 18 floors of 7 make 126 slots and
    // fit, 19 make 133 and do not.
    if (deal.floors.size() * static_cast<size_t>(deal.capacity) > static_cast<size_t>(kMaxSlots)) {
        return Status::Fail(fmt::format("{} floors of {} make {} slots, more than {}", deal.floors.size(),
                                        deal.capacity,
                                        deal.floors.size() * static_cast<size_t>(deal.capacity), kMaxSlots));
    }
    std::array<int, kMaxColours> counts{};
    for (size_t f = 0; f < deal.floors.size(); ++f) {
        const auto& floor = deal.floors[f];
        if (floor.size() > static_cast<size_t>(deal.capacity)) {
            return Status::Fail(fmt::format("floor {} holds {} pieces, over the capacity {}", f + 1,
                                            floor.size(), deal.capacity));
        }
        for (int colour : floor) {
            // Has to come before the count below, which uses the colour as an array index.
            if (colour < 0 || colour >= kMaxColours) {
                return Status::Fail(fmt::format("floor {}: colour {} is outside 0..{}", f + 1,
                                                ColourChar(colour), ColourChar(kMaxColours - 1)));
            }
            ++counts[static_cast<size_t>(colour)];
        }
        if (Merges(static_cast<int>(floor.size()), deal.capacity,
                   [&](int i) { return floor[static_cast<size_t>(i)]; })) {
            return Status::Fail(fmt::format("floor {} starts full of one colour (already merged)", f + 1));
        }
    }
    // Unused colours are skipped in the loop, so a board of nothing but empty floors would
    // otherwise pass.
    bool any = false;
    for (int colour = 0; colour < kMaxColours; ++colour) {
        int n = counts[static_cast<size_t>(colour)];
        if (n == 0) continue;
        any = true;
        // A multiple is refused as well: with capacity 4, eight pieces of one colour would merge
        // twice.
        if (n != deal.capacity) {
            return Status::Fail(fmt::format("colour {} has {} pieces; every colour needs exactly {}",
                                            ColourChar(colour), n, deal.capacity));
        }
    }
    if (!any) return Status::Fail("no pieces");
    return {};
}

// Works on a deal that has not been checked: an index outside 0..63 is left out of the count
// instead of reaching the array. Parsed deals stay below 36, so all their colours are counted.
int ColourCount(const Deal& deal) {
    std::array<bool, 64> seen{};
    int n = 0;
    for (const auto& floor : deal.floors) {
        for (int colour : floor) {
            if (colour >= 0 && colour < 64 && !seen[static_cast<size_t>(colour)]) {
                seen[static_cast<size_t>(colour)] = true;
                ++n;
            }
        }
    }
    return n;
}

}  // namespace sn::rules
