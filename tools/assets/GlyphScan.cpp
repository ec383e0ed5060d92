// stacknest-glyphs: lists every character the game can show, for the font subset.
//   stacknest-glyphs <out.txt> <file>...
// Writes all printable ASCII, common CJK punctuation and every non-ASCII character of the
// given files: the string literals of C++ sources, the whole text of phrase tables and
// data files (JSON \u escapes decoded). The output is rewritten only when it changes.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

namespace {

using CodePoints = std::set<char32_t>;

// The length test must come first: for a path shorter than the suffix the subtraction would wrap
// round and substr would throw. Case counts, so a path ending in ".JSON" does not match ".json".
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[pos]; -1 if they are not all there.
long ReadHex(std::string_view text, size_t pos, int digits) {
    // Checks the whole run before reading, so an escape cut off by the end of the text gives -1
    // instead of an index past it.
    if (pos + size_t(digits) > text.size()) return -1;
    long v = 0;
    for (int i = 0; i < digits; ++i) {
        const int h = HexValue(text[pos + size_t(i)]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

// Adds the non-ASCII characters of UTF-8 text; returns the number of bad sequences skipped.
int AddUtf8(std::string_view text, CodePoints& out) {
    int bad = 0;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The lead byte tells the length. A continuation byte (0x80 to 0xBF) found here has no
        // lead before it and gets length 0, which counts as bad below.
        int length = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        if (length == 0 || i + size_t(length) > text.size()) {
            ++bad;
            ++i;
            continue;
        }
        // The shifted mask drops the length bits of the lead byte: 0x0F for three bytes, 0x1F for
        // two. E4 B8 AD starts as 4, becomes 0x138 with the second byte and 0x4E2D with the third.
        char32_t cp = b & (0x7F >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + size_t(k)]);
            ok = ok && (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Refuses surrogates, values past the last code point, and ASCII written in a longer form
        // than it needs.
        if (ok && cp >= 0x80 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
            out.insert(cp);
            i += size_t(length);
        } else {
            // Steps over one byte, not the whole length, so a good character that begins inside a
            // broken sequence is still found. The count therefore grows by one for each byte
            // skipped.
            ++bad;
            ++i;
        }
    }
    return bad;
}

// Takes the same range as AddUtf8. ASCII is dropped because main puts in the printable part
// itself, and half of a surrogate pair left alone is no character.
void AddEscaped(long cp, CodePoints& out) {
    if (cp >= 0x80 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) out.insert(char32_t(cp));
}

// JSON: raw UTF-8 plus \uXXXX escapes, with surrogate pairs joined.
void ScanJson(std::string_view text, CodePoints& out) {
    // This pass sees an escape only as plain ASCII and adds nothing for it; the loop below decodes
    // the escapes.
    AddUtf8(text, out);
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') continue;
        if (text[i + 1] != 'u') {
            ++i;  // skips the escaped character, so "\\u0041" is not read as an escape
            continue;
        }
        long cp = ReadHex(text, i + 2, 4);
        if (cp < 0) continue;
        // Leaves i on the last hex digit, so that i + 1 is the character after the escape and the
        // loop's own ++i moves on to it.
        i += 5;
        if (cp >= 0xD800 && cp <= 0xDBFF && text.substr(i + 1, 2) == "\\u") {
            const long low = ReadHex(text, i + 3, 4);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // If the second escape is not a low half, i stays put, the next turn reads that
                // escape by itself and AddEscaped drops the lone high half.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 6;
            }
        }
        AddEscaped(cp, out);
    }
}

// C++: only string and character literals count; comments are skipped.
void ScanCpp(std::string_view text, CodePoints& out) {
    // Collects the raw bytes of the literals, joined without separators, to be decoded in one go
    // at the end. Escapes skip this buffer and go straight into the set.
    std::string literals;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        // Comments are tested before quotes, so an apostrophe in a comment does not open a
        // literal.
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
        } else if (c == '"' && i > 0 && text[i - 1] == 'R') {
            const size_t open = text.find('(', i + 1);
            if (open == std::string_view::npos) break;
            // A raw string ends only at its own delimiter: R"x(a"b)x" runs to )x", and the quote
            // inside it is text. Backslashes are not escapes there either.
            const std::string close = ")" + std::string(text.substr(i + 1, open - i - 1)) + "\"";
            const size_t end = text.find(close, open + 1);
            const size_t stop = end == std::string_view::npos ? n : end;
            literals.append(text.substr(open + 1, stop - open - 1));
            i = end == std::string_view::npos ? n : end + close.size();
        } else if (c == '"' ||
                   (c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))))) {
            // A quote after a digit is a digit separator (1'000), not a literal.
            ++i;
            // Stopping at the line end as well limits the harm of an unpaired quote to its own
            // line.
            while (i < n && text[i] != c && text[i] != '\n') {
                if (text[i] == '\\' && i + 1 < n) {
                    const char e = text[i + 1];
                    const int digits = e == 'u' ? 4 : e == 'U' ? 8 : 0;
                    const long cp = digits ? ReadHex(text, i + 2, digits) : -1;
                    if (cp >= 0) {
                        AddEscaped(cp, out);
                        i += 2 + size_t(digits);
                    } else {
                        // Skips the backslash together with the character after it, so an escaped
                        // quote does not close the literal.
                        i += 2;
                    }
                    continue;
                }
                literals.push_back(text[i]);
                ++i;
            }
            ++i;
        } else {
            ++i;
        }
    }
    AddUtf8(literals, out);
}

// The reverse of AddUtf8: 0x4E2D becomes E4 B8 AD again. There is no range check here, as the set
// holds only values tested on the way in.
void AppendUtf8(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s.push_back(char(cp));
    } else if (cp < 0x800) {
        s.push_back(char(0xC0 | (cp >> 6)));
        s.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        s.push_back(char(0xE0 | (cp >> 12)));
        s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        s.push_back(char(0xF0 | (cp >> 18)));
        s.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Binary mode keeps the bytes as they are on disk, which the comparison in main relies on. A read
// error part of the way gives false, though out then holds what came before it.
bool ReadFile(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, got);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: stacknest-glyphs <out.txt> <file>...\n");
        return 2;
    }
    CodePoints points;
    for (char32_t cp = 0x20; cp < 0x7F; ++cp) points.insert(cp);
    // Punctuation a translator reaches for even before it appears in a file.
    AddUtf8("，。、！？：；“”‘’（）《》【】…—·～×￥", points);
    for (int a = 2; a < argc; ++a) {
        const std::string path = argv[a];
        std::string text;
        // An unreadable input ends the run before the output is opened, so the earlier list stays
        // as it was.
        if (!ReadFile(path, text)) {
            std::fprintf(stderr, "stacknest-glyphs: cannot read %s\n", path.c_str());
            return 1;
        }
        if (EndsWith(path, ".cpp") || EndsWith(path, ".h") || EndsWith(path, ".inl")) {
            ScanCpp(text, points);
        } else if (EndsWith(path, ".json")) {
            ScanJson(text, points);
        } else if (const int bad = AddUtf8(text, points); bad > 0) {
            std::fprintf(stderr, "stacknest-glyphs: %s: %d bytes are not UTF-8, skipped\n", path.c_str(),
                         bad);
        }
    }
    // The set is sorted and free of duplicates, so the same characters give the same bytes
    // whatever the order of the files.
    std::string result;
    for (char32_t cp : points) AppendUtf8(result, cp);
    result.push_back('\n');

    const std::string outPath = argv[1];
    std::string previous;
    // An output that is missing or unreadable counts as changed. Leaving an equal file alone also
    // keeps its modification time.
    if (ReadFile(outPath, previous) && previous == result) return 0;
    std::FILE* out = std::fopen(outPath.c_str(), "wb");
    const bool written = out && std::fwrite(result.data(), 1, result.size(), out) == result.size();
    // Buffered bytes may reach the disk only at fclose, so its result decides success too.
    if (out && std::fclose(out) != 0) return 1;
    if (!written) {
        std::fprintf(stderr, "stacknest-glyphs: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}
