/*
 * Turns the JSON text of the track file into start spots with ready node lists, and keeps the
 * result for the whole run. The first call of TrackSpots reads the file and passes its text to
 * ParseTrackData, which reads spot by spot through the static readers. A spot's course becomes
 * segments first and then points in LayOutCourse, while a plain node list is copied as it stands.
 * Reading is all or nothing: one refused value anywhere leaves no spots. The readers return only
 * false, and the message travels in the JSON reader, where ParseTrackData picks it up at the end.
 */
#include "content/track_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "content/world_layout.h"
#include "platform/core/data_files.h"
#include "platform/core/json_fields.h"
#include "platform/core/log.h"

namespace vantrel {
namespace {

constexpr const char* kTrackFile = "tracks.json";

// The need applies to the pose object as a whole: once it is there, its position is required,
// while yaw is not marked so.
bool ReadPose(const JsonReader& spot, const char* key, TrackPose& out, JsonReader::Need need) {
  const std::optional<JsonReader> pose = spot.Object(key, need);
  return pose && pose->Vector3("position", out.position, JsonReader::kRequired) &&
         pose->Number("yaw", out.yaw);
}

// One segment: {"straight": m} or {"arc": r, "turn": degrees}. Any other key
// is refused, so that a misspelt key cannot silently change the course.
bool ReadSegment(const JsonReader& list, std::size_t index, TrackSegment& out) {
  const std::optional<JsonReader> segment = list.Object(index, JsonReader::kRequired);
  if (!segment) return false;
  for (const auto& [key, value] : segment->value().items()) {
    if (key != "straight" && key != "arc" && key != "turn")
      return segment->Fail(key, "is not a segment key (straight, arc, turn)");
  }
  const bool straight = segment->Has("straight");
  // Equal answers mean that both keys are present or neither is, so this one test refuses both
  // cases.
  if (straight == segment->Has("arc"))
    return list.Fail(index, "must have either \"straight\" or \"arc\"");
  if (straight) {
    if (segment->Has("turn")) return segment->Fail("turn", "belongs to an arc, not a straight");
    if (!segment->Number("straight", out.length, 0, JsonReader::kHighest, JsonReader::kRequired))
      return false;
    // A zero length would still yield one piece in LayOutCourse, a node on top of the one before
    // it, with no direction between them. The zero turn of an arc is refused below for the same
    // reason.
    return out.length > 0 || segment->Fail("straight", "must be longer than 0");
  }
  if (!segment->Number("arc", out.radius, kMinArcRadius, JsonReader::kHighest,
                       JsonReader::kRequired) ||
      !segment->Number("turn", out.turn, -360, 360, JsonReader::kRequired))
    return false;
  return out.turn != 0 || segment->Fail("turn", "must not be 0");
}

bool ReadCourse(const JsonReader& spot, const TrackGround& ground, std::vector<Vector3>& out) {
  const std::optional<JsonReader> course = spot.Object("course", JsonReader::kRequired);
  TrackPose start;
  if (!course || !ReadPose(*course, "start", start, JsonReader::kRequired)) return false;
  const std::optional<JsonReader> list = course->Array("segments", JsonReader::kRequired, 1);
  if (!list) return false;
  // Every slot starts with zeros, and ReadSegment fills only the fields of its own kind.
  // LayOutCourse depends on this: it takes a radius above 0 as the mark of an arc.
  std::vector<TrackSegment> segments(list->size());
  for (std::size_t i = 0; i < list->size(); ++i)
    if (!ReadSegment(*list, i, segments[i])) return false;
  out = LayOutCourse(start, segments, ground);
  return true;
}

bool ReadNodes(const JsonReader& spot, std::vector<Vector3>& out) {
  const std::optional<JsonReader> nodes = spot.Array("nodes", JsonReader::kRequired, 2);
  if (!nodes) return false;
  for (std::size_t i = 0; i < nodes->size(); ++i) {
    Vector3 position;
    if (!nodes->Vector3(i, position, JsonReader::kRequired)) return false;
    out.push_back(position);
  }
  return true;
}

bool ReadSpot(const JsonReader& spot, const TrackGround& ground, TrackSpotData& out) {
  if (!spot.Int("id", out.id, 1, INT_MAX, JsonReader::kRequired) ||
      !spot.String("name", out.name) ||
      !ReadPose(spot, "respawn", out.respawn, JsonReader::kRequired) ||
      !ReadPose(spot, "spawnStart", out.spawnStart, JsonReader::kRequired) ||
      !ReadPose(spot, "ledSign", out.ledSign, JsonReader::kRequired))
    return false;
  // Read into a local pose first, so that the optional stays empty unless the whole pose was
  // accepted.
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
  // One description of the course: with both, one would be ignored.
  if (spot.Has("course") && spot.Has("nodes"))
    return spot.Fail("nodes", "a spot with a course has no node list");
  // With neither key present this goes to ReadCourse, which fails because the course is required
  // there.
  return spot.Has("nodes") ? ReadNodes(spot, out.nodes) : ReadCourse(spot, ground, out.nodes);
}

}  // namespace

std::vector<Vector3> LayOutCourse(const TrackPose& start, const std::vector<TrackSegment>& segments,
                                  const TrackGround& ground) {
  float x = start.position.x, z = start.position.z;
  float yaw = start.yaw * Mathf::Deg2Rad;
  std::vector<Vector3> nodes;
  auto place = [&](float px, float pz) {
    nodes.emplace_back(px, ground ? ground(px, pz) : start.position.y, pz);
  };
  place(x, z);
  for (const TrackSegment& segment : segments) {
    const bool arc = segment.radius > 0;
    const float turn = segment.turn * Mathf::Deg2Rad;
    const float length = arc ? segment.radius * std::fabs(turn) : segment.length;
    // The length is divided evenly, with the spacing as upper limit. A 50 m straight gives 50 / 20
    // = 2.5, so 3 pieces of about 16.7 m; an arc of radius 40 turning 90 degrees is about 62.8 m
    // long and gives 7 pieces of about 9 m.
    const float spacing = arc ? kCurveNodeSpacing : kStraightNodeSpacing;
    // A hair of slack so that a length of exactly N spacings gives N pieces.
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / spacing - 1e-4f)));
    // Forward is (sin yaw, cos yaw); an arc's centre lies to the side it
    // bends to, at right (cos yaw, -sin yaw) times the signed radius.
    const float side = turn > 0 ? segment.radius : -segment.radius;
    // From the origin at yaw 0, radius 40 and turn 90 give side 40 and the centre (40, 0); at
    // heading 90 the last node is (40, 40). With turn -90 the side is -40, the centre (-40, 0) and
    // the last node (-40, 40).
    const float cx = x + side * std::cos(yaw), cz = z - side * std::sin(yaw);
    // Counts from 1 because the segment's first point is already in the list, as the start or as
    // the end of the previous segment. Each node is measured from the segment's entry point, so x,
    // z and yaw must not change inside this loop.
    for (int i = 1; i <= pieces; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(pieces);
      if (arc) {
        const float heading = yaw + turn * t;
        place(cx - side * std::cos(heading), cz + side * std::sin(heading));
      } else {
        place(x + std::sin(yaw) * length * t, z + std::cos(yaw) * length * t);
      }
    }
    // The next segment continues from the node just placed, and after an arc from its exit
    // heading, which keeps the chain free of gaps and kinks.
    x = nodes.back().x;
    z = nodes.back().z;
    if (arc) yaw += turn;
  }
  return nodes;
}

bool ParseTrackData(const std::string& text, std::vector<TrackSpotData>& out, std::string& error,
                    const std::string& file, const TrackGround& ground) {
  out.clear();
  const JsonReader root = JsonReader::Parse(text, file);
  const std::optional<JsonReader> list = root.Array("spots", JsonReader::kRequired);
  std::vector<TrackSpotData> spots;
  // A refusal just ends the loop, and the verdict is left to root.ok() below. Any new check here
  // must therefore record its failure through a reader, as the id check does with Fail, or the
  // spots read so far would pass as the full list.
  for (std::size_t i = 0; list && i < list->size(); ++i) {
    const std::optional<JsonReader> spot = list->Object(i, JsonReader::kRequired);
    TrackSpotData data;
    if (!spot || !ReadSpot(*spot, ground, data)) break;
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
  // Handed over only after the whole file has passed, so a failure halfway leaves the caller's
  // list empty.
  out = std::move(spots);
  return true;
}

const std::vector<TrackSpotData>& TrackSpots() {
  // A failed load is kept too: later calls return the same empty list without reading or logging
  // again.
  static const std::vector<TrackSpotData> spots = [] {
    std::vector<TrackSpotData> parsed;
    std::string tried;
    const std::optional<DataFileText> text = ReadDataFile(kTrackFile, &tried);
    if (!text) {
      Debug::LogError(std::string("tracks: cannot read ") + kTrackFile + " (tried " + tried +
                      "); there are no courses");
      return parsed;
    }
    // The courses are paved on the hills, whatever the bridges and roads
    // later built over them: the road surface follows the hills.
    const CityLayout& city = CityLayoutData();
    const TrackGround ground = [&city](float x, float z) { return CityHillHeight(city, x, z); };
    std::string error;
    if (!ParseTrackData(text->text, parsed, error, text->path, ground))
      Debug::LogError("tracks: " + error + "; there are no courses");
    return parsed;
  }();
  return spots;
}

// Ids are unique and start at 1, so the first match is the only one and 0 finds nothing. The
// pointer refers into the static list, which never changes once built, so callers may keep it.
const TrackSpotData* FindTrackSpot(int id) {
  for (const TrackSpotData& spot : TrackSpots())
    if (spot.id == id) return &spot;
  return nullptr;
}

}  // namespace vantrel
