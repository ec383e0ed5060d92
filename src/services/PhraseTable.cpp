/*
 * Reads gettext .po text line by line into a map from msgid to msgstr. Load() fetches the bytes
 * and hands them to Parse(), which unescapes strings with Quoted() and stores an entry when the
 * next one begins or the text ends. A line it cannot read stops the parse. The map is not cleared
 * first, so a second parse adds to it and a repeated msgid takes the later text.
 */
#include "services/PhraseTable.h"

#include <cstdint>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace sn {

namespace {

// The quoted string at the start of s (after spaces), unescaped; false when it is not one.
bool Quoted(std::string_view s, std::string& out) {
    size_t i = s.find_first_not_of(" \t");
    if (i == std::string_view::npos || s[i] != '"') return false;
    for (++i; i < s.size(); ++i) {
        char c = s[i];
        // Only blanks may follow the closing quote: "Play" followed by x is refused.
        if (c == '"') return s.find_first_not_of(" \t\r", i + 1) == std::string_view::npos;
        if (c == '\\') {
            // A backslash as the last character has nothing to escape, so the string counts as
            // unfinished.
            if (++i >= s.size()) return false;
            switch (s[i]) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                default:
                    return false;
            }
        } else {
            out += c;
        }
    }
    return false;
}

}  // namespace

bool PhraseTable::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        LogWarnF("{}: cannot be opened; the labels keep their scene texts", path);
        return false;
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
}

bool PhraseTable::Parse(std::string_view text, std::string_view fileName) {
    enum class Part { None, Context, Id, Str };
    Part part = Part::None;
    std::string id, str;
    bool haveId = false, fuzzy = false, entryFuzzy = false;
    // Runs when a new entry starts and once after the last line, because continued strings may
    // still lengthen id and str until then.
    auto flush = [&] {
        // The header (empty msgid) and untranslated or fuzzy entries give no text.
        if (haveId && !id.empty() && !str.empty() && !entryFuzzy) phrases_[id] = str;
        id.clear();
        str.clear();
        haveId = false;
        entryFuzzy = false;
    };
    size_t lineNo = 0, pos = 0;
    // The <= lets a text that ends in a line break give one last empty line, at pos equal to the
    // size. The checks of end against the size then leave the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            if (end == text.size()) break;
            continue;
        }
        line.remove_prefix(first);
        auto bad = [&](std::string_view why) {
            // Returning from here skips the final flush, so an entry still being gathered is not
            // stored.
            LogWarnF("{}:{}: {}; phrases after it are not read", fileName, lineNo, why);
            return false;
        };
        if (line[0] == '#') {
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) fuzzy = true;
        } else if (line.starts_with("msgctxt")) {
            flush();
            part = Part::Context;
        } else if (line.starts_with("msgid_plural")) {
            // Tested ahead of msgid, which is a prefix of this keyword. In the other order the
            // line would be refused as an unquoted string.
            return bad("plural forms are not used by the game");
        } else if (line.starts_with("msgid")) {
            // A msgctxt line has already flushed the entry before it. The context's own text is
            // not stored, so one msgid under two contexts keeps the later text.
            if (part != Part::Context) flush();
            std::string v;
            if (!Quoted(line.substr(5), v)) return bad("msgid is not a quoted string");
            id = std::move(v);
            haveId = true;
            // The fuzzy mark stands before its entry, so it waits in fuzzy until the msgid
            // arrives. It is moved after the flush, which would otherwise clear it, and reset so
            // the next entry starts unmarked.
            entryFuzzy = fuzzy;
            fuzzy = false;
            part = Part::Id;
        } else if (line.starts_with("msgstr")) {
            // Part becomes Str below, so a second msgstr in a row is refused as well.
            if (part != Part::Id) return bad("msgstr without a msgid");
            std::string v;
            if (!Quoted(line.substr(6), v)) return bad("msgstr is not a quoted string");
            str = std::move(v);
            part = Part::Str;
        } else if (line[0] == '"') {
            std::string v;
            if (!Quoted(line, v)) return bad("a continued string is not quoted");
            if (part == Part::Id)
                id += v;
            else if (part == Part::Str)
                str += v;
            else if (part != Part::Context)
                return bad("a string outside an entry");
        } else {
            return bad("unknown line");
        }
        if (end == text.size()) break;
    }
    flush();
    return true;
}

const std::string* PhraseTable::Find(std::string_view term) const {
    auto it = phrases_.find(term);
    // The pointer leads into the map, so it must not be kept after the table is replaced or
    // destroyed.
    return it == phrases_.end() ? nullptr : &it->second;
}

}  // namespace sn
