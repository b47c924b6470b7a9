// The game's debug log. Every line is kept for scripts (`get log`);
// warnings and errors also go to standard error, plain lines only when echo
// is on (the desktop build turns it on; headless runs keep stdout clean).
#pragma once

#include <string>
#include <vector>

namespace vantrel {

class Debug {
 public:
  static void Log(const std::string& line);
  static void LogWarning(const std::string& line);
  static void LogError(const std::string& line);

  // Returns the lines written since the last call and forgets them.
  static std::vector<std::string> TakeCaptured();
  static void SetEcho(bool echoPlainLines);
  static void Clear();
};

}  // namespace vantrel
