// The mission manager of the driving scenes: the object "Missions" with its
// ManageMission and one StartMission child per track of the course data.
#pragma once

namespace vantrel {

// The refuel stop's notice, created by ManageMission::LoadingRefuel.
inline constexpr const char* kNoFuelPrefab = "mission/NoFuel";
// The sound the manager plays when a mission is chosen.
inline constexpr const char* kMissionChosenSound = "Sounds/MissionStart";
// The music of a running mission.
inline constexpr const char* kMissionMusic = "Sounds/Music";

// Creates "Missions" in the scene being built. Call it after the city (the
// spots' scenery lists name city objects) and after the start-up that
// creates the car and the shared click sound.
void BuildMissions();

// Registers the refuel notice's prefab and binds the manager's operations
// for scripts ("ManageMission.onClickLaunchMission" ...). Idempotent.
void RegisterMissionManager();

}  // namespace vantrel
