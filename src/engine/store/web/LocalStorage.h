#pragma once
#include "engine/store/web/WebStorage.h"

namespace sn {

// The page's localStorage: kept per origin (not per path), across reloads and browser restarts.
// Made once per page; asks the browser to keep it when space runs short (navigator.storage.persist).
class LocalStorage final : public WebStorage {
  public:
    LocalStorage();
    // False when the page may not use it (disabled, or a sandboxed frame).
    bool Available() const { return available_; }
    // Tells the player, through the page, that this window keeps no progress.
    static void TellRefused();

    std::optional<std::vector<std::string>> Keys() override;
    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Remove(std::string_view key) override;

  private:
    bool available_ = false;
};

}  // namespace sn
