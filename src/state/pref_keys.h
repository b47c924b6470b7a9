// Every key the game keeps in the preference store, in one place.
//
// Fixed keys are constants; keys built from a prefix and an identifier have
// both the prefix constant and a function that builds the full key, so that
// writers and readers cannot drift apart on the spelling.
#pragma once

#include <string>

namespace vantrel {
namespace PrefKeys {

// Start-up settings.
inline constexpr const char* kMissionFinished = "missionfinished";  // int
inline constexpr const char* kSmokeColorR = "smokecolor-r";         // float, default 1
inline constexpr const char* kSmokeColorG = "smokecolor-g";         // float, default 1
inline constexpr const char* kSmokeColorB = "smokecolor-b";         // float, default 1
inline constexpr const char* kTire = "tire";                        // int
inline constexpr const char* kRenderer = "renderer";                // int
inline constexpr const char* kMaxSpeed = "maxspeed";                // float
inline constexpr const char* kDistanceKm = "distancekm";            // float
inline constexpr const char* kLeftHand = "lefthand";                // int, default 1
inline constexpr const char* kPad = "pad";                          // int, default 1
inline constexpr const char* kQuality = "quality";                  // int: -1, 0, 1
inline constexpr const char* kMuteAll = "muteall";                  // int
inline constexpr const char* kMuteMusic = "mutemusic";              // int
inline constexpr const char* kLastPosX = "lastposX";                // float, default -1257
inline constexpr const char* kLastPosY = "lastposY";                // float, default 41
inline constexpr const char* kLastPosZ = "lastposZ";                // float, default -1095
inline constexpr const char* kCheckLowFps = "checklowfps";          // int, times fired
inline constexpr const char* kPubProvider = "pubprovider";          // int

// Front-end cars.
inline constexpr const char* kCurrentPoliceCarId = "CurrentPoliceCarID_Drevalon";    // int
inline constexpr const char* kCurrentPoliceCarNum = "CurrentPoliceCarNum_Drevalon";  // string
inline constexpr const char* kFirstPoliceCarValue = "FirstPoliceCarValue_Drevalon";  // int
inline constexpr const char* kPoliceCarIdPrefix = "PoliceCarID_Drevalon";            // + car id

// Coin, stamina and level store.
inline constexpr const char* kPoliceCarCoins = "PoliceCarCoins";            // int
inline constexpr const char* kPoliceCarBrawns = "PoliceCarBrawns";          // int
inline constexpr const char* kPoliceCarBrawnsTime = "PoliceCarBrawnsTime";  // string
inline constexpr const char* kPoliceCarLevels = "PoliceCarLevels";          // int

// Front-end panels.
inline constexpr const char* kPoliceCarFuel = "PoliceCarfuel";                // float, default 1
inline constexpr const char* kWestmoorPackGetState = "WestmoorPackGetState";  // int
inline constexpr const char* kOstraItemSkinPrefix = "OstraItemSkin";          // + skin id
inline constexpr const char* kCurrentOstraSkinNum = "CurrentOstraSkinNum";    // int

// Sign-in, nine-box draw and audio volumes.
inline constexpr const char* kCheckDayCount = "checkDayCount";        // int
inline constexpr const char* kCheckDay = "checkDay";                  // string, short date
inline constexpr const char* kCheckInRecordPrefix = "CheckInRecord";  // + day 0..6
inline constexpr const char* kGirdBoxPrefix = "GirdBox";              // + box 0..8
inline constexpr const char* kGameSoundValue = "GameSoundValue";      // float, default 1
inline constexpr const char* kGameMusicValue = "GameMusicValue";      // float, default 1

// Showroom and customisation.
inline constexpr const char* kRendererPrefix = "renderer-";            // + car id
inline constexpr const char* kCar = "car";                             // int
inline constexpr const char* kCoins = "coins";                         // int, copy of COINS
inline constexpr const char* kIapTirePrefix = "iap-tire";              // + tire id
inline constexpr const char* kIapSmokeColorPrefix = "iap-smokecolor";  // + colour id
inline constexpr const char* kSecFirstLaunch = "secfirstlaunch";       // string, default "0"

// Trip computer.
inline constexpr const char* kFuel = "fuel";  // float, default 1

// Launch statistics and rating.
inline constexpr const char* kFirstLaunch = "firstlaunch";   // int
inline constexpr const char* kAlreadyRate = "already_rate";  // int

// Missions, pickups and achievements.
inline constexpr const char* kTutorial = "tutorial";        // int, times shown
inline constexpr const char* kFindStars = "findstars";      // int
inline constexpr const char* kStarPrefix = "star-";         // + pickup id
inline constexpr const char* kMissionPrefix = "mission_";   // + mission Id
inline constexpr const char* kUnlockLevel = "UnlockLevel";  // int
inline constexpr const char* kAchievPrefix = "achiev";      // + 1..5

// Built keys.
inline std::string CarState(const std::string& carId) { return kPoliceCarIdPrefix + carId; }
inline std::string Skin(int skinId) { return kOstraItemSkinPrefix + std::to_string(skinId); }
inline std::string CheckInRecord(int day) { return kCheckInRecordPrefix + std::to_string(day); }
inline std::string GirdBox(int boxId) { return kGirdBoxPrefix + std::to_string(boxId); }
inline std::string Renderer(const std::string& carId) { return kRendererPrefix + carId; }
inline std::string IapTire(int tireId) { return kIapTirePrefix + std::to_string(tireId); }
inline std::string IapSmokeColor(int colorId) {
  return kIapSmokeColorPrefix + std::to_string(colorId);
}
inline std::string StarPickup(int pickupId) { return kStarPrefix + std::to_string(pickupId); }
inline std::string MissionStars(int missionId) {
  return kMissionPrefix + std::to_string(missionId);
}
inline std::string Achievement(int n) { return kAchievPrefix + std::to_string(n); }

}  // namespace PrefKeys
}  // namespace vantrel
