/*
 * Reads a script line by line, splits each line into words and hands it to the command registered
 * under the first word. A command returns an empty string on success or an error text, which
 * RunLine prints as JSON with the line number. Commands that need the game to react step it
 * through Frames, so game time passes only inside commands. The command table is shared by the
 * whole process and is filled when the first runner is built.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "ai/autopilot.h"
#include "app/script_car.h"
#include "app/script_hud.h"
#include "app/script_paths.h"
#include "app/script_pause.h"
#include "app/script_props.h"
#include "app/script_pursuit.h"
#include "app/script_services.h"
#include "app/script_ui.h"
#include "platform/core/input.h"
#include "platform/core/operations.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/store/preferences.h"
#include "state/config.h"
#include "state/config_fields.h"

namespace vantrel {

// ---------------------------------------------------------------- parsing

bool SplitScriptLine(const std::string& line, std::vector<ScriptWord>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A comment sign ends the line even directly after a word, so `a#b` yields just `a`. Inside
    // quotes it is ordinary text.
    if (c == '#') break;
    ScriptWord word;
    word.begin = i;
    // Quotes count only at the start of a word: `"a"b` makes two words, while `a"b` is one word
    // that keeps its quote.
    if (c == '"') {
      word.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // Only an escaped quote or backslash is unescaped; a backslash before anything else stays
        // in the text. The bounds check lets a backslash at the very end of the line be taken as
        // plain text, after which the quote is reported as unclosed.
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word.text += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word.text += line[i++];
        }
      }
      if (!closed) {
        error = "unclosed quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '#')
        word.text += line[i++];
    }
    // The end is one past the last character, closing quote included, which is what RawRest needs
    // to cut the original text.
    word.end = i;
    words.push_back(std::move(word));
  }
  return true;
}

namespace {
// The text of the line from word `from` to the comment or end.
std::string RawRest(const std::string& line, const std::vector<ScriptWord>& words, size_t from) {
  // Cuts the text out of the line by offsets instead of joining the words, because the words have
  // lost their quotes and the width of the blanks between them. For `expect p "a b" # x` from word
  // 2 this gives `"a b"` with its quotes, which still parses as a JSON string.
  if (from >= words.size()) return {};
  return line.substr(words[from].begin, words.back().end - words[from].begin);
}
}  // namespace

namespace {
// Printing and comparing a value recurse once per level of nesting, so a
// value nested deeper than any script needs is taken as plain text instead
// of overflowing the stack.
constexpr int kMaxValueDepth = 256;

// Scans the raw text before any parsing. Brackets inside strings are not counted, and a backslash
// there skips the next character so that an escaped quote does not end the string. 256 open levels
// pass; the 257th stops the scan.
bool NestedTooDeep(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (inString) {
      if (ch == '\\')
        ++i;
      else if (ch == '"')
        inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > kMaxValueDepth) return true;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return false;
}
}  // namespace

nlohmann::json ParseScriptValue(const std::string& line, const std::vector<ScriptWord>& words,
                                size_t from) {
  if (from >= words.size()) return nullptr;
  const std::string raw = RawRest(line, words, from);
  if (NestedTooDeep(raw)) return raw;
  // Exceptions are turned off here, so bad JSON comes back as a discarded value and the text
  // fallbacks below can take over.
  nlohmann::json parsed = nlohmann::json::parse(raw, nullptr, false);
  if (!parsed.is_discarded()) return parsed;
  // The single word is returned without its quotes. `"a\qb"` is not valid JSON because of the
  // `\q`, so it ends up here as the text a\qb; several words such as `New York` are returned as
  // raw text below.
  if (from + 1 == words.size()) return words[from].text;  // a bare or quoted word
  return raw;
}

// Numbers are compared before types, so 5 matches 5.0, but the string "5" does not match the
// number 5. With 100 expected, 100.005 passes (0.005 is under about 0.01) and 100.02 does not. The
// absolute limit of 1e-12 serves values next to zero, where a relative one shrinks to nothing: 0
// matches 1e-13 but not 0.001.
bool ScriptValuesMatch(const nlohmann::json& expected, const nlohmann::json& actual) {
  if (expected.is_number() && actual.is_number()) {
    const double a = expected.get<double>();
    const double b = actual.get<double>();
    if (a == b) return true;
    const double scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= 1e-4 * scale || std::fabs(a - b) < 1e-12;
  }
  if (expected.type() != actual.type()) return false;
  if (expected.is_array()) {
    if (expected.size() != actual.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i)
      if (!ScriptValuesMatch(expected[i], actual[i])) return false;
    return true;
  }
  if (expected.is_object()) {
    // With equal sizes, finding each expected key in the other object proves that neither has
    // extra keys.
    if (expected.size() != actual.size()) return false;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      auto other = actual.find(it.key());
      if (other == actual.end() || !ScriptValuesMatch(it.value(), *other)) return false;
    }
    return true;
  }
  return expected == actual;
}

// ---------------------------------------------------------------- runner

std::map<std::string, ScriptRunner::Command>& ScriptRunner::Commands() {
  // A static inside the function is built on first use, so commands can be registered at any
  // point, even during static initialisation.
  static std::map<std::string, Command> commands;
  return commands;
}

// Registering a name again replaces the earlier command without notice.
void ScriptRunner::RegisterCommand(const std::string& name, Command command) {
  Commands()[name] = std::move(command);
}

ScriptRunner::ScriptRunner(GameSession& session, std::ostream& out) : session_(session), out_(out) {
  // The tables outlive any one runner, so the registration is done once per process and later
  // runners reuse it.
  static bool registered = false;
  if (!registered) {
    registered = true;
    RegisterCorePaths();
    RegisterCoreCommands();
    RegisterUiScriptCommands();
    RegisterHudScriptCommands();
    RegisterPauseScriptPaths();
    RegisterServiceScriptPaths();
    RegisterCarScriptCommands();
    RegisterPursuitScriptCommands();
    RegisterPropScriptPaths();
  }
}

// Invalid UTF-8 is replaced because dump would otherwise throw on it. The flush lets a program
// reading the output see each line as soon as it is written.
void ScriptRunner::PrintJson(const nlohmann::json& j) {
  out_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  out_.flush();
}

// The termination request is tested before each frame, so a long run stops early. A count of zero
// or less runs nothing.
void ScriptRunner::Frames(int64_t n) {
  for (int64_t i = 0; i < n && !GameSession::terminationRequested(); ++i) session_.Frame();
}

// One error string serves both stages: a line that cannot be split skips the lookup and carries
// its error to the same report. Blank and comment-only lines succeed without running anything.
bool ScriptRunner::RunLine(const std::string& line, int lineNumber) {
  std::vector<ScriptWord> words;
  std::string error;
  if (SplitScriptLine(line, words, error)) {
    if (words.empty()) return true;
    auto it = Commands().find(words[0].text);
    error = it == Commands().end() ? "unknown command: " + words[0].text
                                   : it->second(*this, line, words);
  }
  if (error.empty()) return true;
  PrintJson({{"error", error}, {"line", lineNumber}});
  return false;
}

int ScriptRunner::Run(std::istream& in) {
  bool failed = false;
  std::string line;
  int number = 0;
  // Blank and comment lines are counted too, so the number in an error report matches the line in
  // the script, starting at 1. A failure is remembered but does not end the loop.
  while (!GameSession::terminationRequested() && std::getline(in, line)) {
    ++number;
    if (!RunLine(line, number)) failed = true;
  }
  return failed ? 2 : 0;
}

// ---------------------------------------------------------------- commands

namespace {
using Words = std::vector<ScriptWord>;

// The conversion throws on text that is no number or does not fit, which is caught and turned into
// false. Comparing the characters used with the length rejects trailing text such as `12x`. The
// output is left alone on failure.
bool ParseInt64(const std::string& s, int64_t& out) {
  try {
    size_t used = 0;
    const long long v = std::stoll(s, &used);
    if (used != s.size()) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

bool ParseFloat(const std::string& s, double& out) {
  try {
    size_t used = 0;
    const double v = std::stod(s, &used);
    // The conversion also accepts `nan` and `inf`, so those are refused here; callers can rely on
    // a finite value.
    if (used != s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

std::string CmdAutopilot(ScriptRunner&, const std::string&, const Words& w) {
  if (w.size() != 2 || (w[1].text != "on" && w[1].text != "off")) return "usage: autopilot on|off";
  if (w[1].text == "on")
    Autopilot::Engage();
  else
    Autopilot::Disengage();
  return "";
}

// Puts the player's car at a point, at rest, facing YAW degrees (default:
// as it faced), as a respawn would: a shortcut to a place a test needs.
// `place X Y Z [YAW]` puts the player's car down; `place NAME X Y Z [EX EY
// EZ]` any object of that name, turned by Euler angles. Either way at rest.
std::string CmdPlace(ScriptRunner&, const std::string&, const Words& w) {
  static const std::string usage =
      "usage: place X Y Z [YAW] or place NAME X Y Z [EX EY EZ] (metres, degrees)";
  double first = 0;
  // The first argument decides the form: if it is not a number, it is a name. `place 1 2 3 90`
  // leaves 4 numbers from word 1 on, and `place Box 1 2 3` leaves 3 from word 2 on. An object
  // whose name is itself a number cannot be addressed this way.
  const bool named = w.size() >= 2 && !ParseFloat(w[1].text, first);
  const size_t from = named ? 2 : 1;
  const size_t count = w.size() - std::min(w.size(), from);
  if (named ? (count != 3 && count != 6) : (count != 3 && count != 4)) return usage;
  double p[6] = {0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < count; ++i)
    if (!ParseFloat(w[from + i].text, p[i]) || std::fabs(p[i]) > 1e5) return usage;
  GameObject* target = GameObject::Find(named ? w[1].text : std::string("Player"));
  if (!target) return named ? "no object named " + w[1].text : "no player's car to place";
  const Vector3 at(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
  // Without angles the object keeps the rotation it had.
  Quaternion facing = target->transform().rotation();
  if (!named && count == 4) facing = Quaternion::Euler(0, static_cast<float>(p[3]), 0);
  if (named && count == 6)
    facing = Quaternion::Euler(static_cast<float>(p[3]), static_cast<float>(p[4]),
                               static_cast<float>(p[5]));
  target->transform().setPosition(at);
  target->transform().setRotation(facing);
  // The body gets the same pose as the transform, and its velocities are cleared so that it does
  // not carry its old motion on from the new place.
  if (auto* body = target->GetComponent<Rigidbody>()) {
    body->setPosition(at);
    body->setRotation(facing);
    body->setVelocity(Vector3::zero());
    body->setAngularVelocity(Vector3::zero());
  }
  // What stands near the car is shown again from the next frame on.
  Config::refreshObjectQualityTime = 999;
  return {};
}

std::string CmdFrames(ScriptRunner& r, const std::string&, const Words& w) {
  int64_t n = 0;
  if (w.size() != 2 || !ParseInt64(w[1].text, n) || n < 0 || n > 100000000)
    return "usage: frames N (a whole number of frames)";
  r.Frames(n);
  return {};
}

std::string CmdSeconds(ScriptRunner& r, const std::string&, const Words& w) {
  double s = 0;
  if (w.size() != 2 || !ParseFloat(w[1].text, s) || s < 0 || s > 1e6)
    return "usage: seconds S (seconds of unscaled time)";
  // Rounds up to whole frames. Taking off 1e-6 first keeps rounding noise from adding a frame: a
  // quotient of 60.0000000001 gives 60 frames, not 61, while 60.5 still gives 61. Zero seconds
  // runs no frame.
  r.Frames(static_cast<int64_t>(std::ceil(s / GameSession::kFrameSeconds - 1e-6)));
  return {};
}

std::string CmdLoad(ScriptRunner& r, const std::string&, const Words& w) {
  if (w.size() != 2) return "usage: load SCENE";
  if (!SceneManager::Exists(w[1].text)) return "no scene named " + w[1].text;
  if (!r.session().engine().LoadSceneNow(w[1].text))
    return "scene " + w[1].text + " could not be loaded";
  // One frame is run so that the next command meets a scene that has already been stepped once.
  r.Frames(1);
  return {};
}

std::string CmdClock(ScriptRunner& r, const std::string&, const Words& w) {
  if (w.size() != 2) return "usage: clock +S or clock YYYY-MM-DDTHH:MM:SS";
  ManualClock* clock = r.session().manualClock();
  if (!clock) return "the wall clock of this run cannot be moved";
  const std::string& arg = w[1].text;
  if (!arg.empty() && arg[0] == '+') {
    double s = 0;
    // The sign is cut off before parsing, so a lone `+` fails as no number and `+-5` fails as
    // negative.
    if (!ParseFloat(arg.substr(1), s) || s < 0) return "clock +S needs a number of seconds";
    clock->Advance(s);
    return {};
  }
  auto when = DateTime::Parse(arg);
  if (!when) return "clock needs +S or a valid YYYY-MM-DDTHH:MM:SS";
  clock->Set(*when);
  return {};
}

std::string CmdTouch(ScriptRunner& r, const std::string&, const Words& w) {
  int64_t id = 0;
  double x = 0, y = 0;
  if (w.size() != 5 || !ParseInt64(w[1].text, id) || !ParseFloat(w[3].text, x) ||
      !ParseFloat(w[4].text, y) || id < 0 || id > 100)
    return "usage: touch ID began|moved|stationary|ended X Y";
  static const std::map<std::string, TouchPhase> kPhases = {{"began", TouchPhase::Began},
                                                            {"moved", TouchPhase::Moved},
                                                            {"stationary", TouchPhase::Stationary},
                                                            {"ended", TouchPhase::Ended}};
  auto phase = kPhases.find(w[2].text);
  if (phase == kPhases.end()) return "touch phase must be began, moved, stationary or ended";
  // A refused touch is reported by its phase: a `began` needs the finger up, the other phases need
  // it down. No frame is run in that case.
  if (!r.session().engine().input().InjectTouch(
          static_cast<int>(id), phase->second,
          Vector2(static_cast<float>(x), static_cast<float>(y)))) {
    return "touch " + w[1].text + " " + w[2].text +
           (phase->second == TouchPhase::Began ? ": that finger is already down"
                                               : ": that finger is not down");
  }
  r.Frames(1);
  return {};
}

std::string CmdKey(ScriptRunner& r, const std::string&, const Words& w) {
  if (w.size() == 2 && (w[1].text == "back" || w[1].text == "lights")) {
    // A tap runs its own frame, whereas setting an axis below does not: that value is there for
    // the frames which later commands run.
    r.session().engine().input().TapKey(w[1].text == "back" ? KeyCode::Escape : KeyCode::L);
    r.Frames(1);
    return {};
  }
  double v = 0;
  if (w.size() != 3 || (w[1].text != "Horizontal" && w[1].text != "Vertical") ||
      !ParseFloat(w[2].text, v) || v < -1 || v > 1)
    return "usage: key Horizontal|Vertical VALUE (-1 to 1), key back or key lights";
  r.session().engine().input().SetAxis(w[1].text, static_cast<float>(v));
  return {};
}

std::string CmdCall(ScriptRunner&, const std::string&, const Words& w) {
  if (w.size() < 2 || w[1].text.find('.') == std::string::npos)
    return "usage: call TYPE.OPERATION [ARGS]";
  OperationRegistry::Args args;
  // Arguments are passed on as text with their quotes removed, and the text that the operation
  // returns becomes the result of the command.
  for (size_t i = 2; i < w.size(); ++i) args.push_back(w[i].text);
  return OperationRegistry::Call(w[1].text, args);
}

// Expects the second word to start with `pref.`, which CmdSet has checked; the five characters cut
// off below are that prefix.
std::string SetPref(const std::string& line, const Words& w) {
  if (w.size() < 4) return "usage: set pref.KEY int|float|string VALUE";
  const std::string key = w[1].text.substr(5);
  if (key.empty()) return "set pref. needs a key";
  const std::string& type = w[2].text;
  const nlohmann::json value = ParseScriptValue(line, w, 3);
  if (type == "int") {
    // A number written with a fraction, such as 5.0, is not an integer to the JSON parser and is
    // refused.
    if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        value.get<int64_t>() > std::numeric_limits<int32_t>::max())
      return "an int preference needs a whole number within 32 bits";
    PlayerPrefs::SetInt(key, static_cast<int32_t>(value.get<int64_t>()));
  } else if (type == "float") {
    // The range is checked while the value is still a double, because converting one beyond the
    // range of float is undefined.
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        std::fabs(value.get<double>()) > std::numeric_limits<float>::max())
      return "a float preference needs a finite number";
    PlayerPrefs::SetFloat(key, static_cast<float>(value.get<double>()));
  } else if (type == "string") {
    // The value has been through the JSON parser, so anything but a string is written out again:
    // `[1, 2]` is stored as `[1,2]`. Quote the value to keep its exact text.
    PlayerPrefs::SetString(key, value.is_string() ? value.get<std::string>() : value.dump());
  } else {
    return "preference type must be int, float or string";
  }
  // Saved at once, so that a failure to write is reported on the line that caused it.
  if (!PlayerPrefs::TrySave()) return "the preference store could not save";
  return {};
}

std::string CmdSet(ScriptRunner&, const std::string& line, const Words& w) {
  if (w.size() >= 2 && w[1].text.rfind("pref.", 0) == 0) return SetPref(line, w);
  if (w.size() < 3 || w[1].text.rfind("config.", 0) != 0)
    return "usage: set config.FIELD VALUE or set pref.KEY int|float|string VALUE";
  return SetConfigField(w[1].text.substr(7), ParseScriptValue(line, w, 2));
}

std::string CmdGet(ScriptRunner& r, const std::string&, const Words& w) {
  if (w.size() != 2) return "usage: get PATH";
  PathValue v = ReadPath(w[1].text);
  if (!v.error.empty()) return v.error;
  r.PrintJson({{"get", w[1].text}, {"value", v.value}});
  return {};
}

std::string CmdExpect(ScriptRunner& r, const std::string& line, const Words& w) {
  if (w.size() < 3) return "usage: expect PATH VALUE";
  PathValue v = ReadPath(w[1].text);
  if (!v.error.empty()) return v.error;
  // The value is printed before it is compared, so the output holds the actual value even when the
  // expectation fails. A path that cannot be read ends the command earlier and prints no value.
  r.PrintJson({{"get", w[1].text}, {"value", v.value}});
  const nlohmann::json expected = ParseScriptValue(line, w, 2);
  if (!ScriptValuesMatch(expected, v.value))
    return "expected " + w[1].text + " to be " +
           expected.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ", got " +
           v.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return {};
}
}  // namespace

// The returned stream belongs to the caller's `file` or is standard input, so it must not be
// deleted, and `file` has to live as long as the stream is read.
std::istream* OpenScriptSource(const std::string& source, std::ifstream& file, std::ostream& err) {
  if (source == "-") return &std::cin;
  file.open(source);
  if (!file) {
    err << "vantrel: cannot read script " << source << "\n";
    return nullptr;
  }
  return &file;
}

void ScriptRunner::RegisterCoreCommands() {
  RegisterCommand("frames", CmdFrames);
  RegisterCommand("seconds", CmdSeconds);
  RegisterCommand("load", CmdLoad);
  RegisterCommand("clock", CmdClock);
  RegisterCommand("touch", CmdTouch);
  RegisterCommand("key", CmdKey);
  RegisterCommand("call", CmdCall);
  RegisterCommand("set", CmdSet);
  RegisterCommand("get", CmdGet);
  RegisterCommand("expect", CmdExpect);
  RegisterCommand("autopilot", CmdAutopilot);
  RegisterCommand("place", CmdPlace);
}

}  // namespace vantrel
