// The drift tracks' mission content, "mission/M1-prefab" .. "mission/M8-prefab",
// built from the course data (content/data/tracks.json).
#pragma once

namespace vantrel {

class GameObject;
struct TrackSpotData;

// Registers one mission prefab per start spot of the course data, named
// "mission/M" + spot id + "-prefab". Idempotent.
void RegisterMissionPrefabs();

// Builds the mission content of one spot in the current scene, at the
// origin (the course data is in world coordinates): the root with the
// TrackMain and its finish sound, and the children TrackPath (nodes "1" to
// "N", linked and facing along the course), LedSign, CrashedSmokes
// (inactive), ForceRespawn (when the spot has one) and TrackTuto.
GameObject* BuildMissionContent(const TrackSpotData& spot);

}  // namespace vantrel
