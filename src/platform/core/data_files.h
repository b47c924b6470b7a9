// Where a game's data files are looked for, so that an installed game, a
// build tree and a test all find the same file. The engine knows no folder
// of its own: the game's start-up says where its data lives
// (SetDataSearch); until then no file is found and the caller's fallback
// applies.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

struct DataSearch {
  // An environment variable that names the data folder, checked first
  // ("VANTREL_DATA_DIR"); empty for none.
  std::string overrideVariable;
  // The data folder below the installed prefix, where the executable lives
  // in <prefix>/bin ("share/vantrel/data").
  std::string installedFolder;
  // A file that a build writes at the top of its build tree and that names
  // the source data folder ("vantrel-build-tree.txt"). It is looked for in
  // the executable's folder and two above it, so that only a binary run from
  // its own build tree reads the source tree.
  std::string buildTreeFile;
};

void SetDataSearch(DataSearch search);
const DataSearch& CurrentDataSearch();

// The folders of the search, in order: the override variable's folder, the
// installed prefix's data folder, then (in a build tree) the source data
// folder.
std::vector<std::filesystem::path> DataSearchFolders();

// The paths a data file `name` ("tracks.json") is looked for at.
std::vector<std::string> DataFileSearchPath(const std::string& name);

// The text of the first readable file of the search path and its path;
// nullopt when none is, with the paths tried in `tried` (for the message the
// caller logs).
struct DataFileText {
  std::string text;
  std::string path;
};
[[nodiscard]] std::optional<DataFileText> ReadDataFile(const std::string& name,
                                                       std::string* tried = nullptr);

}  // namespace vantrel
