#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// Where a test finds the files it reads: the source and build trees of the build that made it
// (tests/CMakeLists.txt), so it runs the same from ctest, by hand, or from any folder. A file that is
// not there fails the test with one line naming it.
namespace sn::test {

inline std::string TreePath(const char* tree, const char* hint, std::string_view relative) {
    const std::string path = std::string(tree) + "/" + std::string(relative);
    if (!std::filesystem::exists(path)) ADD_FAILURE() << "no " << path << hint;
    return path;
}

// A file or folder of the source tree: SourcePath("assets/levels").
inline std::string SourcePath(std::string_view relative) {
    return TreePath(STACKNEST_TEST_SOURCE_DIR, "", relative);
}

// A file or folder this build makes: BuildPath("assets") is the built assets folder.
inline std::string BuildPath(std::string_view relative) {
    return TreePath(STACKNEST_TEST_BUILD_DIR, " (build the stacknest_assets target)", relative);
}

}  // namespace sn::test
