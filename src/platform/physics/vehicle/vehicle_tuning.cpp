/*
 * Turns the JSON text of a tuning file into a set of vehicle presets and per-car variations, and
 * hands out the one shared set. Get() loads on its first call; Load() finds the file and passes
 * its text to Parse(), which builds each preset over the drift values and then the cars over the
 * resulting base. A table of fields links each group and key to a member of the tuning struct, and
 * the preset reader walks the file through it. Unknown names only produce warnings, while a wrong
 * value rejects the whole file and leaves the built-in drift tuning in use.
 */
#include "platform/physics/vehicle/vehicle_tuning.h"

#include <charconv>
#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/data_files.h"
#include "platform/core/json_fields.h"
#include "platform/core/log.h"

namespace vantrel {
namespace {

// One number (or flag, or list) of a preset: where it sits in the file and
// in the struct. Reading goes through this table so that the file, the
// struct and the unknown-key check cannot drift apart.
struct Field {
  // Selects both the reader call and the type the untyped address is cast back to in StoreField.
  // It must match the member's real type: the void* hides a mismatch from the compiler.
  enum class Kind { kFloat, kBool, kVector3, kFloatList };
  const char* group;
  const char* key;
  Kind kind;
  // Returns the member's address inside the given tuning. Being a function rather than a member
  // pointer, it also reaches nested members such as tire.latPeakDeg.
  std::function<void*(VehicleTuning&)> at;
  // The values a number (or each number of a list) may take.
  double min = JsonReader::kLowest;
  double max = JsonReader::kHighest;
};

// The open ends of a range: a number that may be negative, or as large as
// a float holds.
constexpr double kNoMin = JsonReader::kLowest;
constexpr double kNoMax = JsonReader::kHighest;

// clang-format off
#define VT_FIELD(kind, group, key, member, min, max)                                   \
  Field{group, key, Field::Kind::kind, [](VehicleTuning& t) -> void* { return &t.member; }, \
        min, max}
// VT_FLOAT("tires", "latPeakDeg", tire.latPeakDeg, 0, 90) becomes a kFloat Field whose function
// returns &t.tire.latPeakDeg and whose range is 0 to 90.
#define VT_FLOAT(group, key, member, min, max) VT_FIELD(kFloat, group, key, member, min, max)
// Flags and vectors get the open range only to fill the struct; StoreField passes no limits for
// these two kinds.
#define VT_BOOL(group, key, member) VT_FIELD(kBool, group, key, member, kNoMin, kNoMax)
#define VT_VEC3(group, key, member) VT_FIELD(kVector3, group, key, member, kNoMin, kNoMax)
#define VT_LIST(group, key, member, min, max) VT_FIELD(kFloatList, group, key, member, min, max)
// clang-format on

const std::vector<Field>& Fields() {
  // Built once, on the first call, and const afterwards, so the pointers FindField returns stay
  // valid. A key needs to be unique only within its group, and it may differ from the member's
  // name: "restLength" fills suspensionRestLength. A new tuning value needs a row here, or its key
  // in the file is reported as unknown.
  static const std::vector<Field> fields = {
      VT_FLOAT("body", "mass", mass, 1, kNoMax),
      VT_VEC3("body", "centerOfMassOffset", centerOfMassOffset),
      VT_FLOAT("suspension", "frontAxleZ", frontAxleZ, kNoMin, kNoMax),
      VT_FLOAT("suspension", "rearAxleZ", rearAxleZ, kNoMin, kNoMax),
      VT_FLOAT("suspension", "frontHalfTrack", frontHalfTrack, 0, kNoMax),
      VT_FLOAT("suspension", "rearHalfTrack", rearHalfTrack, 0, kNoMax),
      VT_FLOAT("suspension", "attachHeight", attachHeight, kNoMin, kNoMax),
      VT_FLOAT("suspension", "wheelRadius", wheelRadius, 0, kNoMax),
      VT_FLOAT("suspension", "restLength", suspensionRestLength, 0, kNoMax),
      VT_FLOAT("suspension", "springRate", springRate, 0, kNoMax),
      VT_FLOAT("suspension", "damperRate", damperRate, 0, kNoMax),
      VT_FLOAT("suspension", "wheelInertia", wheelInertia, 0, kNoMax),
      VT_FLOAT("steering", "maxSteerAngleDeg", maxSteerAngleDeg, 0, 90),
      VT_FLOAT("steering", "highSpeedSteerFactor", highSpeedSteerFactor, 0, 1),
      VT_FLOAT("steering", "steerReductionSpeedKmh", steerReductionSpeedKmh, 0, kNoMax),
      VT_FLOAT("steering", "steerRateDegPerSec", steerRateDegPerSec, 0, kNoMax),
      VT_BOOL("steering", "counterSteeringAssist", counterSteeringAssist),
      VT_FLOAT("steering", "counterSteerMinSpeed", counterSteerMinSpeed, 0, kNoMax),
      VT_FLOAT("steering", "driftSteerAuthorityDeg", driftSteerAuthorityDeg, 0, 90),
      VT_FLOAT("steering", "driftNeutralAngleDeg", driftNeutralAngleDeg, 0, 90),
      VT_FLOAT("steering", "driftAngleStiffness", driftAngleStiffness, 0, kNoMax),
      VT_FLOAT("steering", "driftGuardAngleDeg", driftGuardAngleDeg, 0, 90),
      VT_FLOAT("steering", "driftGuardStiffness", driftGuardStiffness, 0, kNoMax),
      VT_FLOAT("steering", "driftAngleDamping", driftAngleDamping, 0, kNoMax),
      VT_FLOAT("steering", "driftLockDeg", driftLockDeg, 0, 90),
      VT_FLOAT("steering", "driftFrontSlipLimitDeg", driftFrontSlipLimitDeg, 0, 90),
      VT_FLOAT("steering", "driftBlendStartDeg", driftBlendStartDeg, 0, 90),
      VT_FLOAT("steering", "driftBlendFullDeg", driftBlendFullDeg, 0, 90),
      VT_FLOAT("drive", "engineForce", engineForce, 0, kNoMax),
      VT_FLOAT("drive", "enginePowerKw", enginePowerKw, 0, kNoMax),
      VT_FLOAT("drive", "driveSlipLimit", driveSlipLimit, 0, kNoMax),
      VT_FLOAT("drive", "launchTreadSpeed", launchTreadSpeed, 0, kNoMax),
      VT_FLOAT("drive", "nominalTopSpeedKmh", nominalTopSpeedKmh, 0, kNoMax),
      VT_FLOAT("drive", "reverseForce", reverseForce, 0, kNoMax),
      VT_FLOAT("drive", "reverseTopSpeedKmh", reverseTopSpeedKmh, 0, kNoMax),
      VT_FLOAT("drive", "reverseSwitchSpeed", reverseSwitchSpeed, 0, kNoMax),
      VT_FLOAT("drive", "engineBrakeForce", engineBrakeForce, 0, kNoMax),
      VT_FLOAT("drive", "rollingResistance", rollingResistance, 0, 1),
      VT_FLOAT("drive", "brakeForce", brakeForce, 0, kNoMax),
      VT_FLOAT("drive", "brakeFrontShare", brakeFrontShare, 0, 1),
      VT_FLOAT("drive", "handbrakeForce", handbrakeForce, 0, kNoMax),
      VT_FLOAT("tires", "latPeakDeg", tire.latPeakDeg, 0, 90),
      VT_FLOAT("tires", "latSlideDeg", tire.latSlideDeg, 0, 90),
      VT_FLOAT("tires", "latSlideLevel", tire.latSlideLevel, 0, kNoMax),
      VT_FLOAT("tires", "longPeakRatio", tire.longPeakRatio, 0, kNoMax),
      VT_FLOAT("tires", "longSlideRatio", tire.longSlideRatio, 0, kNoMax),
      VT_FLOAT("tires", "longSlideLevel", tire.longSlideLevel, 0, kNoMax),
      VT_FLOAT("tires", "longGrip", tire.longGrip, 0, kNoMax),
      VT_FLOAT("tires", "loadSensitivity", tire.loadSensitivity, 0, 1),
      VT_FLOAT("tires", "speedFloor", tire.speedFloor, 0, kNoMax),
      VT_FLOAT("tires", "frontGrip", frontGrip, 0, kNoMax),
      VT_FLOAT("tires", "rearGrip", rearGrip, 0, kNoMax),
      VT_FLOAT("tires", "handbrakeRearGrip", handbrakeRearGrip, 0, kNoMax),
      VT_FLOAT("antiRoll", "front", antiRollFront, 0, kNoMax),
      VT_FLOAT("antiRoll", "rear", antiRollRear, 0, kNoMax),
      VT_FLOAT("effects", "minCollisionForce", minCollisionForce, 0, kNoMax),
      VT_LIST("effects", "terrainFriction", terrainFriction, 0, kNoMax),
      VT_FLOAT("effects", "smokeSkid", smokeSkid, 0, kNoMax),
      VT_FLOAT("effects", "smokeSlip", smokeSlip, 0, kNoMax),
      VT_VEC3("effects", "exhaustPosition", exhaustPosition),
      VT_BOOL("effects", "exhaustFlames", exhaustFlames),
  };
  return fields;
}

#undef VT_FLOAT
#undef VT_BOOL
#undef VT_VEC3
#undef VT_LIST
#undef VT_FIELD

// A linear scan comparing text, not pointers. Null means the group has no such key, which the
// caller turns into a warning.
const Field* FindField(const std::string& group, const std::string& key) {
  for (const Field& f : Fields())
    if (group == f.group && key == f.key) return &f;
  return nullptr;
}

// Asked before any key is looked up, so that an unknown group gives one warning instead of one for
// each of its keys.
bool HasGroup(const std::string& group) {
  for (const Field& f : Fields())
    if (group == f.group) return true;
  return false;
}

// Reads `key` of a preset's group into the field; false, with the error in
// the reader, for a wrong type or a value out of the field's range.
bool StoreField(const Field& f, const JsonReader& group, const std::string& key, VehicleTuning& t) {
  switch (f.kind) {
    case Field::Kind::kFloat:
      return group.Number(key, *static_cast<float*>(f.at(t)), f.min, f.max);
    case Field::Kind::kBool:
      return group.Bool(key, *static_cast<bool*>(f.at(t)));
    case Field::Kind::kVector3:
      return group.Vector3(key, *static_cast<Vector3*>(f.at(t)));
    case Field::Kind::kFloatList:
      return group.Numbers(key, *static_cast<std::vector<float>*>(f.at(t)), 0,
                           JsonReader::kAnyCount, f.min, f.max);
  }
  // Reached only if `kind` holds a value outside the enum, as each case above returns.
  return false;
}

// Reads preset `name` over `t`. `owners` holds the ids read so far: the game
// asks for a preset by its id, so a second preset of the same id would hide
// the first.
bool ReadPreset(const JsonReader& presets, const std::string& name, VehicleTuning& t,
                std::map<int, std::string>& owners, int& id, std::vector<std::string>* warnings) {
  const std::optional<JsonReader> preset = presets.Object(name, JsonReader::kRequired);
  // The id is read before any group, so a preset without a valid one fails before its values are
  // looked at.
  if (!preset || !preset->Int("id", id, 0, INT_MAX, JsonReader::kRequired)) return false;
  if (const auto owner = owners.find(id); owner != owners.end())
    return preset->Fail("id", "already the id of preset " + owner->second);
  owners[id] = name;
  // `t` arrives as a copy of the base preset, so without this line a preset built on the file's
  // drift values would keep that preset's name.
  t.name = name;
  for (const auto& [group, keys] : preset->value().items()) {
    // "id" sits beside the groups but is a plain number, already read above; it would otherwise be
    // reported as an unknown group.
    if (group == "id") continue;
    if (!HasGroup(group)) {
      if (warnings) warnings->push_back("unknown tuning group " + name + "." + group);
      // Skipped before its content is opened, so an unknown group may hold a value of any type
      // without failing the file.
      continue;
    }
    const std::optional<JsonReader> values = preset->Object(group);
    if (!values) return false;
    for (const auto& entry : keys.items()) {
      const std::string& key = entry.key();
      const Field* f = FindField(group, key);
      if (!f) {
        if (warnings) warnings->push_back("unknown tuning key " + name + "." + group + "." + key);
        continue;
      }
      // Stops at the first bad value. `t` may be half filled by then, which is harmless because
      // Parse drops it on failure.
      if (!StoreField(*f, *values, key, t)) return false;
    }
  }
  return true;
}

bool ReadCar(const JsonReader& cars, const std::string& number, CarVariant& car) {
  const std::optional<JsonReader> body = cars.Object(number, JsonReader::kRequired);
  // The && chain ends at the first bad value, so that is the one reported. Note that the power key
  // is "powerKw" here but "enginePowerKw" in a preset.
  return body && body->Number("mass", car.mass, 1) &&
         body->Number("engineForce", car.engineForce, 0) &&
         body->Number("powerKw", car.enginePowerKw, 0) &&
         body->Number("topSpeedKmh", car.topSpeedKmh, 0) &&
         body->Number("gripScale", car.gripScale, 0);
}

// A car's key is its number, 1 or more, in plain digits.
bool CarNumber(const std::string& key, int& number) {
  const char* end = key.data() + key.size();
  const auto [at, failure] = std::from_chars(key.data(), end, number);
  // Checking `at == end` rejects trailing text: "12a" parses as 12 but stops before the "a". "-3"
  // parses in full and fails on the lower limit, and a number too large for an int fails through
  // the error code.
  return failure == std::errc() && at == end && number >= 1;
}

// The cars' variations; a key a car leaves out keeps the value of `base`.
bool ReadCars(const JsonReader& root, const VehicleTuning& base, std::map<int, CarVariant>& out) {
  const std::optional<JsonReader> cars = root.Object("cars");
  if (!cars) return false;
  for (const auto& entry : cars->value().items()) {
    int number = 0;
    if (!CarNumber(entry.key(), number))
      return cars->Fail(entry.key(), "a car's key must be its number, 1 or more");
    // Compares numbers, not key texts, since different keys can mean the same car: "1" and "01"
    // both parse to 1, and the second one is refused.
    if (out.count(number))
      return cars->Fail(entry.key(), "car " + std::to_string(number) + " is listed twice");
    // The initialisers follow the member order of CarVariant. The values come from the drift base
    // whichever preset the car is later combined with; the final 1 leaves the grip unscaled.
    CarVariant car{base.mass, base.engineForce, base.enginePowerKw, base.nominalTopSpeedKmh, 1};
    if (!ReadCar(*cars, entry.key(), car)) return false;
    out[number] = car;
  }
  return true;
}

}  // namespace

// The built-in values are simply the default member values of VehicleTuning.
VehicleTuning VehicleTuningSet::BuiltInDrift() { return VehicleTuning{}; }

std::vector<std::string> VehicleTuningSet::SearchPath() { return DataFileSearchPath(kFileName); }

// Builds everything in a local set and moves it to `out` only at the end, so a failure leaves
// `out` untouched. `warnings` may be null, and may already hold entries when the call fails.
bool VehicleTuningSet::Parse(const std::string& text, VehicleTuningSet& out, std::string& error,
                             std::vector<std::string>* warnings, const std::string& file) {
  const JsonReader root = JsonReader::Parse(text, file);
  const std::optional<JsonReader> presets = root.Object("presets", JsonReader::kRequired);
  if (!presets) {
    error = root.error();
    return false;
  }
  VehicleTuningSet parsed;
  // Makes preset() search the parsed presets; with the flag on, it answers each id with the
  // built-in drift values.
  parsed.builtIn_ = false;
  // Every preset starts from the drift values, the file's own drift preset
  // when it has one, so that a preset lists only what it changes.
  VehicleTuning base = BuiltInDrift();
  // Drift goes first because the others copy its result. In plain key order "custom" could come
  // before "drift" and would then start from the built-in values instead of the file's.
  std::vector<std::string> names;
  if (presets->Has("drift")) names.push_back("drift");
  for (const auto& entry : presets->value().items())
    if (entry.key() != "drift") names.push_back(entry.key());
  std::map<int, std::string> owners;
  for (const std::string& name : names) {
    VehicleTuning t = base;
    int id = 0;
    if (!ReadPreset(*presets, name, t, owners, id, warnings)) {
      // The failure happened in a nested reader, but its message is read from the root one.
      error = root.error();
      return false;
    }
    // From here on the file's drift values are the base. If drift sets a mass of 1300 and a later
    // preset leaves mass out, that preset gets 1300 too.
    if (name == "drift") base = t;
    parsed.presets_[id] = t;
  }
  // Must follow the preset loop, so that `base` already holds the file's drift values when the
  // cars copy from it.
  if (!ReadCars(root, base, parsed.cars_)) {
    error = root.error();
    return false;
  }
  out = std::move(parsed);
  return true;
}

VehicleTuningSet VehicleTuningSet::Load() {
  std::string tried;
  const std::optional<DataFileText> file = ReadDataFile(kFileName, &tried);
  if (!file) {
    Debug::LogWarning(std::string("vehicle tuning ") + kFileName + " not found (" + tried +
                      "); using the built-in drift tuning");
    // A default-made set has no cars and answers any preset id with the drift values, so callers
    // get a usable tuning without a file.
    return VehicleTuningSet();
  }
  VehicleTuningSet set;
  std::string error;
  std::vector<std::string> warnings;
  if (!Parse(file->text, set, error, &warnings, file->path)) {
    Debug::LogWarning("vehicle tuning: " + error + "; using the built-in drift tuning");
    return VehicleTuningSet();
  }
  // Logged only once the file is accepted; after a failed parse just the error is reported.
  for (const std::string& w : warnings)
    Debug::LogWarning("vehicle tuning " + file->path + ": " + w);
  set.source_ = file->path;
  return set;
}

const VehicleTuningSet& VehicleTuningSet::Get() {
  // Loaded at the first call and kept for the life of the process, so references and pointers into
  // it stay valid, and later edits to the file have no effect until a restart.
  static const VehicleTuningSet set = Load();
  return set;
}

const VehicleTuning* VehicleTuningSet::preset(int id) const {
  // The id is ignored here. Null can therefore come only from a parsed set that lacks the id, and
  // callers must check for it.
  if (builtIn_) return &builtInDrift_;
  auto it = presets_.find(id);
  return it == presets_.end() ? nullptr : &it->second;
}

const CarVariant* VehicleTuningSet::car(int number) const {
  // Needs no built-in case: without a loaded file the map is empty and each number gives null,
  // meaning no variation.
  auto it = cars_.find(number);
  return it == cars_.end() ? nullptr : &it->second;
}

}  // namespace vantrel
