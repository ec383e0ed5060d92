#pragma once
#include <memory>
#include <string>

#include "engine/store/StoreBackend.h"

namespace sn {

class WebStorage;

// A store's rows in the browser's storage, one entry a row under "stacknest/<store>/<key>" holding
// "<type tag>:<value bytes in base64>". Each write goes to the storage at once, so there is nothing
// left to flush when the page is hidden or closed. Key bytes outside printable ASCII (and '%') are
// written as %XX, so any key comes back byte for byte.
class WebStoreBackend final : public StoreBackend {
  public:
    WebStoreBackend(std::shared_ptr<WebStorage> storage, std::string_view storeName);

    bool LoadAll(const RowVisitor& visit) override;
    bool Put(std::string_view key, StoreType type, std::span<const std::uint8_t> bytes) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    void Flush() override {}
    std::string_view Describe() const override { return describe_; }

    // The storage entry for a row, and back (false for text that is not one).
    static std::string EncodeValue(std::int64_t typeTag, std::span<const std::uint8_t> bytes);
    static bool DecodeValue(std::string_view text, std::int64_t& typeTag, std::vector<std::uint8_t>& bytes);
    static std::string EncodeKey(std::string_view key);
    static bool DecodeKey(std::string_view text, std::string& key);

  private:
    std::shared_ptr<WebStorage> storage_;
    std::string prefix_;
    std::string describe_;
};

}  // namespace sn
