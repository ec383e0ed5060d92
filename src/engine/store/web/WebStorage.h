#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sn {

// A browser's string storage for one origin (localStorage), as the web store backend sees it; tests
// give it one in memory. Every call is synchronous: a Set that returned true is the browser's to keep.
class WebStorage {
  public:
    virtual ~WebStorage() = default;
    // Every key held; nullopt when the storage cannot be read at all.
    virtual std::optional<std::vector<std::string>> Keys() = 0;
    virtual std::optional<std::string> Get(std::string_view key) = 0;
    // False when the browser refused (full, or storage disabled); the reason is logged by the caller.
    virtual bool Set(std::string_view key, std::string_view value) = 0;
    virtual bool Remove(std::string_view key) = 0;
};

}  // namespace sn
