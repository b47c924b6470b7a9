// The eight drift tracks of the city as data (content/data/tracks.json):
// each start spot's placements and the course's nodes. The mission manager's
// start spots and the mission prefabs are built from it.
//
// File format:
//   { "spots": [ { "id": 1, "name": "Docker",
//       "respawn":    {"position": [x, y, z], "yaw": degrees},
//       "spawnStart": {"position": [...], "yaw": ...},
//       "speedM": 0, "camAngleY": 0, "hideObjects": ["object name", ...],
//       "ledSign":    {"position": [...], "yaw": ...},
//       "forceRespawn": {"position": [...], "yaw": ...},   (optional)
//       "course": {"start": {"position": [x, y, z], "yaw": degrees},
//                  "segments": [{"straight": metres},
//                               {"arc": radius, "turn": signed degrees}, ...]}
//     } ... ] }
// A course is laid out as a chain of straights and circular arcs from its
// first node's pose; a positive turn bends right (the yaw grows). Its nodes
// are placed at most kCurveNodeSpacing apart on arcs and kStraightNodeSpacing
// on straights, and stand on the ground the loader is given. A spot may list
// its nodes instead ("nodes": [[x, y, z], ...]), but not both. Node
// positions are on the road surface, in driving order; a node faces the next
// one (the last faces on from the one before it).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace vantrel {

struct TrackPose {
  Vector3 position;
  float yaw = 0;  // degrees; 0 faces +Z, 90 faces +X
  Quaternion rotation() const { return Quaternion::Euler(0, yaw, 0); }
};

struct TrackSpotData {
  int id = 0;
  std::string name;
  TrackPose respawn;
  TrackPose spawnStart;
  float speedM = 0;
  float camAngleY = 0;
  std::vector<std::string> hideObjects;
  TrackPose ledSign;
  std::optional<TrackPose> forceRespawn;
  std::vector<Vector3> nodes;
};

// Node spacing of a laid-out course. Close on arcs, so that a car sliding
// through a corner at a wide angle still heads within the wrong-way limit of
// its next node.
constexpr float kCurveNodeSpacing = 10;
constexpr float kStraightNodeSpacing = 20;
// Tighter arcs than this are no corner a car can take, sliding or not.
constexpr float kMinArcRadius = 10;

// One piece of a laid-out course: a straight (radius 0) or an arc.
struct TrackSegment {
  float length = 0;  // straight
  float radius = 0;  // arc
  float turn = 0;    // arc, degrees; positive bends right
};

// The height of the ground at (x, z), for the nodes of a laid-out course.
using TrackGround = std::function<float(float x, float z)>;

// The nodes of a course of `segments` from `start`: the start itself, then
// each segment's end and the points that split it into equal pieces no
// longer than the spacing above. A null `ground` keeps the start's height.
std::vector<Vector3> LayOutCourse(const TrackPose& start, const std::vector<TrackSegment>& segments,
                                  const TrackGround& ground = {});

// Parses the file's text; on an error returns false with a message that
// names `file`, the key and its value, and leaves `out` empty. Every value
// must have its type: a spot's id is a whole number from 1, unique in the
// file; a position is [x, y, z]; speedM is not negative; a segment is an
// object with a positive "straight", or an "arc" of at least kMinArcRadius
// with a non-zero "turn" of at most a full circle, and no other key.
// Laid-out courses stand on `ground` (the start's height when null).
[[nodiscard]] bool ParseTrackData(const std::string& text, std::vector<TrackSpotData>& out,
                                  std::string& error, const std::string& file = "tracks.json",
                                  const TrackGround& ground = {});

// The spots of content/data/tracks.json, read once, their courses standing on
// the hills of the city (content/data/city.json). A missing or broken file
// is logged in one line and gives no spots (the game then has free ride
// only).
const std::vector<TrackSpotData>& TrackSpots();

// The spot with this id, or null.
const TrackSpotData* FindTrackSpot(int id);

}  // namespace vantrel
