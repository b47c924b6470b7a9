// Config: the process-wide game state.
//
// Every scene and every subsystem reads and assigns these fields directly;
// they keep their values across scene loads for the life of the process.
// Only what some code explicitly writes to the preference store survives a
// restart. Main thread only: nothing here is locked or atomic.
//
// The fields are listed once, in VANTREL_CONFIG_FIELDS below, as
// (type, name, default). That single list expands into the declarations,
// into Config::Reset() and into the scripting reflection (config_fields.h),
// so a default is never written twice and a new field is reflected at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "state/one_mission.h"

namespace vantrel {

class MyPlayerManager;
class ManageMission;
class Toast;
class GUISkin;

// The mission catalogue: records in Id order. A null list means the
// catalogue has not been built yet.
using MissionList = std::vector<std::shared_ptr<OneMission>>;
using MissionListPtr = std::shared_ptr<MissionList>;

// Field list in declaration order: X(type, name, default value).
// Types must not contain commas (use an alias), defaults neither.
#define VANTREL_CONFIG_FIELDS(X)                             \
  X(float, debugint, 1.0f)                                   \
  X(bool, DEBUG, false)                                      \
  X(std::string, BundleID, "com.tamsel.VantrelDrive")        \
  X(std::string, GameName, "Vantrel")                        \
  X(int32_t, STARS, 0)                                       \
  X(int32_t, COINS, 0)                                       \
  X(int32_t, CAR, 0)                                         \
  X(Color, COLORSMOKE, Color::clear())                       \
  X(int32_t, TIRE, 0)                                        \
  X(int32_t, RENDERER, 0)                                    \
  X(bool, MODE_DRIFT, false)                                 \
  X(float, DistanceKM, 0.0f)                                 \
  X(float, MaxSpeed, 0.0f)                                   \
  X(Vector3, ForcePositionCopter, Vector3::zero())           \
  X(Quaternion, ForceRotationCopter, Quaternion::identity()) \
  X(Ref<MyPlayerManager>, MyPlayer, nullptr)                 \
  X(bool, ShowCarDamage, false)                              \
  X(float, CarDamage, 1.0f)                                  \
  X(Ref<GameObject>, mDemolitionCar, nullptr)                \
  X(int32_t, constLowFps, 25)                                \
  X(bool, checkLowFps, true)                                 \
  X(bool, PauseBecauseInterstitial, false)                   \
  X(bool, isInitailzed, false)                               \
  X(bool, showIntro, true)                                   \
  X(bool, comeFromOpengl, false)                             \
  X(int32_t, nbMissionMenu, 0)                               \
  X(int32_t, nbMissionJouer, 0)                              \
  X(int32_t, nbMissionRefuel, 0)                             \
  X(int32_t, nbMissionFinished, 0)                           \
  X(int32_t, SelectPage, 0)                                  \
  X(Ref<ManageMission>, myMissionManager, nullptr)           \
  X(bool, refreshObjectQuality, false)                       \
  X(float, refreshObjectQualityTime, 0.0f)                   \
  X(float, StoneDistance, 0.0f)                              \
  X(float, StoneBillboard, 0.0f)                             \
  X(float, ObjectDistance, 0.0f)                             \
  X(Ref<Toast>, myToast, nullptr)                            \
  X(bool, Tablette, false)                                   \
  X(bool, MiniTablette, false)                               \
  X(bool, Mini, false)                                       \
  X(float, FictifWidth, 800.0f)                              \
  X(float, FictifHeight, 480.0f)                             \
  X(float, HeightRealRatio, 480.0f)                          \
  X(float, WidthRealRatio, 1.0f)                             \
  X(int32_t, Pad, 1)                                         \
  X(int32_t, Quality, 0)                                     \
  X(std::shared_ptr<GUISkin>, guiskin, nullptr)              \
  X(float, TwoPi, 6.2831855f)                                \
  X(float, WidthRatio, 1.0f)                                 \
  X(float, HeightRatio, 1.0f)                                \
  X(float, screenDPI, 1.0f)                                  \
  X(bool, showGUI, false)                                    \
  X(int32_t, winNbStar, 0)                                   \
  X(float, currentScore, 0.0f)                               \
  X(float, currentScore2, 0.0f)                              \
  X(float, currentScore3, 0.0f)                              \
  X(std::string, winScore, "")                               \
  X(std::string, failedExplication, "")                      \
  X(bool, leftHand, false)                                   \
  X(int32_t, PadMode, 0)                                     \
  X(bool, CloseWhenAwake, false)                             \
  X(int32_t, isCockpit, 0)                                   \
  X(std::shared_ptr<OneMission>, currentMISSION, nullptr)    \
  X(MissionListPtr, AllMissions, nullptr)                    \
  X(float, AudioTime, 0.0f)                                  \
  X(int32_t, Step, 0)                                        \
  X(int32_t, LastStep, 0)                                    \
  X(int32_t, MissionStep, 0)                                 \
  X(float, SpeedAdjust, 4.0f)                                \
  X(float, slowMotionSpeed, 0.2f)                            \
  X(bool, StatOnce, false)                                   \
  X(bool, muteAll, false)                                    \
  X(bool, muteMusic, false)                                  \
  X(int32_t, PubProvider, 0)                                 \
  X(int32_t, PubHz, 2)

class Config {
 public:
  Config() = delete;

#define VANTREL_CONFIG_DECLARE(type, name, value) static inline type name = value;
  VANTREL_CONFIG_FIELDS(VANTREL_CONFIG_DECLARE)
#undef VANTREL_CONFIG_DECLARE

  // Touch phases.
  // The control choices that PadMode holds (an int, as the store keeps it):
  // steering by tilting the device, by the hold buttons, by the wheel.
  static constexpr int32_t padTilt = 0;
  static constexpr int32_t padButtons = 1;
  static constexpr int32_t padWheel = 2;

  static constexpr int32_t touchNone = 0;
  static constexpr int32_t touchDown = 1;
  static constexpr int32_t touchMove = 2;
  static constexpr int32_t touchUpIn = 3;
  static constexpr int32_t touchUpOut = 4;
  static constexpr int32_t touchUp = 5;

  // Game steps (values of Step and LastStep).
  static constexpr int32_t stepRotation = 0;
  static constexpr int32_t stepInGame = 1;
  static constexpr int32_t stepFin = 2;
  static constexpr int32_t stepPause = 3;
  static constexpr int32_t stepSlowMotion = 4;
  static constexpr int32_t stepInGameButNotReady = 5;
  static constexpr int32_t stepFinFailed = 6;
  static constexpr int32_t stepIntroCam = 7;
  static constexpr int32_t stepLoadingMission = 8;
  static constexpr int32_t stepWinMission = 9;
  static constexpr int32_t stepRefuel = 10;
  static constexpr int32_t stepShowMissions = 11;
  static constexpr int32_t stepPauseLowFps = 33;

  // Mission steps (values of MissionStep).
  static constexpr int32_t mstepNone = 0;
  static constexpr int32_t mstepLoading = 1;
  static constexpr int32_t mstepInGame = 2;
  static constexpr int32_t mstepEnd = 3;

  // Mission types. Only typeTrackDrift occurs in the catalogue; the other
  // numbers belong to older mission controllers and stay reserved.
  static constexpr int32_t typeFreeFlight = 0;
  static constexpr int32_t typeParking = 2;
  static constexpr int32_t typeCheckpoint = 5;
  static constexpr int32_t typeFollowMe = 8;
  static constexpr int32_t typeBirds = 19;
  static constexpr int32_t typeParcours = 22;
  static constexpr int32_t typeRace = 24;
  static constexpr int32_t typeNoEscape = 25;
  static constexpr int32_t typeDemolition = 26;
  static constexpr int32_t typePedestrian = 27;
  static constexpr int32_t typeSurvive = 28;
  static constexpr int32_t typeDodge = 29;
  static constexpr int32_t typeDemolitionCount = 30;
  static constexpr int32_t typeRescue = 31;
  static constexpr int32_t typeRadar = 32;
  static constexpr int32_t typeTutorial = 33;
  static constexpr int32_t typeRescueHeli = 34;
  static constexpr int32_t typeCanadair = 35;
  static constexpr int32_t typeTruck = 36;
  static constexpr int32_t typeWreck = 37;
  static constexpr int32_t typeTempest = 38;
  static constexpr int32_t typeDockerBoat = 39;
  static constexpr int32_t typeNoEscapeRocket = 40;
  static constexpr int32_t typeNoEscapeMagnet = 41;
  static constexpr int32_t typeMeeting = 42;
  static constexpr int32_t typeShakeOff = 43;
  static constexpr int32_t typeArrest = 44;
  static constexpr int32_t typeFollowMeCopter = 45;
  static constexpr int32_t typeDriveBoss = 46;
  static constexpr int32_t typeTrackDrift = 47;

  // Secondary mission types.
  static constexpr int32_t typeSBNone = 0;
  static constexpr int32_t typeSBCanadair = 1;

  // Parts of a vehicle body; kept for the older mission controllers.
  enum class PieceEnum : int32_t {
    WheelFront = 0,
    WheelRear = 1,
    AileLeft = 2,
    AileRight = 3,
    FuselageMain = 4,
    FuselageRear = 5,
  };

  // Puts every field back to its process-start value: drops the references,
  // the mission catalogue and the current mission. For tests and for a
  // fresh game in the same process.
  static void Reset();
};

}  // namespace vantrel
