// Parses the `vantrel` command line with CLI11.
#pragma once

#include <optional>
#include <ostream>

#include "app/game_options.h"

namespace vantrel {

struct ParsedCommandLine {
  GameOptions options;
  // Set when the process should end at once with this status (--help and
  // --version give 0; a bad option gives 1 with a message on stderr).
  std::optional<int> exitNow;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err);

}  // namespace vantrel
