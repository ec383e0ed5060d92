#include "effects/ZipUtil.h"

namespace sn {

void ZipUtil::Unzip(const std::string& /*zipFilePath*/, const std::string& /*location*/) {}

void ZipUtil::Zip(const std::string& /*zipFileName*/, const std::vector<std::string>& /*files*/) {}

void ZipUtil::ZipDirectoryContents(const std::string& /*zipFileName*/, const std::string& /*directoryPath*/) {
}

}  // namespace sn
