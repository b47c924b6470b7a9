// The game's data files (city, courses, vehicle tuning) refuse any value of
// the wrong type or out of its range with a message that names the file and
// the key, and never throw: each case below is the shipped file with one
// value broken, and each gives its file's fallback.
#include "platform/core/data_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/track_data.h"
#include "content/world_layout.h"
#include "platform/core/log.h"
#include "platform/physics/vehicle/vehicle_tuning.h"

namespace vantrel {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Breaks the shipped data files one value at a time and checks what their parsers answer. The
// table tests take a parsed file from ShippedFile, let Broken change it, and hand the error text
// to ExpectNamed. Another test writes a broken tuning file to a folder of its own and loads it the
// way the game does, to check the fallback and the log. The last test needs no table: EveryValue
// lists the places in a file, and each is given a value of the wrong type.
json ShippedFile(const char* name) {
  const std::optional<DataFileText> file = ReadDataFile(name);
  if (!file) {
    ADD_FAILURE() << "the shipped " << name << " was not found";
    return json::object();
  }
  // With exceptions off, text that is not JSON gives a discarded value instead of throwing.
  return json::parse(file->text, nullptr, false);
}

// One value of a shipped file broken: the value at `pointer` replaced by
// `value` (removed when it is null), and what the message must name.
struct BadValue {
  // A JSON pointer such as /terrain/layers/1, while the message writes the same place as
  // terrain.layers[1].
  const char* pointer;
  const char* value;
  const char* key;    // the key's path in the message
  const char* shown;  // the value shown after "got", "" for a missing key
};

// Takes the document by value, so each row breaks a fresh copy and the shipped one stays whole for
// the next.
std::string Broken(json document, const BadValue& bad) {
  const json::json_pointer at(bad.pointer);
  if (bad.value) {
    // Assigning through a pointer also adds an object key that is not there yet, so a row can
    // bring in a new entry.
    document[at] = json::parse(bad.value);
  } else {
    // The erasure is done on the parent by key: /river/path removes "path" from the river object.
    // Rows that remove a value must therefore name a key of an object, not an array index.
    document.at(at.parent_pointer()).erase(at.back());
  }
  return document.dump();
}

void ExpectNamed(const std::string& error, const char* file, const BadValue& bad) {
  // The message has to begin with file and key, as in "city.json: terrain.size: ". The wording
  // after that is left free.
  EXPECT_THAT(error, StartsWith(std::string(file) + ": " + bad.key + ": ")) << bad.pointer;
  if (*bad.shown) {
    EXPECT_THAT(error, HasSubstr(std::string(", got ") + bad.shown)) << bad.pointer;
  }
}

TEST(CityFileTest, ABadValueGivesTheDefaultLayoutAndNamesItsKey) {
  const json shipped = ShippedFile("city.json");
  CityLayout city;
  std::string error;
  // The unbroken file must parse first; otherwise the failures below could come from something
  // other than the row's change.
  ASSERT_TRUE(ParseCityLayout(shipped.dump(), city, error)) << error;

  // The shown text is the compact form of the value, so [[0, 0]] in a row is expected back as
  // [[0,0]]. The rows mix wrong types, numbers out of range, unknown names, lists that are too
  // short and missing keys.
  const BadValue rows[] = {
      {"/center", "\"origin\"", "center", "\"origin\""},
      {"/terrain/size", "\"big\"", "terrain.size", "\"big\""},
      {"/terrain/size", "-5", "terrain.size", "-5"},
      {"/terrain/heightRange", "0", "terrain.heightRange", "0"},
      {"/terrain/resolution", "2.5", "terrain.resolution", "2.5"},
      {"/terrain/splatResolution", "0", "terrain.splatResolution", "0"},
      {"/terrain/layers/1", "3", "terrain.layers[1]", "3"},
      {"/hills", "{}", "hills", "{}"},
      {"/hills/0/radius", "-1", "hills[0].radius", "-1"},
      {"/river", "\"wide\"", "river", "\"wide\""},
      {"/river/path", nullptr, "river.path", ""},
      {"/river/path", "[[0, 0]]", "river.path", "[[0,0]]"},
      {"/harbour/min", "[1]", "harbour.min", "[1]"},
      {"/bridge/margin", "-6", "bridge.margin", "-6"},
      {"/streets/0/traffic", "\"yes\"", "streets[0].traffic", "\"yes\""},
      {"/streets/1/surface", "\"lava\"", "streets[1].surface", "\"lava\""},
      {"/streets/2/width", "-12", "streets[2].width", "-12"},
      {"/areas/0/max", nullptr, "areas[0].max", ""},
      {"/districts/0/spot", "-1", "districts[0].spot", "-1"},
      {"/districts/0/buildings/fill", "1.5", "districts[0].buildings.fill", "1.5"},
      {"/districts/1/buildings", "[]", "districts[1].buildings", "[]"},
      {"/districts/1/colors/0", "[1, 0]", "districts[1].colors[0]", "[1,0]"},
      {"/districts/1/colors/0/2", "2", "districts[1].colors[0][2]", "2"},
      {"/landmarks/0/size", "[1, -2, 3]", "landmarks[0].size", "[1,-2,3]"},
      {"/landmarks/0/tower", "\"tall\"", "landmarks[0].tower", "\"tall\""},
      {"/scenery/0/layer", "40", "scenery[0].layer", "40"},
      {"/scenery/0/kind", "\"rocks\"", "scenery[0].kind", "\"rocks\""},
      {"/scenery/0/min", nullptr, "scenery[0].min", ""},
      {"/props/0/kind", "\"piano\"", "props[0].kind", "\"piano\""},
      {"/props/0/fill", "2", "props[0].fill", "2"},
      {"/props/0/max", nullptr, "props[0].max", ""},
      {"/props", "{}", "props", "{}"},
      {"/courses/3/spot", "\"three\"", "courses[3].spot", "\"three\""},
      {"/courses/3/width", "-1", "courses[3].width", "-1"},
      {"/traffic/speed", "[8]", "traffic.speed", "[8]"},
      {"/traffic/speed/1", "-12", "traffic.speed[1]", "-12"},
  };
  for (const BadValue& bad : rows) {
    CityLayout out;
    // Filled on purpose before the parse: a refused file must clear old streets and the harbour
    // flag, not just leave the output alone.
    out.streets.emplace_back();
    out.hasHarbour = true;
    EXPECT_FALSE(ParseCityLayout(Broken(shipped, bad), out, error)) << bad.pointer;
    ExpectNamed(error, "city.json", bad);
    // The default layout: open ground with the four terrain layers.
    const CityLayout open;
    EXPECT_TRUE(out.streets.empty() && out.districts.empty() && out.riverPath.empty());
    EXPECT_FALSE(out.hasHarbour);
    EXPECT_EQ(out.layerNames, open.layerNames);
    EXPECT_EQ(out.terrainSize, open.terrainSize);
  }
}

TEST(CourseFileTest, ABadValueGivesNoCoursesAndNamesItsKey) {
  const json shipped = ShippedFile("tracks.json");
  std::vector<TrackSpotData> spots;
  std::string error;
  ASSERT_TRUE(ParseTrackData(shipped.dump(), spots, error)) << error;
  // The rows below reach up to spots[7], so they need all eight.
  ASSERT_EQ(spots.size(), 8u);

  const BadValue rows[] = {
      {"/spots", "\"all\"", "spots", "\"all\""},
      {"/spots/0", "[]", "spots[0]", "[]"},
      {"/spots/2/name", "5", "spots[2].name", "5"},
      {"/spots/0/id", "\"one\"", "spots[0].id", "\"one\""},
      {"/spots/0/id", "1.5", "spots[0].id", "1.5"},
      {"/spots/0/id", "0", "spots[0].id", "0"},
      {"/spots/0/id", nullptr, "spots[0].id", ""},
      // Two courses of one id: the second could never be found.
      {"/spots/1/id", "1", "spots[1].id", "1"},
      {"/spots/3/respawn/position", "[1, 2]", "spots[3].respawn.position", "[1,2]"},
      {"/spots/4/spawnStart", nullptr, "spots[4].spawnStart", ""},
      {"/spots/5/ledSign/yaw", "\"north\"", "spots[5].ledSign.yaw", "\"north\""},
      {"/spots/0/forceRespawn", "1", "spots[0].forceRespawn", "1"},
      {"/spots/0/speedM", "-1", "spots[0].speedM", "-1"},
      {"/spots/0/camAngleY", "true", "spots[0].camAngleY", "true"},
      {"/spots/3/hideObjects/0", "7", "spots[3].hideObjects[0]", "7"},
      {"/spots/3/hideObjects", "\"ParkingLot_Cars\"", "spots[3].hideObjects",
       "\"ParkingLot_Cars\""},
      {"/spots/6/course", nullptr, "spots[6].course", ""},
      {"/spots/6/course/segments", "[]", "spots[6].course.segments", "[]"},
      {"/spots/7/course/start/yaw", "\"south\"", "spots[7].course.start.yaw", "\"south\""},
      {"/spots/7/course/segments/5/arc", "\"r\"", "spots[7].course.segments[5].arc", "\"r\""},
      // Either a course or a node list: with both, one would be ignored.
      {"/spots/2/nodes", "[[0, 0, 0], [0, 0, 10]]", "spots[2].nodes", "[[0,0,0],[0,0,10]]"},
  };
  for (const BadValue& bad : rows) {
    // Starts with one entry, so an empty list afterwards shows that the parser cleared it.
    std::vector<TrackSpotData> out(1);
    EXPECT_FALSE(ParseTrackData(Broken(shipped, bad), out, error)) << bad.pointer;
    ExpectNamed(error, "tracks.json", bad);
    EXPECT_TRUE(out.empty()) << bad.pointer;
  }
}

TEST(TuningFileTest, ABadValueIsRefusedAndNamesItsKey) {
  const json shipped = ShippedFile(VehicleTuningSet::kFileName);
  VehicleTuningSet set;
  std::string error;
  ASSERT_TRUE(VehicleTuningSet::Parse(shipped.dump(), set, error)) << error;

  // The last two rows are about the key rather than the value: a car entry named 0 or x is refused
  // even though it is an empty object.
  const BadValue rows[] = {
      {"/presets", "5", "presets", "5"},
      {"/presets/custom", "[]", "presets.custom", "[]"},
      {"/presets/drift/drive/engineForce", "\"strong\"", "presets.drift.drive.engineForce",
       "\"strong\""},
      {"/presets/drift/drive/engineForce", "-1", "presets.drift.drive.engineForce", "-1"},
      {"/presets/custom/id", "\"five\"", "presets.custom.id", "\"five\""},
      {"/presets/custom/id", "5.5", "presets.custom.id", "5.5"},
      {"/presets/custom/id", nullptr, "presets.custom.id", ""},
      {"/presets/custom/id", "3", "presets.custom.id", "3"},
      {"/presets/drift/body", "\"light\"", "presets.drift.body", "\"light\""},
      {"/presets/drift/body/mass", "0", "presets.drift.body.mass", "0"},
      {"/presets/custom/body/centerOfMassOffset", "[0, 1]",
       "presets.custom.body.centerOfMassOffset", "[0,1]"},
      {"/presets/custom/steering/counterSteeringAssist", "\"on\"",
       "presets.custom.steering.counterSteeringAssist", "\"on\""},
      {"/presets/custom/steering/maxSteerAngleDeg", "120",
       "presets.custom.steering.maxSteerAngleDeg", "120"},
      {"/presets/drift/drive/brakeFrontShare", "1.5", "presets.drift.drive.brakeFrontShare", "1.5"},
      {"/presets/drift/effects/terrainFriction/2", "-0.5",
       "presets.drift.effects.terrainFriction[2]", "-0.5"},
      {"/cars", "[]", "cars", "[]"},
      {"/cars/3", "\"fast\"", "cars.3", "\"fast\""},
      {"/cars/4/mass", "\"1200\"", "cars.4.mass", "\"1200\""},
      {"/cars/5/gripScale", "-1", "cars.5.gripScale", "-1"},
      {"/cars/0", "{}", "cars.0", "{}"},
      {"/cars/x", "{}", "cars.x", "{}"},
  };
  for (const BadValue& bad : rows) {
    VehicleTuningSet out;
    EXPECT_FALSE(VehicleTuningSet::Parse(Broken(shipped, bad), out, error)) << bad.pointer;
    ExpectNamed(error, VehicleTuningSet::kFileName, bad);
  }
}

// A data folder of the test's own, given to the game through
// VANTREL_DATA_DIR and taken back whatever the test's outcome.
class DataFolder {
 public:
  DataFolder()
      : dir_(std::filesystem::temp_directory_path() /
             ("vantrel_data_files_" + std::to_string(::getpid()))) {
    // The folder must exist before the variable points the game at it. The process id in its name
    // keeps parallel test processes apart.
    std::filesystem::create_directories(dir_);
    ::setenv("VANTREL_DATA_DIR", dir_.c_str(), 1);
  }
  ~DataFolder() {
    ::unsetenv("VANTREL_DATA_DIR");
    // Runs when the test's scope ends, also after a failed ASSERT, since that returns from the
    // test and destroys its locals.
    std::filesystem::remove_all(dir_);
  }
  std::string Write(const char* name, const std::string& text) const {
    const std::filesystem::path path = dir_ / name;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path) << text;
    return path.string();
  }

 private:
  std::filesystem::path dir_;
};

// A newline at the end of the text adds no empty line, and empty text gives no lines. The
// comparison with a single expected line depends on that.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TuningFileTest, ABadFileLoadsTheBuiltInTuningWithOneLineInTheLogAndOnStderr) {
  const DataFolder folder;
  const BadValue bad{"/presets/drift/drive/engineForce", "\"strong\"",
                     "presets.drift.drive.engineForce", "\"strong\""};
  const std::string path = folder.Write(VehicleTuningSet::kFileName,
                                        Broken(ShippedFile(VehicleTuningSet::kFileName), bad));
  // Drops what was logged earlier, so that the count of one below covers the load alone.
  Debug::TakeCaptured();
  ::testing::internal::CaptureStderr();
  const VehicleTuningSet set = VehicleTuningSet::Load();
  const std::vector<std::string> stderrLines = Lines(::testing::internal::GetCapturedStderr());
  const std::vector<std::string> log = Debug::TakeCaptured();

  // One wrong value discards the whole file: the set reports itself as built-in instead of mixing
  // file and default values.
  EXPECT_EQ(set.source(), "built-in");
  ASSERT_NE(set.preset(5), nullptr);
  EXPECT_TRUE(*set.preset(5) == VehicleTuningSet::BuiltInDrift());
  ASSERT_EQ(log.size(), 1u);
  // Here the wording is checked too, and the full path shows that the file was read from the
  // test's folder.
  EXPECT_THAT(log[0], HasSubstr(path + ": " + bad.key + ": expected a number, got \"strong\""));
  // The same message goes to stderr behind "warning: ", as its one and only line.
  EXPECT_EQ(stderrLines, std::vector<std::string>{"warning: " + log[0]});
}

// Where each value below `node` sits in the file, as a JSON pointer and as
// the messages write it. The entries of an array are read by one loop, so
// its first two and its last entry stand for the rest (a course has dozens
// of nodes).
void EveryValue(const json& node, const std::string& pointer, const std::string& key,
                std::vector<std::pair<std::string, std::string>>& out) {
  // Objects and arrays recurse and other values end the walk. A container is listed before its
  // contents, so it is itself replaced as a whole in one case.
  if (node.is_object()) {
    for (const auto& [name, value] : node.items()) {
      // At the top level the key has no leading dot, while the pointer still begins with a slash.
      // Names go into the pointer as they are, so a key must not hold "/" or "~", which JSON
      // pointers escape.
      const std::string at = pointer + "/" + name, named = key.empty() ? name : key + "." + name;
      out.emplace_back(at, named);
      EveryValue(value, at, named, out);
    }
  } else if (node.is_array()) {
    std::vector<size_t> entries;
    for (size_t i = 0; i < node.size() && i < 2; ++i) entries.push_back(i);
    // The size check keeps the last entry from being listed twice: two entries give 0 and 1, three
    // give 0, 1 and 2, and ten give 0, 1 and 9.
    if (node.size() > 2) entries.push_back(node.size() - 1);
    for (const size_t i : entries) {
      const std::string at = pointer + "/" + std::to_string(i);
      const std::string named = key + "[" + std::to_string(i) + "]";
      out.emplace_back(at, named);
      EveryValue(node[i], at, named, out);
    }
  }
}

// Every value of every shipped file, put in a value of another type, makes
// its parse fail with that value's key: no part of a file is read unchecked.
TEST(DataFilesTest, EveryValueOfTheShippedFilesIsTypeChecked) {
  using Parse = std::function<bool(const std::string&, std::string&)>;
  // The lambdas bring the three parsers to one signature and throw the parsed result away, as just
  // the outcome and the message matter here.
  const struct {
    const char* file;
    Parse parse;
    // Written as pointers and matched whole, so ignoring a container would not ignore the values
    // inside it.
    std::vector<std::string> ignored;  // keys the game does not read
  } files[] = {
      {"city.json",
       [](const std::string& text, std::string& error) {
         CityLayout out;
         return ParseCityLayout(text, out, error);
       },
       {"/comment", "/bridge/width"}},
      {"tracks.json",
       [](const std::string& text, std::string& error) {
         std::vector<TrackSpotData> out;
         return ParseTrackData(text, out, error);
       },
       {"/comment"}},
      {VehicleTuningSet::kFileName,
       [](const std::string& text, std::string& error) {
         VehicleTuningSet out;
         return VehicleTuningSet::Parse(text, out, error);
       },
       {}},
  };
  for (const auto& f : files) {
    const json shipped = ShippedFile(f.file);
    std::vector<std::pair<std::string, std::string>> values;
    EveryValue(shipped, "", "", values);
    // A file that was not found comes back as an empty object. Without this check the loop would
    // have nothing to do and the test would pass its lists empty.
    ASSERT_GT(values.size(), 20u) << f.file;
    // The failures are collected, so one run names all the places at fault instead of the first.
    std::vector<std::string> accepted, misnamed;
    for (const auto& [pointer, key] : values) {
      if (std::find(f.ignored.begin(), f.ignored.end(), pointer) != f.ignored.end()) continue;
      json broken = shipped;
      json& value = broken[json::json_pointer(pointer)];
      // A string becomes a number and anything else becomes a string, so the type differs whatever
      // was there. The number at /terrain/size turns into "x", and the error must then start with
      // "city.json: terrain.size: ".
      value = value.is_string() ? json(5) : json("x");
      // A new string for each value, so a message left from the one before cannot satisfy the
      // check.
      std::string error;
      // Starts as true so that a parse that throws, and so never assigns it, is also listed as
      // accepted.
      bool parsed = true;
      EXPECT_NO_THROW(parsed = f.parse(broken.dump(), error)) << pointer;
      if (parsed)
        accepted.push_back(pointer);
      else if (error.rfind(std::string(f.file) + ": " + key + ": ", 0) != 0)
        misnamed.push_back(pointer + " -> " + error);
    }
    EXPECT_THAT(accepted, IsEmpty()) << f.file;
    EXPECT_THAT(misnamed, IsEmpty()) << f.file;
  }
}

}  // namespace
}  // namespace vantrel
