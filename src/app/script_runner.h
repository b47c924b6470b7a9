// Runs a script of the headless harness: one command per line, `#` starts
// a comment, words are separated by blanks and may be double-quoted. Each
// `get` or `expect` prints one JSON line; a command that cannot be carried
// out prints {"error":"...","line":N} and the script goes on.
#pragma once

#include <fstream>
#include <functional>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/game_session.h"

namespace vantrel {

struct ScriptWord {
  std::string text;
  bool quoted = false;
  size_t begin = 0;  // offsets of the word in its line, quotes included
  size_t end = 0;
};

// Splits a line into words. Returns false, with `error` set, when a quote
// is not closed.
[[nodiscard]] bool SplitScriptLine(const std::string& line, std::vector<ScriptWord>& words,
                                   std::string& error);

// VALUE of `expect` and `set`: the rest of the line from `from` read as
// JSON (5, true, null, "a b", [1, 2]); text that is not JSON, or that nests
// deeper than 256 levels, is a string.
nlohmann::json ParseScriptValue(const std::string& line, const std::vector<ScriptWord>& words,
                                size_t from);

// Deep equality where numbers compare within 1e-4 relative.
bool ScriptValuesMatch(const nlohmann::json& expected, const nlohmann::json& actual);

// Where a script is read from: the file `source`, opened into `file`, or
// standard input for "-". Null, after a message on `err`, when the file
// cannot be read.
std::istream* OpenScriptSource(const std::string& source, std::ifstream& file, std::ostream& err);

class ScriptRunner {
 public:
  // A command gets the raw line and its words (the command word first) and
  // returns "" on success or the error to report.
  using Command = std::function<std::string(ScriptRunner&, const std::string& line,
                                            const std::vector<ScriptWord>& words)>;

  ScriptRunner(GameSession& session, std::ostream& out);

  // Runs every line; returns 0 when all succeeded, 2 when any failed.
  int Run(std::istream& in);
  // Runs one line (numbered `lineNumber` in error reports); false on failure.
  [[nodiscard]] bool RunLine(const std::string& line, int lineNumber);

  static void RegisterCommand(const std::string& name, Command command);

  GameSession& session() { return session_; }
  std::ostream& out() { return out_; }
  // Runs `n` frames unless the process was asked to terminate.
  void Frames(int64_t n);
  void PrintJson(const nlohmann::json& j);

 private:
  static std::map<std::string, Command>& Commands();
  static void RegisterCoreCommands();

  GameSession& session_;
  std::ostream& out_;
};

}  // namespace vantrel
