#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "services/PhraseTable.h"

// The phrase tables' reader on any text: never crashes, and whatever it keeps can be looked up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace sn;
    static const bool quiet = (SetLogSink([](LogLevel, std::string_view) {}), true);
    (void)quiet;
    PhraseTable table;
    table.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.po");
    for (const auto& [term, text] : table.All()) {
        const std::string* found = table.Find(term);
        if (!found || *found != text) __builtin_trap();
    }
    return 0;
}
