#include "content/track_data.h"

#include <nlohmann/json.hpp>

#include "platform/core/data_files.h"
#include "platform/core/log.h"

namespace vantrel {
namespace {

using nlohmann::json;

constexpr const char* kTrackFile = "tracks.json";

bool ReadVector(const json& value, Vector3& out) {
  if (!value.is_array() || value.size() != 3) return false;
  for (const json& n : value)
    if (!n.is_number()) return false;
  out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
  return true;
}

bool ReadPose(const json& spot, const char* key, TrackPose& out, std::string& error) {
  if (!spot.contains(key) || !spot[key].is_object()) {
    error = std::string("no \"") + key + "\"";
    return false;
  }
  const json& pose = spot[key];
  if (!pose.contains("position") || !ReadVector(pose["position"], out.position)) {
    error = std::string("\"") + key + "\" has no position [x, y, z]";
    return false;
  }
  out.yaw = pose.value("yaw", 0.0f);
  return true;
}

bool ReadSpot(const json& spot, TrackSpotData& out, std::string& error) {
  if (!spot.is_object() || !spot.contains("id") || !spot["id"].is_number_integer()) {
    error = "a spot without an integer id";
    return false;
  }
  out.id = spot["id"].get<int>();
  out.name = spot.value("name", std::string());
  if (!ReadPose(spot, "respawn", out.respawn, error) ||
      !ReadPose(spot, "spawnStart", out.spawnStart, error) ||
      !ReadPose(spot, "ledSign", out.ledSign, error))
    return false;
  if (spot.contains("forceRespawn")) {
    TrackPose pose;
    if (!ReadPose(spot, "forceRespawn", pose, error)) return false;
    out.forceRespawn = pose;
  }
  out.speedM = spot.value("speedM", 0.0f);
  out.camAngleY = spot.value("camAngleY", 0.0f);
  if (spot.contains("hideObjects")) {
    for (const json& name : spot["hideObjects"]) {
      if (!name.is_string()) {
        error = "hideObjects holds a non-text entry";
        return false;
      }
      out.hideObjects.push_back(name.get<std::string>());
    }
  }
  if (!spot.contains("nodes") || !spot["nodes"].is_array() || spot["nodes"].size() < 2) {
    error = "a course needs at least two nodes";
    return false;
  }
  for (const json& node : spot["nodes"]) {
    Vector3 position;
    if (!ReadVector(node, position)) {
      error = "a node is not [x, y, z]";
      return false;
    }
    out.nodes.push_back(position);
  }
  return true;
}

}  // namespace

bool ParseTrackData(const std::string& text, std::vector<TrackSpotData>& out, std::string& error) {
  out.clear();
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("spots") ||
      !root["spots"].is_array()) {
    error = "not a JSON object with a \"spots\" list";
    return false;
  }
  std::vector<TrackSpotData> spots;
  for (const json& spot : root["spots"]) {
    TrackSpotData data;
    if (!ReadSpot(spot, data, error)) {
      error = "spot " + std::to_string(spots.size() + 1) + ": " + error;
      return false;
    }
    spots.push_back(std::move(data));
  }
  out = std::move(spots);
  return true;
}

const std::vector<TrackSpotData>& TrackSpots() {
  static const std::vector<TrackSpotData> spots = [] {
    std::vector<TrackSpotData> parsed;
    std::string tried;
    const std::optional<DataFileText> text = ReadDataFile(kTrackFile, &tried);
    if (!text) {
      Debug::LogError(std::string("tracks: cannot read ") + kTrackFile + " (tried " + tried + ")");
      return parsed;
    }
    std::string error;
    if (!ParseTrackData(text->text, parsed, error))
      Debug::LogError("tracks: " + text->path + ": " + error);
    return parsed;
  }();
  return spots;
}

const TrackSpotData* FindTrackSpot(int id) {
  for (const TrackSpotData& spot : TrackSpots())
    if (spot.id == id) return &spot;
  return nullptr;
}

}  // namespace vantrel
