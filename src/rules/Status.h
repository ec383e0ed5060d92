#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sn::rules {

// What a reader, writer or check found: nothing (fine), or its faults, each a whole sentence that
// names the file and the field. A strict reader stops at its first fault; the game's lenient reader
// goes on, keeps the built-in value for each field at fault, and logs every fault.
struct Status {
    std::vector<std::string> faults;

    bool Ok() const { return faults.empty(); }
    // The first fault, or "" when there is none.
    const std::string& Error() const {
        static const std::string none;
        return faults.empty() ? none : faults.front();
    }
    void Add(std::string fault) { faults.push_back(std::move(fault)); }

    static Status Fail(std::string fault) { return {{std::move(fault)}}; }
};

}  // namespace sn::rules
