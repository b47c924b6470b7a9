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
//       "nodes": [[x, y, z], ...] } ... ] }
// Node positions are on the road surface, in driving order; a node faces the
// next one (the last faces on from the one before it).
#pragma once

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

// Parses the file's text; on an error returns false with a message that
// names `file`, the key and its value, and leaves `out` empty. Every value
// must have its type: a spot's id is a whole number from 1, unique in the
// file; a position is [x, y, z]; speedM is not negative.
[[nodiscard]] bool ParseTrackData(const std::string& text, std::vector<TrackSpotData>& out,
                                  std::string& error, const std::string& file = "tracks.json");

// The spots of content/data/tracks.json, read once. A missing or broken file
// is logged in one line and gives no spots (the game then has free ride
// only).
const std::vector<TrackSpotData>& TrackSpots();

// The spot with this id, or null.
const TrackSpotData* FindTrackSpot(int id);

}  // namespace vantrel
