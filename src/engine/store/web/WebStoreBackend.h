#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/store/StoreBackend.h"

namespace sn {

class WebStorage;

// A store's rows in the browser's storage, one entry a row under "stacknest/<store>/<key>" holding
// "<type tag>:<value bytes in base64>". Each write goes to the storage at once, so there is nothing
// left to flush when the page is hidden or closed. Key bytes outside printable ASCII (and '%') are
// written as %XX, so any key comes back byte for byte.
//
// The storage sets one entry at a time, so a transaction's writes are first set together as one
// journal entry "stacknest-journal/<store>", then applied, then the journal is removed; a page closed
// half-way is completed from the journal at the next load. While a journal could not be applied in
// full, every later write goes through it too, so it never holds a value older than the entries.
class WebStoreBackend final : public StoreBackend {
  public:
    WebStoreBackend(std::shared_ptr<WebStorage> storage, std::string_view storeName);

    bool LoadAll(const RowVisitor& visit) override;
    bool Put(std::string_view key, StoreType type, std::span<const std::uint8_t> bytes) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Begin() override;
    bool Commit() override;
    std::string LastError() const override { return lastError_; }
    void Flush() override {}
    std::string_view Describe() const override { return describe_; }

    // The storage entry for a row, and back (false for text that is not one).
    static std::string EncodeValue(std::int64_t typeTag, std::span<const std::uint8_t> bytes);
    static bool DecodeValue(std::string_view text, std::int64_t& typeTag, std::vector<std::uint8_t>& bytes);
    static std::string EncodeKey(std::string_view key);
    static bool DecodeKey(std::string_view text, std::string& key);

  private:
    // Storage entry name to its new text, or nullopt for a removal.
    using Journal = std::map<std::string, std::optional<std::string>>;
    static std::string EncodeJournal(const Journal& journal);
    bool DecodeJournal(std::string_view text, Journal& journal) const;
    bool Write(std::string entry, std::optional<std::string> value);
    // Sets the journal, applies it and removes it; false (journal kept) when any step was refused.
    bool Apply();

    std::shared_ptr<WebStorage> storage_;
    std::string prefix_;
    std::string journalKey_;
    std::string describe_;
    std::string lastError_;
    Journal pending_;
    bool inTransaction_ = false;
};

}  // namespace sn
