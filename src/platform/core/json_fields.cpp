/*
 * Turns JSON text into typed values, checking each one before it reaches the caller's variable.
 * Parse builds one document, and each reader is a pointer to a node, the path to it and a share of
 * that document. A read looks its key up with Find, lets Absent answer if nothing is there, and
 * otherwise checks the type and limits before writing the target. Failures end in Report, which
 * stores the message in the shared document, so ok() and error() answer for the whole document and
 * not for one reader.
 */
#include "platform/core/json_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace vantrel {

using nlohmann::json;

// Readers hold raw pointers into root, so root must not change once Parse has handed out a reader;
// the shared pointer in each reader keeps it alive. An empty error means that no read has failed.
struct JsonReader::Document {
  std::string file;
  std::string error;
  json root;
};

namespace {

// Long enough to show a point or a short list whole, short enough that a
// whole course pasted in the wrong place stays one readable log line.
constexpr std::size_t kShownLength = 60;

// A reader's node_ is dereferenced without a null check, so a missing optional object or a failed
// parse needs a real empty node. The static gives one whose address stays good until the program
// exits.
const json& EmptyObject() {
  static const json empty = json::object();
  return empty;
}

const json& EmptyArray() {
  static const json empty = json::array();
  return empty;
}

// The value as the file writes it, cut on a whole UTF-8 character when it
// is long.
std::string Shown(const json& value) {
  // Indent -1 keeps the value on one line. With the default handler, dump throws on invalid UTF-8;
  // replace writes a substitute character instead.
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() <= kShownLength) return text;
  // Three bytes are kept for the dots, so the result is at most 60 bytes. A text of 80 bytes is
  // cut at 57, or a little earlier if byte 57 is in the middle of a character.
  std::size_t cut = kShownLength - 3;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text + "...";
}

// Without a precision, to_chars writes the fewest digits that read back as the same double, so a
// limit shows as 1 or 0.5 and not 1.000000. 32 bytes hold any double in this form.
std::string Shortest(double v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// The rule a value broke; a limit at the type's own end is left unsaid.
std::string RangeProblem(double min, double max, double lowest, double highest) {
  // With min 1 and max left at the type's highest, only hasMin is true and the text is "must be at
  // least 1".
  const bool hasMin = min > lowest, hasMax = max < highest;
  if (hasMin && hasMax) return "must be between " + Shortest(min) + " and " + Shortest(max);
  if (hasMin) return "must be at least " + Shortest(min);
  if (hasMax) return "must be at most " + Shortest(max);
  // Reached when both limits are the type's own, for example 1e39 read as a float with the default
  // limits.
  return "is out of range";
}

std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "an array of 3 numbers", "an array of 2 to 4 numbers", ...
std::string ArrayOf(std::size_t minCount, std::size_t maxCount, const char* one, const char* many) {
  // The equal case comes first so that a fixed count reads "an array of 3 numbers" and not "3 to
  // 3".
  if (minCount == maxCount) return "an array of " + Counted(minCount, one, many);
  if (maxCount != JsonReader::kAnyCount)
    return "an array of " + std::to_string(minCount) + " to " + Counted(maxCount, one, many);
  if (minCount > 0) return "an array of at least " + Counted(minCount, one, many);
  return std::string("an array of ") + many;
}

// Finds where a text stops being JSON, so that the message can send the
// reader of a hand-edited file to the line. Only the error is kept.
class SyntaxErrorFinder : public nlohmann::json_sax<json> {
 public:
  std::size_t position = 0;

  // Returning true tells the parser to go on, so the values are dropped and it runs until the
  // first error.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string&,
                   const nlohmann::detail::exception&) override {
    position = at;
    // False stops the parser here, which keeps the first error's position.
    return false;
  }
};

std::string SyntaxProblem(const std::string& text) {
  SyntaxErrorFinder finder;
  // Parse calls this after the text was refused, so success here would leave no position to show
  // and the message goes without one.
  if (json::sax_parse(text, &finder)) return "not valid JSON";
  // The parser counts the characters it read, the offending one included.
  const std::size_t at = std::min(finder.position > 0 ? finder.position - 1 : 0, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "not valid JSON (line " + std::to_string(line) + ", column " + std::to_string(column) +
         ")";
}

}  // namespace

JsonReader::JsonReader(std::shared_ptr<Document> document, const json* node, std::string path)
    : document_(std::move(document)), node_(node), path_(std::move(path)) {}

JsonReader JsonReader::Parse(const std::string& text, const std::string& file) {
  auto document = std::make_shared<Document>();
  document->file = file;
  // The false argument turns exceptions off; bad text gives a discarded value, tested on the next
  // line.
  document->root = json::parse(text, nullptr, false);
  const bool parsed = !document->root.is_discarded();
  const bool isObject = parsed && document->root.is_object();
  // After a failure the reader stands on an empty object, so later reads find no key and optional
  // targets keep their values.
  JsonReader reader(document, isObject ? &document->root : &EmptyObject(), "");
  if (!parsed)
    reader.Report("", nullptr, SyntaxProblem(text));
  else if (!isObject)
    reader.Report("", &document->root, "expected an object at the top level");
  return reader;
}

bool JsonReader::ok() const { return document_->error.empty(); }

const std::string& JsonReader::error() const { return document_->error; }

bool JsonReader::Has(Key key) const { return Find(key) != nullptr; }

std::size_t JsonReader::size() const { return node_->size(); }

// Returns null when the kind of key does not fit the node, such as a name on an array. A key whose
// value is JSON null is found, so the typed reads report a wrong type and not a missing key. A
// negative index became SIZE_MAX in Key and fails the size test.
const json* JsonReader::Find(const Key& key) const {
  if (key.isIndex_)
    return node_->is_array() && key.index_ < node_->size() ? &(*node_)[key.index_] : nullptr;
  if (!node_->is_object()) return nullptr;
  const auto it = node_->find(std::string(key.name_));
  return it == node_->end() ? nullptr : &*it;
}

// Under "spots", index 2 gives "spots[2]", and the key "name" below that gives "spots[2].name".
// The empty top path adds no leading dot.
std::string JsonReader::PathOf(const Key& key) const {
  if (key.isIndex_) return path_ + "[" + std::to_string(key.index_) + "]";
  if (path_.empty()) return std::string(key.name_);
  return path_ + "." + std::string(key.name_);
}

bool JsonReader::Report(const std::string& path, const json* value,
                        const std::string& problem) const {
  // Later failures often follow from the first, so they are dropped before any text is built.
  if (!document_->error.empty()) return false;
  std::string message = document_->file;
  // The separator goes in only when something stands before it, so an empty file name or path
  // leaves no stray colon.
  if (!path.empty()) message += (message.empty() ? "" : ": ") + path;
  message += (message.empty() ? "" : ": ") + problem;
  if (value) message += ", got " + Shown(*value);
  document_->error = std::move(message);
  return false;
}

// Callers pass this result straight on: true means success with the target untouched. Object and
// Array take true as the sign to return an empty reader.
bool JsonReader::Absent(const Key& key, Need need) const {
  if (need == kOptional) return true;
  return Report(PathOf(key), nullptr, key.isIndex_ ? "missing entry" : "missing required key");
}

bool JsonReader::Fail(Key key, const std::string& problem) const {
  // If the key is missing, Find gives null and the message ends without the "got" part.
  return Report(PathOf(key), Find(key), problem);
}

bool JsonReader::TakeNumber(const std::string& path, const json& value, double min, double max,
                            double& out) const {
  if (!value.is_number()) return Report(path, &value, "expected a number");
  // A float must hold the value whatever limits the caller gave.
  min = std::max(min, kLowest);
  // A wider limit from the caller, such as 1e300, becomes the float's own end, which RangeProblem
  // then leaves unsaid.
  max = std::min(max, kHighest);
  const double v = value.get<double>();
  // Written as a negated test so that a NaN, for which both comparisons are false, is refused too.
  if (!(v >= min && v <= max))
    return Report(path, &value, RangeProblem(min, max, kLowest, kHighest));
  out = v;
  return true;
}

// The count may be at most 3, the size of the local buffer, and `out` must have room for that many
// floats.
bool JsonReader::TakePoint(const Key& key, const json& value, std::size_t count, float* out) const {
  const std::string path = PathOf(key);
  if (!value.is_array() || value.size() != count)
    return Report(path, &value, "expected " + ArrayOf(count, count, "number", "numbers"));
  // Collected here first, so a bad second entry does not leave `out` half written.
  float taken[3] = {0, 0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    double v = 0;
    if (!TakeNumber(path + "[" + std::to_string(i) + "]", value[i], kLowest, kHighest, v))
      return false;
    taken[i] = static_cast<float>(v);
  }
  std::copy(taken, taken + count, out);
  return true;
}

bool JsonReader::Number(Key key, float& out, double min, double max, Need need) const {
  const json* value = Find(key);
  if (!value) return Absent(key, need);
  double v = 0;
  if (!TakeNumber(PathOf(key), *value, min, max, v)) return false;
  // TakeNumber has kept v inside the float range, so the cast may round but cannot overflow.
  out = static_cast<float>(v);
  return true;
}

bool JsonReader::Int(Key key, int& out, int min, int max, Need need) const {
  const json* value = Find(key);
  if (!value) return Absent(key, need);
  const std::string path = PathOf(key);
  if (!value->is_number()) return Report(path, value, "expected an integer");
  // Every int is exact in a double, and a larger value is refused by the
  // range whether or not it rounded.
  const double v = value->get<double>();
  // Comes before the range test, so with limits 0 to 10 the value 12.5 is told "expected an
  // integer" and 12 "must be between 0 and 10".
  if (std::floor(v) != v) return Report(path, value, "expected an integer");
  if (v < min || v > max) return Report(path, value, RangeProblem(min, max, INT_MIN, INT_MAX));
  out = static_cast<int>(v);
  return true;
}

bool JsonReader::Bool(Key key, bool& out, Need need) const {
  const json* value = Find(key);
  if (!value) return Absent(key, need);
  if (!value->is_boolean()) return Report(PathOf(key), value, "expected true or false");
  out = value->get<bool>();
  return true;
}

bool JsonReader::String(Key key, std::string& out, Need need) const {
  const json* value = Find(key);
  if (!value) return Absent(key, need);
  if (!value->is_string()) return Report(PathOf(key), value, "expected a string");
  out = value->get<std::string>();
  return true;
}

bool JsonReader::Vector2(Key key, vantrel::Vector2& out, Need need) const {
  const json* value = Find(key);
  if (!value) return Absent(key, need);
  // Left unset, because it is read only after TakePoint has filled both entries.
  float xy[2];
  if (!TakePoint(key, *value, 2, xy)) return false;
  out = {xy[0], xy[1]};
  return true;
}

bool JsonReader::Vector3(Key key, vantrel::Vector3& out, Need need) const {
  const json* value = Find(key);
  if (!value) return Absent(key, need);
  float xyz[3];
  if (!TakePoint(key, *value, 3, xyz)) return false;
  out = {xyz[0], xyz[1], xyz[2]};
  return true;
}

bool JsonReader::Numbers(Key key, std::vector<float>& out, std::size_t minCount,
                         std::size_t maxCount, double min, double max, Need need) const {
  const json* value = Find(key);
  if (!value) return Absent(key, need);
  const std::string path = PathOf(key);
  // With kAnyCount as maxCount the upper test can never be true, so the length has no upper limit.
  if (!value->is_array() || value->size() < minCount || value->size() > maxCount)
    return Report(path, value, "expected " + ArrayOf(minCount, maxCount, "number", "numbers"));
  // A separate list keeps `out` as it was when an entry fails halfway through.
  std::vector<float> list;
  list.reserve(value->size());
  for (std::size_t i = 0; i < value->size(); ++i) {
    double v = 0;
    if (!TakeNumber(path + "[" + std::to_string(i) + "]", (*value)[i], min, max, v)) return false;
    list.push_back(static_cast<float>(v));
  }
  out = std::move(list);
  return true;
}

std::optional<JsonReader> JsonReader::Object(Key key, Need need) const {
  const json* value = Find(key);
  if (!value) {
    if (!Absent(key, need)) return std::nullopt;
    // The empty reader still carries the key's path, so a required read below it names the full
    // place, such as "terrain.size".
    return JsonReader(document_, &EmptyObject(), PathOf(key));
  }
  if (!value->is_object()) {
    Report(PathOf(key), value, "expected an object");
    return std::nullopt;
  }
  return JsonReader(document_, value, PathOf(key));
}

std::optional<JsonReader> JsonReader::Array(Key key, Need need, std::size_t minCount) const {
  const json* value = Find(key);
  if (!value) {
    if (!Absent(key, need)) return std::nullopt;
    return JsonReader(document_, &EmptyArray(), PathOf(key));
  }
  // The minimum binds only an array that is present; a missing optional one comes back empty even
  // when minCount is above 0.
  if (!value->is_array() || value->size() < minCount) {
    // A minCount of 1 reads "an array of at least 1 entry".
    const std::string wanted =
        minCount > 0 ? ArrayOf(minCount, kAnyCount, "entry", "entries") : "an array";
    Report(PathOf(key), value, "expected " + wanted);
    return std::nullopt;
  }
  return JsonReader(document_, value, PathOf(key));
}

}  // namespace vantrel
