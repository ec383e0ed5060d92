/*
 * Turns each missing-wiring line into a test failure, unless an ExpectMissingLines object is alive
 * to collect it. The object puts its own hook in place and restores the previous one when
 * destroyed, so nested ones must end in reverse order.
 */
#include "support/MissingLines.h"

#include <mutex>

#include <gtest/gtest.h>

namespace sn::test {
namespace {
// Installed before main: a line written while a test runs fails that test.
[[maybe_unused]] const bool installed = [] {
    SetMissingHook([](std::string_view line) { ADD_FAILURE() << "wiring fault: " << line; });
    return true;
}();
}  // namespace

struct ExpectMissingLines::Shared {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

ExpectMissingLines::ExpectMissingLines() : shared_(std::make_shared<Shared>()) {
    // The hook shares ownership of the list, so it never depends on the object's address.
    previous_ = SetMissingHook([shared = shared_](std::string_view line) {
        std::lock_guard lock(shared->mutex);
        shared->lines.emplace_back(line);
    });
}

ExpectMissingLines::~ExpectMissingLines() {
    SetMissingHook(std::move(previous_));
}

std::vector<std::string> ExpectMissingLines::Lines() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->lines;
}

}  // namespace sn::test
