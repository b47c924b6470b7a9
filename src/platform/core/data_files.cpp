/*
 * Finds and reads data files by trying a short list of folders in order. The search settings are
 * one shared value, and the folder list is worked out anew from them on each call, so a changed
 * setting or environment variable counts from the next read. ReadDataFile takes the first path
 * that opens and otherwise reports the paths it tried.
 */
#include "platform/core/data_files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace vantrel {
namespace {

DataSearch& Search() {
  static DataSearch search;
  return search;
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  // If the link cannot be read, the empty result rules out both the installed folder and the build
  // tree.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

// The source data folder named by the build-tree file beside the executable
// or up to two folders above it (build/, build/tests/, build/bench/).
std::optional<std::filesystem::path> BuildTreeDataFolder(const std::filesystem::path& exeDir,
                                                         const std::string& fileName) {
  if (fileName.empty() || exeDir.empty()) return std::nullopt;
  std::filesystem::path dir = exeDir;
  // From /b/build/tests this looks in that folder, then /b/build, then /b.
  for (int up = 0; up <= 2 && !dir.empty(); ++up, dir = dir.parent_path()) {
    std::ifstream in(dir / fileName);
    if (!in) continue;
    std::string line;
    std::getline(in, line);
    // A build-tree file with an empty first line ends the search; the folders above are not tried.
    if (line.empty()) return std::nullopt;
    return std::filesystem::path(line);
  }
  return std::nullopt;
}

}  // namespace

void SetDataSearch(DataSearch search) { Search() = std::move(search); }

const DataSearch& CurrentDataSearch() { return Search(); }

std::vector<std::filesystem::path> DataSearchFolders() {
  const DataSearch& search = Search();
  std::vector<std::filesystem::path> folders;
  if (!search.overrideVariable.empty())
    if (const char* dir = std::getenv(search.overrideVariable.c_str()); dir && *dir)
      folders.emplace_back(dir);
  const std::filesystem::path exeDir = ExecutableDir();
  if (!search.installedFolder.empty() && !exeDir.empty())
    folders.push_back(exeDir.parent_path() / search.installedFolder);
  if (auto source = BuildTreeDataFolder(exeDir, search.buildTreeFile)) folders.push_back(*source);
  return folders;
}

// An absolute name replaces the folder when joined, so it gives the same path for every folder.
std::vector<std::string> DataFileSearchPath(const std::string& name) {
  std::vector<std::string> paths;
  for (const auto& folder : DataSearchFolders()) paths.push_back((folder / name).string());
  return paths;
}

std::optional<DataFileText> ReadDataFile(const std::string& name, std::string* tried) {
  std::string list;
  for (const std::string& path : DataFileSearchPath(name)) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream text;
      // An empty file adds no text but still counts as found, so later folders are not tried.
      text << in.rdbuf();
      return DataFileText{text.str(), path};
    }
    list += (list.empty() ? "" : ", ") + path;
  }
  // Written only on failure; after a successful read the caller's string is unchanged.
  if (tried) *tried = list.empty() ? "no data folder is set" : list;
  return std::nullopt;
}

}  // namespace vantrel
