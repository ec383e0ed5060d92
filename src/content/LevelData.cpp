/*
 * Adapts the rules pack reader's status and out-parameter to one optional.
 */
#include "content/LevelData.h"

#include "engine/core/Log.h"

namespace sn::content {

std::optional<rules::LevelFile> LoadLevelFile(const std::string& dir, int n) {
    rules::LevelFile level;
    if (rules::Status status = rules::ReadPackLevel(dir, n, rules::ReadMode::Lenient, level); !status.Ok()) {
        LogWarn(status.Error());
        // Anything a failed read left in level is discarded here.
        return std::nullopt;
    }
    return level;
}

}  // namespace sn::content
