/*
 * Finds data files by trying a fixed order of folders, built afresh on each call, and returns the
 * content of the first file that opens. A folder that cannot be determined is left out of the
 * list.
 */
#include "platform/data_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef VANTREL_SOURCE_DIR
#define VANTREL_SOURCE_DIR "/work/main"
#endif

namespace vantrel {
namespace {
std::string ExecutableDir() {
  // The error_code overload reports failure through ec instead of throwing.
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}
}  // namespace

std::vector<std::string> DataFileSearchPath(const std::string& relativePath) {
  std::vector<std::string> paths;
  // A variable set to an empty string counts as unset.
  if (const char* dir = std::getenv("VANTREL_DATA_DIR"); dir && *dir)
    paths.push_back(std::string(dir) + "/" + relativePath);
  // /opt/bin/game leads to /opt/bin/../share/vantrel/.
  if (const std::string exe = ExecutableDir(); !exe.empty())
    paths.push_back(exe + "/../share/vantrel/" + relativePath);
  paths.push_back(std::string(VANTREL_SOURCE_DIR) + "/src/" + relativePath);
  return paths;
}

std::optional<std::string> ReadDataFile(const std::string& relativePath, std::string* tried) {
  std::string list;
  for (const std::string& path : DataFileSearchPath(relativePath)) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      // An empty file still counts as found and gives an empty string.
      std::ostringstream text;
      text << in.rdbuf();
      return text.str();
    }
    list += (list.empty() ? "" : ", ") + path;
  }
  if (tried) *tried = list;
  return std::nullopt;
}

}  // namespace vantrel
