#include "content/track_data.h"

#include <algorithm>
#include <climits>

#include "platform/core/data_files.h"
#include "platform/core/json_fields.h"
#include "platform/core/log.h"

namespace vantrel {
namespace {

constexpr const char* kTrackFile = "tracks.json";

bool ReadPose(const JsonReader& spot, const char* key, TrackPose& out, JsonReader::Need need) {
  const std::optional<JsonReader> pose = spot.Object(key, need);
  return pose && pose->Vector3("position", out.position, JsonReader::kRequired) &&
         pose->Number("yaw", out.yaw);
}

bool ReadSpot(const JsonReader& spot, TrackSpotData& out) {
  if (!spot.Int("id", out.id, 1, INT_MAX, JsonReader::kRequired) ||
      !spot.String("name", out.name) ||
      !ReadPose(spot, "respawn", out.respawn, JsonReader::kRequired) ||
      !ReadPose(spot, "spawnStart", out.spawnStart, JsonReader::kRequired) ||
      !ReadPose(spot, "ledSign", out.ledSign, JsonReader::kRequired))
    return false;
  if (spot.Has("forceRespawn")) {
    TrackPose pose;
    if (!ReadPose(spot, "forceRespawn", pose, JsonReader::kRequired)) return false;
    out.forceRespawn = pose;
  }
  // speedM caps the car's top speed on the course (0 for no cap), so it
  // cannot be negative.
  if (!spot.Number("speedM", out.speedM, 0) || !spot.Number("camAngleY", out.camAngleY))
    return false;
  const std::optional<JsonReader> hidden = spot.Array("hideObjects");
  if (!hidden) return false;
  for (std::size_t i = 0; i < hidden->size(); ++i) {
    std::string name;
    if (!hidden->String(i, name, JsonReader::kRequired)) return false;
    out.hideObjects.push_back(std::move(name));
  }
  const std::optional<JsonReader> nodes = spot.Array("nodes", JsonReader::kRequired, 2);
  if (!nodes) return false;
  for (std::size_t i = 0; i < nodes->size(); ++i) {
    Vector3 position;
    if (!nodes->Vector3(i, position, JsonReader::kRequired)) return false;
    out.nodes.push_back(position);
  }
  return true;
}

}  // namespace

bool ParseTrackData(const std::string& text, std::vector<TrackSpotData>& out, std::string& error,
                    const std::string& file) {
  out.clear();
  const JsonReader root = JsonReader::Parse(text, file);
  const std::optional<JsonReader> list = root.Array("spots", JsonReader::kRequired);
  std::vector<TrackSpotData> spots;
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const std::optional<JsonReader> spot = list->Object(i, JsonReader::kRequired);
    TrackSpotData data;
    if (!spot || !ReadSpot(*spot, data)) break;
    // Missions and the city find a course by its id: a second course of
    // the same id could never be reached.
    const bool repeated = std::any_of(spots.begin(), spots.end(),
                                      [&](const TrackSpotData& s) { return s.id == data.id; });
    if (repeated) {
      spot->Fail("id", "the id of an earlier spot");
      break;
    }
    spots.push_back(std::move(data));
  }
  if (!root.ok()) {
    error = root.error();
    return false;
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
      Debug::LogError(std::string("tracks: cannot read ") + kTrackFile + " (tried " + tried +
                      "); there are no courses");
      return parsed;
    }
    std::string error;
    if (!ParseTrackData(text->text, parsed, error, text->path))
      Debug::LogError("tracks: " + error + "; there are no courses");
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
