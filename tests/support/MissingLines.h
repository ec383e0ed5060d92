#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace sn::test {

// Every test fails on a missing-wiring line (LogMissing) unless it holds one of these: a test that
// takes a piece away on purpose collects the lines instead and checks them.
class ExpectMissingLines {
  public:
    ExpectMissingLines();
    ~ExpectMissingLines();
    ExpectMissingLines(const ExpectMissingLines&) = delete;
    ExpectMissingLines& operator=(const ExpectMissingLines&) = delete;

    std::vector<std::string> Lines() const;

  private:
    MissingHook previous_;
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace sn::test
