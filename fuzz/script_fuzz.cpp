// Fuzzes the headless script language's line parser: the bytes are a script,
// cut into lines as ScriptRunner::Run cuts them, and each line is split into
// words and has its VALUE read as `set` and `expect` read it.
// The game itself is not started, so an input costs microseconds and no
// command runs frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"

namespace {

// Stops the run loudly: a broken promise of the parser is a finding, just as
// a memory error is.
void Require(bool condition) {
  if (!condition) std::abort();
}

// The words must describe the line they came from: in order, inside it, and
// with the text an unquoted word was read from, so that commands which cut
// the raw line at a word's offsets (the VALUE of `set` and `expect`) read
// what the author wrote.
void CheckWords(const std::string& line, const std::vector<vantrel::ScriptWord>& words) {
  size_t previousEnd = 0;
  for (const vantrel::ScriptWord& word : words) {
    Require(word.begin >= previousEnd);
    Require(word.begin < word.end);
    Require(word.end <= line.size());
    if (word.quoted) {
      Require(word.end - word.begin >= 2);
      Require(line[word.begin] == '"' && line[word.end - 1] == '"');
    } else {
      Require(line.compare(word.begin, word.end - word.begin, word.text) == 0);
    }
    previousEnd = word.end;
  }
}

// The deepest nesting of the game's values that scripts read (a mission
// inside the list of missions is two levels), with a wide margin.
constexpr size_t kMaxComparedNesting = 64;

// An upper bound of how deeply a JSON value read from the line can nest.
size_t NestingBound(const std::string& line) {
  size_t brackets = 0;
  for (char c : line) brackets += (c == '[' || c == '{') ? 1 : 0;
  return brackets;
}

void FuzzLine(const std::string& line) {
  std::vector<vantrel::ScriptWord> words;
  std::string error;
  if (!vantrel::SplitScriptLine(line, words, error)) {
    Require(!error.empty());
    return;
  }
  CheckWords(line, words);
  // The commands read a VALUE from word 2 (`set config.FIELD VALUE`,
  // `expect PATH VALUE`) or word 3 (`set pref.KEY TYPE VALUE`).
  for (size_t from : {size_t{2}, size_t{3}}) {
    const nlohmann::json value = vantrel::ParseScriptValue(line, words, from);
    // A failed `expect` prints the value in its message this way.
    const std::string shown = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Require(!shown.empty());
    // An expected value must at least match itself, or `expect` could never
    // hold for it. The comparison recurses along both values at once, and
    // the game's own values are shallow, so a real `expect` never recurses
    // deeper than they are; comparing a deeply nested value with itself
    // would overflow the stack where the game cannot, so only values that
    // nest no deeper than the game's are compared.
    if (NestingBound(line) <= kMaxComparedNesting)
      Require(vantrel::ScriptValuesMatch(value, value));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  while (std::getline(in, line)) FuzzLine(line);
  return 0;
}
