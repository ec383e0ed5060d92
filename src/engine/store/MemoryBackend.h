#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/store/StoreBackend.h"
#include "engine/store/StoreCodec.h"

namespace sn {

// Rows kept in memory only: for tests, and the fallback when no file can be made. Backends built on
// the same rows see each other's writes, which lets a test "reopen" a store.
class MemoryBackend final : public StoreBackend {
  public:
    struct Row {
        std::int64_t typeTag = 0;
        StoreBytes bytes;
    };
    using Rows = std::map<std::string, Row, std::less<>>;

    MemoryBackend() : rows_(std::make_shared<Rows>()) {}
    explicit MemoryBackend(std::shared_ptr<Rows> rows) : rows_(std::move(rows)) {}

    const std::shared_ptr<Rows>& SharedRows() const { return rows_; }

    bool LoadAll(const RowVisitor& visit) override;
    bool Put(std::string_view key, StoreType type, std::span<const std::uint8_t> bytes) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    // Memory takes every write at once, so there is nothing to keep back.
    bool Begin() override { return true; }
    bool Commit() override { return true; }
    std::string LastError() const override { return {}; }
    void Flush() override {}
    std::string_view Describe() const override { return "memory"; }

  private:
    std::shared_ptr<Rows> rows_;
};

}  // namespace sn
