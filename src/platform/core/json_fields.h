// Typed reading of the game's JSON data files. A data file that a modder or
// a broken install leaves malformed must give the loader a plain answer
// (the file is bad, and why) instead of an exception from deep inside the
// JSON library, so every read here checks the type and the range of the
// value before it takes it, and reports the first problem with the file,
// the key's path and the offending value:
//
//   city.json: terrain.size: expected a number, got "big"
//   tracks.json: spots[2].name: expected a string, got 5
//
// A reader stands for one object or array of a document. Reads name a key
// of an object ("size") or an index of an array (2); Object and Array
// descend and return a reader whose path goes on from this one, sharing the
// document and the first error. An optional key that is missing leaves the
// target untouched, so the target's initial value is the default.
//
//   const JsonReader root = JsonReader::Parse(text, "city.json");
//   const std::optional<JsonReader> terrain = root.Object("terrain");
//   if (!terrain || !terrain->Number("size", layout.terrainSize, 1)) {
//     error = root.error();
//     return false;
//   }
//
// Threading: a reader and the readers made from it belong to one thread.
#pragma once

#include <cfloat>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace vantrel {

class JsonReader {
 public:
  enum Need { kOptional, kRequired };

  // The widest limits of a number: every value a float can hold.
  static constexpr double kLowest = -FLT_MAX;
  static constexpr double kHighest = FLT_MAX;
  static constexpr std::size_t kAnyCount = SIZE_MAX;

  // A key of an object or an index of an array. The conversions are
  // implicit so that a read names its key as plainly as the file does; a
  // key refers to the caller's text, so it lives only for its call.
  class Key {
   public:
    Key(const char* name) : name_(name) {}
    Key(const std::string& name) : name_(name) {}
    Key(std::size_t index) : index_(index), isIndex_(true) {}
    // A literal index (0) would otherwise be ambiguous between a name and a
    // size_t; a negative index names no entry.
    Key(int index)
        : index_(index < 0 ? SIZE_MAX : static_cast<std::size_t>(index)), isIndex_(true) {}

   private:
    friend class JsonReader;
    std::string_view name_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
  };

  // Parses `text`, the contents of `file` (the name every message starts
  // with). The document must be a JSON object; when it is not, the reader
  // holds the reason, reads an empty object and ok() is false.
  [[nodiscard]] static JsonReader Parse(const std::string& text, const std::string& file);

  // True while no read of this document has failed.
  [[nodiscard]] bool ok() const;
  // The first failure, "file: path: problem"; empty while ok().
  const std::string& error() const;
  // Where this reader stands in the document ("spots[2].respawn"; empty at
  // the top).
  const std::string& path() const { return path_; }
  // The object or array this reader stands for, to walk its keys.
  const nlohmann::json& value() const { return *node_; }
  bool Has(Key key) const;
  std::size_t size() const;

  // The typed reads. Each is true when the value was taken, or when an
  // optional key is missing (the target keeps its value); false, with the
  // error recorded, for a wrong type, a value out of [min, max] or a
  // missing required key.
  [[nodiscard]] bool Number(Key key, float& out, double min = kLowest, double max = kHighest,
                            Need need = kOptional) const;
  // An integer; a number with a fraction is refused, 3.0 counts as 3.
  [[nodiscard]] bool Int(Key key, int& out, int min = INT_MIN, int max = INT_MAX,
                         Need need = kOptional) const;
  [[nodiscard]] bool Bool(Key key, bool& out, Need need = kOptional) const;
  [[nodiscard]] bool String(Key key, std::string& out, Need need = kOptional) const;
  // Points from arrays of exactly two or three numbers.
  [[nodiscard]] bool Vector2(Key key, vantrel::Vector2& out, Need need = kOptional) const;
  [[nodiscard]] bool Vector3(Key key, vantrel::Vector3& out, Need need = kOptional) const;
  // An array of minCount..maxCount numbers, each in [min, max]; replaces
  // `out` when the key is there.
  [[nodiscard]] bool Numbers(Key key, std::vector<float>& out, std::size_t minCount,
                             std::size_t maxCount, double min = kLowest, double max = kHighest,
                             Need need = kOptional) const;

  // The object (or the array of at least minCount entries) at `key`, as a
  // reader; an optional key that is missing gives an empty one. nullopt,
  // with the error recorded, when the value has another type or a
  // required key is missing.
  [[nodiscard]] std::optional<JsonReader> Object(Key key, Need need = kOptional) const;
  [[nodiscard]] std::optional<JsonReader> Array(Key key, Need need = kOptional,
                                                std::size_t minCount = 0) const;

  // Records a problem the typed reads cannot see (an unknown name, a
  // repeated id) about the value at `key`, and returns false so that a
  // caller can `return reader.Fail(...)`.
  bool Fail(Key key, const std::string& problem) const;

 private:
  struct Document;

  JsonReader(std::shared_ptr<Document> document, const nlohmann::json* node, std::string path);

  const nlohmann::json* Find(const Key& key) const;
  std::string PathOf(const Key& key) const;
  // Records "file: path: problem, got VALUE" unless an error is already
  // held; always false.
  bool Report(const std::string& path, const nlohmann::json* value,
              const std::string& problem) const;
  // The answer of a read whose key is missing.
  bool Absent(const Key& key, Need need) const;
  bool TakeNumber(const std::string& path, const nlohmann::json& value, double min, double max,
                  double& out) const;
  bool TakePoint(const Key& key, const nlohmann::json& value, std::size_t count, float* out) const;

  std::shared_ptr<Document> document_;
  const nlohmann::json* node_ = nullptr;
  std::string path_;
};

}  // namespace vantrel
