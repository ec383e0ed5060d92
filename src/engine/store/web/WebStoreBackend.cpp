/*
 * Keeps one store's rows as text entries in a WebStorage, with names and values encoded to
 * printable ASCII. A write outside a transaction goes straight to its entry. Writes between Begin
 * and Commit gather in pending_, and Apply then stores them behind a journal entry, so a batch cut
 * off halfway can be finished by the next LoadAll. While pending_ is not empty, later writes join
 * it instead of going directly, which keeps an old journal from overwriting newer values.
 */
#include "engine/store/web/WebStoreBackend.h"

#include <array>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/store/web/WebStorage.h"

namespace sn {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Accepts lower case as well, although EncodeKey writes upper case only.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// The journal's name does not begin with prefix_ ("stacknest/" against "stacknest-journal/"), so
// the prefix scans in LoadAll and DeleteAll never take the journal for a row.
WebStoreBackend::WebStoreBackend(std::shared_ptr<WebStorage> storage, std::string_view storeName)
    : storage_(std::move(storage)),
      prefix_("stacknest/" + std::string(storeName) + "/"),
      journalKey_("stacknest-journal/" + std::string(storeName)),
      describe_("browser storage " + std::string(storeName)) {}

// The result is the decimal tag, a colon, then padded base64: tag 3 with the single byte 0x4D
// gives "3:TQ==", and no bytes at all give "3:".
std::string WebStoreBackend::EncodeValue(std::int64_t typeTag, std::span<const std::uint8_t> bytes) {
    std::string out = std::to_string(typeTag);
    out += ':';
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = unsigned(bytes[i]) << 16 | unsigned(bytes[i + 1]) << 8 | unsigned(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    // One or two bytes are left over, and the missing ones count as zero bits. 0x4D 0x61 becomes
    // "TWE=", while 0x4D alone becomes "TQ==", so the number of '=' tells DecodeValue how many
    // bytes to drop.
    if (const size_t rest = bytes.size() - i; rest > 0) {
        unsigned v = unsigned(bytes[i]) << 16;
        if (rest == 2) v |= unsigned(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Strict inverse of EncodeValue. On false, typeTag and bytes may already have been changed, so the
// caller must not use them.
bool WebStoreBackend::DecodeValue(std::string_view text, std::int64_t& typeTag,
                                  std::vector<std::uint8_t>& bytes) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + colon, typeTag);
    // The number must reach right up to the colon, so "3x:" is refused instead of being read as 3.
    if (ec != std::errc() || end != text.data() + colon) return false;
    std::string_view b64 = text.substr(colon + 1);
    if (b64.size() % 4 != 0) return false;
    bytes.clear();
    bytes.reserve(b64.size() / 4 * 3);
    for (size_t i = 0; i < b64.size(); i += 4) {
        const bool last = i + 4 == b64.size();
        std::array<int, 4> d{};
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = b64[i + size_t(k)];
            // Padding counts only in the last two places of the last group. Anywhere else '='
            // falls through to Base64Digit, which answers -1 and so fails the decode.
            if (c == '=' && last && k >= 2) {
                ++pad;
                d[size_t(k)] = 0;
                continue;
            }
            if (pad > 0) return false;  // data after padding
            d[size_t(k)] = Base64Digit(c);
            if (d[size_t(k)] < 0) return false;
        }
        // "TQ==" has digits 19 and 16, so v is 0x4D0000. With pad at 2, only the top byte 0x4D is
        // kept.
        const unsigned v = unsigned(d[0]) << 18 | unsigned(d[1]) << 12 | unsigned(d[2]) << 6 | unsigned(d[3]);
        bytes.push_back(std::uint8_t(v >> 16));
        if (pad < 2) bytes.push_back(std::uint8_t(v >> 8));
        if (pad < 1) bytes.push_back(std::uint8_t(v));
    }
    return true;
}

std::string WebStoreBackend::EncodeKey(std::string_view key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(key.size());
    for (const char ch : key) {
        // Without the unsigned cast, a byte from 0x80 up could be negative where char is signed,
        // and c >> 4 would index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        // '%' is escaped too, since DecodeKey takes it as the start of an escape: "a%b" is stored
        // as "a%25b", and a tab as "%09".
        if (c >= 0x20 && c < 0x7f && c != '%') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool WebStoreBackend::DecodeKey(std::string_view text, std::string& key) {
    key.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            key += text[i];
            continue;
        }
        // Both hex digits must be present; a name ending in "%" or "%4" is refused.
        if (i + 2 >= text.size()) return false;
        const int hi = HexDigit(text[i + 1]);
        const int lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        key += char(hi << 4 | lo);
        i += 2;
    }
    return true;
}

std::string WebStoreBackend::EncodeJournal(const Journal& journal) {
    // Entry names and values are printable ASCII without tabs or line breaks (see EncodeKey and
    // EncodeValue), so one line an entry cannot be misread.
    std::string out;
    for (const auto& [entry, value] : journal) {
        out += value ? 'S' : 'D';
        out += entry;
        if (value) {
            out += '\t';
            out += *value;
        }
        out += '\n';
    }
    return out;
}

bool WebStoreBackend::DecodeJournal(std::string_view text, Journal& journal) const {
    journal.clear();
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // EncodeJournal ends each line with a line break, so text without one at its end is cut
        // short and the whole journal is refused.
        if (end == std::string_view::npos) return false;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (line.empty() || (line[0] != 'S' && line[0] != 'D')) return false;
        std::string_view entry = line.substr(1);
        std::optional<std::string> value;
        if (line[0] == 'S') {
            const size_t tab = entry.find('\t');
            if (tab == std::string_view::npos) return false;
            value = std::string(entry.substr(tab + 1));
            entry = entry.substr(0, tab);
        }
        // Only this store's own entries, whatever the journal says.
        if (entry.compare(0, prefix_.size(), prefix_) != 0) return false;
        // If an entry is named twice, the later line wins.
        journal[std::string(entry)] = std::move(value);
    }
    return true;
}

// The order matters: the full journal is stored first, then the entries, and the journal goes
// last. If the page dies in between, LoadAll finds the journal and applies it again, which is
// harmless because each line holds a whole value or a deletion. On failure pending_ is kept, so
// the next write or Commit tries the batch again.
bool WebStoreBackend::Apply() {
    if (pending_.empty()) return true;
    if (!storage_->Set(journalKey_, EncodeJournal(pending_))) {
        lastError_ = "the browser refused to store the journal";
        return false;
    }
    for (const auto& [entry, value] : pending_) {
        if (!(value ? storage_->Set(entry, *value) : storage_->Remove(entry))) {
            lastError_ = "the browser refused to store \"" + entry + "\"";
            return false;
        }
    }
    // A journal left behind would be replayed over later writes: until it is gone, they join it.
    if (storage_->Remove(journalKey_)) pending_.clear();
    return true;
}

bool WebStoreBackend::Write(std::string entry, std::optional<std::string> value) {
    if (inTransaction_ || !pending_.empty()) {
        pending_[std::move(entry)] = std::move(value);
        // Inside a transaction this only records the change and returns true; a refusal by the
        // browser shows up at Commit.
        return inTransaction_ || Apply();
    }
    // A single entry needs no journal, as there is no second change it could be separated from.
    if (value ? storage_->Set(entry, *value) : storage_->Remove(entry)) return true;
    lastError_ = "the browser refused to " + std::string(value ? "store" : "delete") + " \"" + entry + "\"";
    return false;
}

bool WebStoreBackend::Begin() {
    if (inTransaction_) return false;
    inTransaction_ = true;
    return true;
}

bool WebStoreBackend::Commit() {
    if (!inTransaction_) return false;
    inTransaction_ = false;
    return Apply();
}

bool WebStoreBackend::LoadAll(const RowVisitor& visit) {
    // The store above says what an unreadable storage means for the run; the browser's reason is on
    // the console.
    if (auto text = storage_->Get(journalKey_)) {
        Journal journal;
        if (DecodeJournal(*text, journal)) {
            pending_ = std::move(journal);
            // A journal that cannot be applied now is kept, and its values are read from it below.
            Apply();
        } else {
            LogWarnF("store {}: the journal is not one this game wrote; ignored", describe_);
            storage_->Remove(journalKey_);
        }
    }
    // Listed after the replay, so entries the journal has just restored or removed are seen in
    // their new state.
    auto keys = storage_->Keys();
    if (!keys) {
        lastError_ = "the browser's storage cannot be listed";
        return false;
    }
    std::map<std::string, std::string> rows;
    for (const std::string& entry : *keys) {
        if (entry.compare(0, prefix_.size(), prefix_) != 0) continue;
        if (auto text = storage_->Get(entry)) rows[entry] = std::move(*text);  // absent: gone since listed
    }
    // Whatever is still pending is newer than the stored entries, so it overrides them, and a
    // pending deletion hides its row.
    for (const auto& [entry, value] : pending_) {
        if (value)
            rows[entry] = *value;
        else
            rows.erase(entry);
    }
    std::string key;
    std::vector<std::uint8_t> bytes;
    for (const auto& [entry, text] : rows) {
        const std::string_view encodedKey = std::string_view(entry).substr(prefix_.size());
        std::int64_t tag = 0;
        if (!DecodeKey(encodedKey, key) || !DecodeValue(text, tag, bytes)) {
            LogWarnF("store {}: entry \"{}\" is not a stored value; skipped", describe_, entry);
            continue;
        }
        // key and bytes are reused, and the next row overwrites them.
        visit(key, tag, bytes);
    }
    return true;
}

bool WebStoreBackend::Put(std::string_view key, StoreType type, std::span<const std::uint8_t> bytes) {
    return Write(prefix_ + EncodeKey(key), EncodeValue(std::int64_t(type), bytes));
}

bool WebStoreBackend::Delete(std::string_view key) {
    return Write(prefix_ + EncodeKey(key), std::nullopt);
}

bool WebStoreBackend::DeleteAll() {
    // Listing comes first, so a storage that cannot be read leaves pending_ and the journal as
    // they were.
    auto keys = storage_->Keys();
    if (!keys) {
        lastError_ = "the browser's storage cannot be listed";
        return false;
    }
    // Pending changes and the journal go before the entries; a journal that outlived them would
    // bring deleted rows back at the next load.
    pending_.clear();
    bool ok = storage_->Remove(journalKey_);
    // Remove stands before "&& ok" so that one refusal does not stop the remaining entries from
    // being tried.
    for (const std::string& entry : *keys)
        if (entry.compare(0, prefix_.size(), prefix_) == 0) ok = storage_->Remove(entry) && ok;
    if (!ok) lastError_ = "the browser refused to delete some values";
    return ok;
}

}  // namespace sn
