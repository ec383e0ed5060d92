#pragma once
#include <string>
#include <vector>

namespace sn {

// Archive operations the content tools may call on the device. The game ships no archives and
// unpacks none, so they leave the file system as it is.
class ZipUtil {
  public:
    static void Unzip(const std::string& zipFilePath, const std::string& location);
    static void Zip(const std::string& zipFileName, const std::vector<std::string>& files);
    static void ZipDirectoryContents(const std::string& zipFileName, const std::string& directoryPath);
};

}  // namespace sn
