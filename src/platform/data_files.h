// The game's data files (content/data/*.json): where they are looked for,
// so that an installed game, a build tree and a test all find the same file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The places a data file is looked for, in order: $VANTREL_DATA_DIR, the
// share folder beside the installed executable, then the source tree.
// `relativePath` is relative to src/ ("content/data/tracks.json").
std::vector<std::string> DataFileSearchPath(const std::string& relativePath);

// The text of the first readable file of the search path; nullopt when none
// is, with the paths tried in `tried` (for the message the caller logs).
std::optional<std::string> ReadDataFile(const std::string& relativePath,
                                        std::string* tried = nullptr);

}  // namespace vantrel
