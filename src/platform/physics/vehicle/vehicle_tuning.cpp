#include "platform/physics/vehicle/vehicle_tuning.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/data_files.h"
#include "platform/core/log.h"

namespace vantrel {
namespace {

using nlohmann::json;

// One number (or flag, or list) of a preset: where it sits in the file and
// in the struct. Reading goes through this table so that the file, the
// struct and the unknown-key check cannot drift apart.
struct Field {
  enum class Kind { kFloat, kBool, kVector3, kFloatList };
  const char* group;
  const char* key;
  Kind kind;
  std::function<void*(VehicleTuning&)> at;
};

// clang-format off
#define VT_FIELD(kind, group, key, member) \
  Field{group, key, Field::Kind::kind, [](VehicleTuning& t) -> void* { return &t.member; }}
#define VT_FLOAT(group, key, member) VT_FIELD(kFloat, group, key, member)
#define VT_BOOL(group, key, member) VT_FIELD(kBool, group, key, member)
#define VT_VEC3(group, key, member) VT_FIELD(kVector3, group, key, member)
#define VT_LIST(group, key, member) VT_FIELD(kFloatList, group, key, member)
// clang-format on

const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      VT_FLOAT("body", "mass", mass),
      VT_VEC3("body", "centerOfMassOffset", centerOfMassOffset),
      VT_FLOAT("suspension", "frontAxleZ", frontAxleZ),
      VT_FLOAT("suspension", "rearAxleZ", rearAxleZ),
      VT_FLOAT("suspension", "frontHalfTrack", frontHalfTrack),
      VT_FLOAT("suspension", "rearHalfTrack", rearHalfTrack),
      VT_FLOAT("suspension", "attachHeight", attachHeight),
      VT_FLOAT("suspension", "wheelRadius", wheelRadius),
      VT_FLOAT("suspension", "restLength", suspensionRestLength),
      VT_FLOAT("suspension", "springRate", springRate),
      VT_FLOAT("suspension", "damperRate", damperRate),
      VT_FLOAT("suspension", "wheelInertia", wheelInertia),
      VT_FLOAT("steering", "maxSteerAngleDeg", maxSteerAngleDeg),
      VT_FLOAT("steering", "highSpeedSteerFactor", highSpeedSteerFactor),
      VT_FLOAT("steering", "steerReductionSpeedKmh", steerReductionSpeedKmh),
      VT_FLOAT("steering", "steerRateDegPerSec", steerRateDegPerSec),
      VT_BOOL("steering", "counterSteeringAssist", counterSteeringAssist),
      VT_FLOAT("steering", "counterSteerGain", counterSteerGain),
      VT_FLOAT("steering", "counterSteerMinSpeed", counterSteerMinSpeed),
      VT_FLOAT("steering", "driftAngleLimitDeg", driftAngleLimitDeg),
      VT_FLOAT("drive", "engineForce", engineForce),
      VT_FLOAT("drive", "nominalTopSpeedKmh", nominalTopSpeedKmh),
      VT_FLOAT("drive", "reverseForce", reverseForce),
      VT_FLOAT("drive", "reverseTopSpeedKmh", reverseTopSpeedKmh),
      VT_FLOAT("drive", "reverseSwitchSpeed", reverseSwitchSpeed),
      VT_FLOAT("drive", "engineBrakeForce", engineBrakeForce),
      VT_FLOAT("drive", "rollingResistance", rollingResistance),
      VT_FLOAT("drive", "brakeForce", brakeForce),
      VT_FLOAT("drive", "brakeFrontShare", brakeFrontShare),
      VT_FLOAT("drive", "handbrakeForce", handbrakeForce),
      VT_FLOAT("tires", "latPeakDeg", tire.latPeakDeg),
      VT_FLOAT("tires", "latSlideDeg", tire.latSlideDeg),
      VT_FLOAT("tires", "latSlideLevel", tire.latSlideLevel),
      VT_FLOAT("tires", "longPeakRatio", tire.longPeakRatio),
      VT_FLOAT("tires", "longSlideRatio", tire.longSlideRatio),
      VT_FLOAT("tires", "longSlideLevel", tire.longSlideLevel),
      VT_FLOAT("tires", "longGrip", tire.longGrip),
      VT_FLOAT("tires", "loadSensitivity", tire.loadSensitivity),
      VT_FLOAT("tires", "speedFloor", tire.speedFloor),
      VT_FLOAT("tires", "frontGrip", frontGrip),
      VT_FLOAT("tires", "rearGrip", rearGrip),
      VT_FLOAT("tires", "handbrakeRearGrip", handbrakeRearGrip),
      VT_FLOAT("antiRoll", "front", antiRollFront),
      VT_FLOAT("antiRoll", "rear", antiRollRear),
      VT_FLOAT("effects", "minCollisionForce", minCollisionForce),
      VT_LIST("effects", "terrainFriction", terrainFriction),
      VT_FLOAT("effects", "smokeSkid", smokeSkid),
      VT_FLOAT("effects", "smokeSlip", smokeSlip),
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

const Field* FindField(const std::string& group, const std::string& key) {
  for (const Field& f : Fields())
    if (group == f.group && key == f.key) return &f;
  return nullptr;
}

bool HasGroup(const std::string& group) {
  for (const Field& f : Fields())
    if (group == f.group) return true;
  return false;
}

// Stores `value` in the field; false when it has the wrong type.
bool StoreField(const Field& f, const json& value, VehicleTuning& t) {
  switch (f.kind) {
    case Field::Kind::kFloat:
      if (!value.is_number()) return false;
      *static_cast<float*>(f.at(t)) = value.get<float>();
      return true;
    case Field::Kind::kBool:
      if (!value.is_boolean()) return false;
      *static_cast<bool*>(f.at(t)) = value.get<bool>();
      return true;
    case Field::Kind::kVector3:
      if (!value.is_array() || value.size() != 3) return false;
      for (const json& v : value)
        if (!v.is_number()) return false;
      *static_cast<Vector3*>(f.at(t)) = {value[0].get<float>(), value[1].get<float>(),
                                         value[2].get<float>()};
      return true;
    case Field::Kind::kFloatList: {
      if (!value.is_array()) return false;
      std::vector<float> list;
      for (const json& v : value) {
        if (!v.is_number()) return false;
        list.push_back(v.get<float>());
      }
      *static_cast<std::vector<float>*>(f.at(t)) = std::move(list);
      return true;
    }
  }
  return false;
}

bool ReadPreset(const std::string& name, const json& body, VehicleTuning& t, int& id,
                std::string& error, std::vector<std::string>* warnings) {
  if (!body.is_object()) {
    error = "preset " + name + " is not an object";
    return false;
  }
  t.name = name;
  if (!body.contains("id") || !body["id"].is_number_integer()) {
    error = "preset " + name + " has no integer id";
    return false;
  }
  id = body["id"].get<int>();
  for (const auto& [group, keys] : body.items()) {
    if (group == "id") continue;
    if (!HasGroup(group) || !keys.is_object()) {
      if (warnings) warnings->push_back("unknown tuning group " + name + "." + group);
      continue;
    }
    for (const auto& [key, value] : keys.items()) {
      const Field* f = FindField(group, key);
      if (!f) {
        if (warnings) warnings->push_back("unknown tuning key " + name + "." + group + "." + key);
        continue;
      }
      if (!StoreField(*f, value, t)) {
        error = name + "." + group + "." + key + " has the wrong type";
        return false;
      }
    }
  }
  return true;
}

bool ReadCar(const std::string& number, const json& body, CarVariant& car, std::string& error) {
  if (!body.is_object()) {
    error = "car " + number + " is not an object";
    return false;
  }
  const std::pair<const char*, float*> keys[] = {{"mass", &car.mass},
                                                 {"engineForce", &car.engineForce},
                                                 {"topSpeedKmh", &car.topSpeedKmh},
                                                 {"gripScale", &car.gripScale}};
  for (const auto& [key, target] : keys) {
    if (!body.contains(key)) continue;
    if (!body[key].is_number()) {
      error = "car " + number + "." + key + " is not a number";
      return false;
    }
    *target = body[key].get<float>();
  }
  return true;
}

}  // namespace

VehicleTuning VehicleTuningSet::BuiltInDrift() { return VehicleTuning{}; }

std::vector<std::string> VehicleTuningSet::SearchPath() { return DataFileSearchPath(kFileName); }

bool VehicleTuningSet::Parse(const std::string& text, VehicleTuningSet& out, std::string& error,
                             std::vector<std::string>* warnings) {
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return false;
  }
  if (!root.contains("presets") || !root["presets"].is_object()) {
    error = "no presets";
    return false;
  }
  VehicleTuningSet parsed;
  parsed.builtIn_ = false;
  const json& presets = root["presets"];
  // Every preset starts from the drift values, the file's own drift preset
  // when it has one, so that a preset lists only what it changes.
  VehicleTuning base = BuiltInDrift();
  if (presets.contains("drift")) {
    int id = 0;
    if (!ReadPreset("drift", presets["drift"], base, id, error, warnings)) return false;
    parsed.presets_[id] = base;
  }
  for (const auto& [name, body] : presets.items()) {
    if (name == "drift") continue;
    VehicleTuning t = base;
    int id = 0;
    if (!ReadPreset(name, body, t, id, error, warnings)) return false;
    parsed.presets_[id] = t;
  }
  if (root.contains("cars")) {
    if (!root["cars"].is_object()) {
      error = "cars is not an object";
      return false;
    }
    for (const auto& [number, body] : root["cars"].items()) {
      char* end = nullptr;
      const long n = std::strtol(number.c_str(), &end, 10);
      if (number.empty() || *end != '\0') {
        error = "car number " + number + " is not a number";
        return false;
      }
      CarVariant car{base.mass, base.engineForce, base.nominalTopSpeedKmh, 1};
      if (!ReadCar(number, body, car, error)) return false;
      parsed.cars_[static_cast<int>(n)] = car;
    }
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
    return VehicleTuningSet();
  }
  VehicleTuningSet set;
  std::string error;
  std::vector<std::string> warnings;
  if (!Parse(file->text, set, error, &warnings)) {
    Debug::LogWarning("vehicle tuning " + file->path + " unreadable (" + error +
                      "); using the built-in drift tuning");
    return VehicleTuningSet();
  }
  for (const std::string& w : warnings) Debug::LogWarning("vehicle tuning " + file->path + ": " + w);
  set.source_ = file->path;
  return set;
}

const VehicleTuningSet& VehicleTuningSet::Get() {
  static const VehicleTuningSet set = Load();
  return set;
}

const VehicleTuning* VehicleTuningSet::preset(int id) const {
  if (builtIn_) return &builtInDrift_;
  auto it = presets_.find(id);
  return it == presets_.end() ? nullptr : &it->second;
}

const CarVariant* VehicleTuningSet::car(int number) const {
  auto it = cars_.find(number);
  return it == cars_.end() ? nullptr : &it->second;
}

}  // namespace vantrel
