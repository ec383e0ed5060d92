#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace sn::fuzz {

// Reads a fuzzer's bytes as a script: each call takes what it needs and answers zeros at the end.
class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::span<const std::uint8_t> Bytes(size_t n) {
        n = std::min(n, size_ - std::min(at_, size_));
        std::span<const std::uint8_t> out(data_ + at_, n);
        at_ += n;
        return out;
    }
    std::string Text(size_t n) {
        const auto b = Bytes(n);
        return std::string(b.begin(), b.end());
    }
    std::span<const std::uint8_t> Rest() { return Bytes(size_); }

  private:
    const std::uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace sn::fuzz
