// The typed reader of the data files: values of the right type are taken,
// anything else is refused with the file, the key's path and the value, and
// no read of any JSON value throws.
#include "platform/core/json_fields.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

// Parses small JSON texts and reads them through JsonReader, whose typed reads return success and
// write the value into their argument. A missing optional key counts as success and leaves the
// argument alone; a refused value returns false and records a message. Readers obtained by
// descending into objects and arrays share that record with the root, and only its first message
// is kept, so tests that expect several different messages parse a new document for each.
TEST(JsonReaderTest, ReadsValuesOfTheirTypeAndKeepsDefaultsForMissingKeys) {
  const JsonReader r = JsonReader::Parse(
      R"({"f": 2.5, "whole": 4, "i": 7, "i3": 3.0, "b": false, "s": "Docker",
          "p2": [1, -2], "p3": [1, 2.5, -3], "list": [0.5, 1]})",
      "test.json");
  ASSERT_TRUE(r.ok()) << r.error();
  float f = 0, whole = 0, absent = 9;
  int i = 0, i3 = 0, absentInt = 9;
  bool b = true;
  std::string s;
  Vector2 p2;
  Vector3 p3;
  // Holds a value beforehand to show that a successful read replaces the contents and does not
  // append to them.
  std::vector<float> list{7};
  // The absent key must return true as well, or the chain of reads would fail; its target keeps
  // the 9.
  EXPECT_TRUE(r.Number("f", f) && r.Number("whole", whole) && r.Number("none", absent));
  // What counts for an integer is the value and not the notation, so 3.0 is taken as 3.
  EXPECT_TRUE(r.Int("i", i) && r.Int("i3", i3) && r.Int("none", absentInt));
  EXPECT_TRUE(r.Bool("b", b) && r.String("s", s) && r.Vector2("p2", p2) && r.Vector3("p3", p3));
  // The arguments after the target are the least and greatest number of entries, then the limits
  // for each entry.
  EXPECT_TRUE(r.Numbers("list", list, 1, 3, 0, 1));
  EXPECT_FLOAT_EQ(f, 2.5f);
  EXPECT_FLOAT_EQ(whole, 4);
  EXPECT_FLOAT_EQ(absent, 9);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(i3, 3);
  EXPECT_EQ(absentInt, 9);
  EXPECT_FALSE(b);
  EXPECT_EQ(s, "Docker");
  EXPECT_EQ(p2, Vector2(1, -2));
  EXPECT_EQ(p3, Vector3(1, 2.5f, -3));
  EXPECT_EQ(list, (std::vector<float>{0.5f, 1}));
  // Limits are inclusive.
  EXPECT_TRUE(r.Number("f", f, 2.5, 2.5) && r.Int("i", i, 7, 7));
  // Reading keys that are not there has left no error behind.
  EXPECT_TRUE(r.ok());
}

// One read of {"v": ...} per row, and the whole message it must leave.
struct Refusal {
  const char* document;
  // Returns what the read returned; for Object and Array, which give an optional, it tells whether
  // there is a value.
  std::function<bool(const JsonReader&)> read;
  const char* message;
};

TEST(JsonReaderTest, RefusesWrongTypesRangesAndMissingKeysNamingFileKeyAndValue) {
  float f = 0;
  int i = 0;
  bool b = false;
  std::string s;
  Vector2 p2;
  Vector3 p3;
  std::vector<float> list;
  // The limits given decide the wording: a lower one alone gives "at least", an upper one alone
  // "at most", both "between". Two rows fail without any limits given: 1e39 lies above the largest
  // float, about 3.4e38, and 3000000000 above the largest 32-bit int, 2147483647. Problems inside
  // an array name the entry, as in v[1], while a wrong number of entries names the array.
  const Refusal rows[] = {
      {R"({"v": "big"})", [&](const JsonReader& r) { return r.Number("v", f); },
       R"(f.json: v: expected a number, got "big")"},
      {R"({"v": null})", [&](const JsonReader& r) { return r.Number("v", f); },
       "f.json: v: expected a number, got null"},
      {R"({"v": -1})", [&](const JsonReader& r) { return r.Number("v", f, 0); },
       "f.json: v: must be at least 0, got -1"},
      {R"({"v": 11})",
       [&](const JsonReader& r) { return r.Number("v", f, JsonReader::kLowest, 10); },
       "f.json: v: must be at most 10, got 11"},
      {R"({"v": 1.5})", [&](const JsonReader& r) { return r.Number("v", f, 0, 1); },
       "f.json: v: must be between 0 and 1, got 1.5"},
      // Beyond what a float holds, whatever the limits.
      {R"({"v": 1e39})", [&](const JsonReader& r) { return r.Number("v", f); },
       "f.json: v: is out of range, got 1e+39"},
      {R"({"v": 2.5})", [&](const JsonReader& r) { return r.Int("v", i); },
       "f.json: v: expected an integer, got 2.5"},
      {R"({"v": true})", [&](const JsonReader& r) { return r.Int("v", i); },
       "f.json: v: expected an integer, got true"},
      {R"({"v": 3000000000})", [&](const JsonReader& r) { return r.Int("v", i); },
       "f.json: v: is out of range, got 3000000000"},
      {R"({"v": 0})", [&](const JsonReader& r) { return r.Int("v", i, 1); },
       "f.json: v: must be at least 1, got 0"},
      {R"({"v": "yes"})", [&](const JsonReader& r) { return r.Bool("v", b); },
       R"(f.json: v: expected true or false, got "yes")"},
      {R"({"v": 1})", [&](const JsonReader& r) { return r.Bool("v", b); },
       "f.json: v: expected true or false, got 1"},
      {R"({"v": 5})", [&](const JsonReader& r) { return r.String("v", s); },
       "f.json: v: expected a string, got 5"},
      {R"({"v": {"x": 1}})", [&](const JsonReader& r) { return r.Vector2("v", p2); },
       R"(f.json: v: expected an array of 2 numbers, got {"x":1})"},
      {R"({"v": [1, 2]})", [&](const JsonReader& r) { return r.Vector3("v", p3); },
       "f.json: v: expected an array of 3 numbers, got [1,2]"},
      {R"({"v": [1, "y", 3]})", [&](const JsonReader& r) { return r.Vector3("v", p3); },
       R"(f.json: v[1]: expected a number, got "y")"},
      {R"({"v": [1]})", [&](const JsonReader& r) { return r.Numbers("v", list, 2, 4); },
       "f.json: v: expected an array of 2 to 4 numbers, got [1]"},
      {R"({"v": [0, 1, 1.5]})",
       [&](const JsonReader& r) { return r.Numbers("v", list, 0, 9, 0, 1); },
       "f.json: v[2]: must be between 0 and 1, got 1.5"},
      {R"({"v": 1})",
       [&](const JsonReader& r) { return r.Number("w", f, 0, 1, JsonReader::kRequired); },
       "f.json: w: missing required key"},
      {R"({"v": [1]})", [&](const JsonReader& r) { return r.Object("v").has_value(); },
       "f.json: v: expected an object, got [1]"},
      {R"({"v": [1]})",
       [&](const JsonReader& r) { return r.Array("v", JsonReader::kOptional, 2).has_value(); },
       "f.json: v: expected an array of at least 2 entries, got [1]"},
      {R"({})",
       [&](const JsonReader& r) { return r.Array("v", JsonReader::kRequired).has_value(); },
       "f.json: v: missing required key"},
  };
  for (const Refusal& row : rows) {
    // A new reader for each row, since an earlier row's message would otherwise stand in place of
    // the one expected.
    const JsonReader r = JsonReader::Parse(row.document, "f.json");
    // The document itself must be accepted, so that the failure below can come only from the read.
    ASSERT_TRUE(r.ok()) << row.document;
    EXPECT_FALSE(row.read(r)) << row.message;
    EXPECT_FALSE(r.ok()) << row.message;
    EXPECT_EQ(r.error(), row.message);
  }
}

TEST(JsonReaderTest, AFailedReadLeavesItsTargetAsItWas) {
  // The bad entry comes last in both arrays. A reader that stored entries as it went would already
  // have changed the target when it met "z" or -3, so the whole array has to be checked before
  // anything is written.
  const JsonReader r =
      JsonReader::Parse(R"({"p": [4, 5, "z"], "list": [1, 2, -3], "n": "x", "i": 2.5})", "f.json");
  Vector3 p(1, 2, 3);
  std::vector<float> list{9};
  float n = 7;
  int i = 7;
  EXPECT_FALSE(r.Vector3("p", p));
  // Any number of entries will do here, but none may be below 0, which refuses the -3.
  EXPECT_FALSE(r.Numbers("list", list, 0, JsonReader::kAnyCount, 0));
  EXPECT_FALSE(r.Number("n", n));
  EXPECT_FALSE(r.Int("i", i));
  EXPECT_EQ(p, Vector3(1, 2, 3));
  EXPECT_EQ(list, std::vector<float>{9});
  EXPECT_FLOAT_EQ(n, 7);
  EXPECT_EQ(i, 7);
}

TEST(JsonReaderTest, PathsFollowTheDescentAndTheFirstErrorStands) {
  const JsonReader root = JsonReader::Parse(
      R"({"spots": [{"name": "Docker"}, {"name": 5, "respawn": {"position": [1, 2, "z"]}}]})",
      "tracks.json");
  const std::optional<JsonReader> spots = root.Array("spots", JsonReader::kRequired);
  ASSERT_TRUE(spots.has_value());
  EXPECT_EQ(spots->size(), 2u);
  const std::optional<JsonReader> first = spots->Object(0, JsonReader::kRequired);
  const std::optional<JsonReader> second = spots->Object(1, JsonReader::kRequired);
  // Both are dereferenced below, so the test has to stop here if either is empty.
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->path(), "spots[1]");
  std::string name;
  EXPECT_TRUE(first->String("name", name));
  EXPECT_EQ(name, "Docker");
  const std::optional<JsonReader> respawn = second->Object("respawn");
  ASSERT_TRUE(respawn.has_value());
  Vector3 position;
  EXPECT_FALSE(respawn->Vector3("position", position));
  // The read failed three levels down, but the root reports it, with the full path from the top of
  // the document.
  EXPECT_EQ(root.error(),
            R"(tracks.json: spots[1].respawn.position[2]: expected a number, got "z")");
  // A later failure, through any reader of the document, keeps the first.
  EXPECT_FALSE(second->String("name", name));
  // This reader's own read succeeded; it is no longer ok because the state belongs to the whole
  // document.
  EXPECT_FALSE(first->ok());
  EXPECT_THAT(root.error(), StartsWith("tracks.json: spots[1].respawn.position[2]:"));

  // A problem the typed reads cannot see is reported the same way.
  const JsonReader other = JsonReader::Parse(R"({"spots": [{"id": 2}]})", "tracks.json");
  // The array reader is a temporary that is gone after this statement, while the object reader
  // taken from it is used further on.
  const std::optional<JsonReader> spot = other.Array("spots")->Object(0);
  ASSERT_TRUE(spot.has_value());
  // Lets a caller report a rule of its own, here a repeated id. It returns false like a refused
  // read, and the path and the offending value are added to the text.
  EXPECT_FALSE(spot->Fail("id", "the id of an earlier spot"));
  EXPECT_EQ(other.error(), "tracks.json: spots[0].id: the id of an earlier spot, got 2");
}

TEST(JsonReaderTest, AMissingOptionalObjectReadsAsEmptyAndARequiredOneFails) {
  const JsonReader r = JsonReader::Parse(R"({"a": {}})", "f.json");
  const std::optional<JsonReader> absent = r.Object("terrain");
  // A missing optional object still gives a reader, so callers can read its keys and get their
  // defaults without a separate branch.
  ASSERT_TRUE(absent.has_value());
  float size = 2600;
  EXPECT_TRUE(absent->Number("size", size));
  EXPECT_FLOAT_EQ(size, 2600);
  EXPECT_EQ(absent->size(), 0u);
  // Has tells a missing object from an empty one, which the reader above does not.
  EXPECT_FALSE(r.Has("terrain"));
  EXPECT_TRUE(r.ok());
  // Being optional covers the object and not its keys: a key required inside it is still missed,
  // and the message names the path through the absent object.
  EXPECT_FALSE(absent->Number("size", size, 0, 1, JsonReader::kRequired));
  EXPECT_EQ(r.error(), "f.json: terrain.size: missing required key");
}

TEST(JsonReaderTest, TextThatIsNotAJsonObjectIsRefusedWithWhere) {
  // Lines and columns count from 1: in "{ broken" the b is column 3, and the second text goes
  // wrong at the o of its third line. The last two texts are valid JSON but not objects, so they
  // get a message about the type and no position.
  const struct {
    const char* text;
    const char* message;
  } rows[] = {
      {"{ broken", "city.json: not valid JSON (line 1, column 3)"},
      {"{\n  \"a\": 1,\n  oops\n}", "city.json: not valid JSON (line 3, column 3)"},
      {"", "city.json: not valid JSON (line 1, column 1)"},
      {"[1, 2]", "city.json: expected an object at the top level, got [1,2]"},
      {"\"city\"", "city.json: expected an object at the top level, got \"city\""},
  };
  for (const auto& row : rows) {
    const JsonReader r = JsonReader::Parse(row.text, "city.json");
    EXPECT_FALSE(r.ok()) << row.text;
    EXPECT_EQ(r.error(), row.message);
    // Nothing is read from it, and nothing replaces the first message.
    EXPECT_EQ(r.size(), 0u);
    float f = 0;
    // The second text does contain an "a" before the point where it breaks, but a document that
    // failed to parse offers none of its keys.
    EXPECT_FALSE(r.Number("a", f, 0, 1, JsonReader::kRequired));
    EXPECT_EQ(r.error(), row.message);
  }
}

TEST(JsonReaderTest, LongValuesAreShortenedOnWholeCharacters) {
  std::string numbers = "[";
  // The comma goes before each number but the first. The result is 291 characters long, far more
  // than a message may show.
  for (int i = 0; i < 100; ++i) numbers += (i ? "," : "") + std::to_string(i);
  numbers += "]";
  // "a" then two-byte characters: a cut at a fixed byte count would split one.
  std::string accents = "\"a";
  // These two bytes are one character in UTF-8. After the quote and the "a", each pair starts at
  // an even index, so keeping 57 bytes would end on the first half of a pair, at index 56.
  for (int i = 0; i < 100; ++i) accents += "\xC3\xA9";
  accents += "\"";
  for (const std::string& value : {numbers, accents}) {
    const JsonReader r = JsonReader::Parse("{\"v\": " + value + "}", "f.json");
    bool b = false;
    EXPECT_FALSE(r.Bool("v", b));
    const std::string prefix = "f.json: v: expected true or false, got ";
    // Must hold before the prefix is cut off, because substr throws when the text is shorter than
    // the start asked for.
    ASSERT_THAT(r.error(), StartsWith(prefix));
    const std::string shown = r.error().substr(prefix.size());
    // The limit of 60 includes the three dots. The lower bound makes sure that stepping back to a
    // whole character costs little of the value.
    EXPECT_LE(shown.size(), 60u) << shown;
    EXPECT_GE(shown.size(), 50u) << shown;
    EXPECT_THAT(shown, EndsWith("..."));
    // Apart from the dots, the text shown must be the unaltered beginning of the value.
    EXPECT_EQ(value.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0) << shown;
    // No character is cut in two: the last byte kept is not a lead byte.
    EXPECT_NE(static_cast<unsigned char>(shown[shown.size() - 4]), 0xC3) << shown;
  }
}

// Every read of every kind of JSON value either takes it or records why
// not, and none throws: the promise the data file parsers rely on.
TEST(JsonReaderTest, NoReadOfAnyValueThrowsAndEveryRefusalIsExplained) {
  // Covers each JSON type, and numbers that invite trouble in conversion: 1e300 fits neither a
  // float nor an int, and the long integer is the largest unsigned 64-bit value.
  const char* values[] = {
      "null",
      "true",
      "0",
      "-7",
      "2.5",
      "1e300",
      "18446744073709551615",
      "\"s\"",
      "[]",
      "[1, 2]",
      "[1, 2, 3]",
      "[\"a\", 1, null]",
      "{}",
      "{\"a\": 1}",
  };
  // Each read brings its own target and sets no limits, so a refusal comes from the value's type,
  // size or number of entries.
  const std::function<bool(const JsonReader&)> reads[] = {
      [](const JsonReader& r) {
        float f = 0;
        return r.Number("v", f);
      },
      [](const JsonReader& r) {
        int i = 0;
        return r.Int("v", i);
      },
      [](const JsonReader& r) {
        bool b = false;
        return r.Bool("v", b);
      },
      [](const JsonReader& r) {
        std::string s;
        return r.String("v", s);
      },
      [](const JsonReader& r) {
        Vector2 p;
        return r.Vector2("v", p);
      },
      [](const JsonReader& r) {
        Vector3 p;
        return r.Vector3("v", p);
      },
      [](const JsonReader& r) {
        std::vector<float> l;
        return r.Numbers("v", l, 0, JsonReader::kAnyCount);
      },
      [](const JsonReader& r) { return r.Object("v").has_value(); },
      [](const JsonReader& r) { return r.Array("v").has_value(); },
  };
  for (const char* value : values) {
    for (size_t k = 0; k < std::size(reads); ++k) {
      // A reader keeps its first error, so sharing one between reads would make ok() answer for an
      // earlier read.
      const JsonReader r = JsonReader::Parse(std::string("{\"v\": ") + value + "}", "f.json");
      bool taken = false;
      EXPECT_NO_THROW(taken = reads[k](r)) << value << " read " << k;
      // Success and the error state must agree both ways: a value taken leaves no error, and a
      // refusal always leaves one.
      EXPECT_EQ(taken, r.ok()) << value << " read " << k << ": " << r.error();
      if (!taken) {
        // The expected beginning stops before the colon, so that it also matches a message about
        // an entry, such as v[0].
        EXPECT_THAT(r.error(), StartsWith("f.json: v")) << value << " read " << k;
      }
    }
  }
}

}  // namespace
}  // namespace vantrel
