/*
 * Turns a comma-separated list of KEY=VALUE items into knob settings, working from left to right.
 * Each value is checked before it is stored, and the first bad item stops the parse with a message
 * in error. Items before it stay applied, and a repeated key keeps its last value.
 */
#include "engine/adsdk/AdKnobs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace sn {
namespace {

// Accepts only text that is wholly a finite number of zero or more, and writes out only then.
// "0.5" passes; "0.5s" fails because strtod stops at the s, and "-1" and "inf" fail the range
// checks.
bool ParseSeconds(std::string_view v, double& out) {
    // strtod needs a terminated string, which a string_view does not promise.
    const std::string s(v);
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(d) || d < 0.0) return false;
    out = d;
    return true;
}

}  // namespace

// Written by hand: a new key has to be added here, to the chain in ParseAdKnobs and to its
// unknown-key message.
const char* AdKnobsHelp() {
    return "fill=0..1 (share of loads that fill, 1), latency=S (seconds a load takes, 0.5),\n"
           "offline=1, fail=N (the first N rewarded loads fail),\n"
           "reward=before-close|after-close|twice|never, close=twice, thread=main|worker,\n"
           "watch=end|skip (the viewer in headless runs), countdown=S (seconds before close, 5)";
}

bool ParseAdKnobs(std::string_view text, AdKnobs& k, std::string& error) {
    size_t start = 0;
    // With <=, the empty item after a trailing comma is still read and rejected, as is an empty
    // text. The last item sets start to size + 1, which ends the loop: "fill=1,fail=2" goes 0, 7,
    // 14.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string_view item =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        start = comma == std::string_view::npos ? text.size() + 1 : comma + 1;
        // Splits at the first equals sign, so a later one stays in the value.
        const size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
        auto bad = [&] {
            error = fmt::format("--ads: {}={} is not a value {} takes", key, value, key);
            return false;
        };
        if (eq == std::string_view::npos) {
            error = fmt::format("--ads: \"{}\" is not KEY=VALUE", item);
            return false;
        }
        if (key == "fill") {
            double f = 0;
            // The seconds parser serves for the share as well; only the upper bound is added, so 1
            // passes and 1.5 fails.
            if (!ParseSeconds(value, f) || f > 1.0) return bad();
            k.fill = f;
        } else if (key == "latency") {
            if (!ParseSeconds(value, k.latency)) return bad();
        } else if (key == "countdown") {
            if (!ParseSeconds(value, k.countdown)) return bad();
        } else if (key == "offline") {
            if (value != "1" && value != "0") return bad();
            k.offline = value == "1";
        } else if (key == "fail") {
            int n = 0;
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // from_chars stops quietly at a character it can't use, so "3x" is caught by ptr
            // falling short of the end. A number too big for int sets ec, and "-1" parses but
            // fails the last test.
            if (value.empty() || ec != std::errc() || ptr != value.data() + value.size() || n < 0)
                return bad();
            k.fail = n;
        } else if (key == "reward") {
            if (value == "before-close")
                k.reward = AdKnobs::RewardTiming::BeforeClose;
            else if (value == "after-close")
                k.reward = AdKnobs::RewardTiming::AfterClose;
            else if (value == "twice")
                k.reward = AdKnobs::RewardTiming::Twice;
            else if (value == "never")
                k.reward = AdKnobs::RewardTiming::Never;
            else
                return bad();
        } else if (key == "close") {
            if (value != "twice" && value != "once") return bad();
            k.closeTwice = value == "twice";
        } else if (key == "thread") {
            if (value == "main")
                k.thread = AdKnobs::Thread::Main;
            else if (value == "worker")
                k.thread = AdKnobs::Thread::Worker;
            else
                return bad();
        } else if (key == "watch") {
            if (value == "end")
                k.watch = AdKnobs::Viewer::End;
            else if (value == "skip")
                k.watch = AdKnobs::Viewer::Skip;
            else
                return bad();
            // Lets a reader of the knobs tell an explicit choice from an absent watch item.
            k.watchSet = true;
        } else {
            error = fmt::format(
                "--ads: unknown key \"{}\" (fill, latency, offline, fail, reward, close, thread, "
                "watch, countdown)",
                key);
            return false;
        }
    }
    return true;
}

}  // namespace sn
