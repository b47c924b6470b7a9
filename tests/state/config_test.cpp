/*
 * Checks Config::Reset from two sides: the values it puts back and the ownership it gives up. The
 * first test moves fields of many types away from their start values, calls Reset once and
 * compares them. The second holds its own shared_ptr to a mission while Config lets go of it.
 */
#include "state/config.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantrel {
namespace {

TEST(ConfigTest, ResetRestoresEveryKindOfFieldToItsStartValue) {
  Config::debugint = 7.5f;
  Config::DEBUG = true;
  Config::BundleID = "other";
  Config::GameName.clear();
  Config::COINS = 99;
  Config::COLORSMOKE = Color(1, 1, 1, 1);
  Config::ForcePositionCopter = Vector3(1, 2, 3);
  Config::ForceRotationCopter = Quaternion(0, 1, 0, 0);
  Config::checkLowFps = false;
  Config::showIntro = false;
  Config::FictifWidth = 1066.0f;
  Config::HeightRealRatio = 1.5f;
  Config::TwoPi = 0.0f;
  Config::Step = Config::stepPauseLowFps;
  Config::MissionStep = Config::mstepEnd;
  Config::failedExplication = "lost";
  Config::SpeedAdjust = 1.0f;
  Config::PubHz = 9;
  Config::currentMISSION = std::make_shared<OneMission>();
  Config::AllMissions = std::make_shared<MissionList>(3);

  Config::Reset();

  EXPECT_EQ(Config::debugint, 1.0f);
  EXPECT_FALSE(Config::DEBUG);
  EXPECT_EQ(Config::BundleID, "com.tamsel.VantrelDrive");
  EXPECT_EQ(Config::GameName, "Vantrel");
  EXPECT_EQ(Config::COINS, 0);
  // The smoke colour starts fully transparent black, not opaque.
  EXPECT_EQ(Config::COLORSMOKE, Color(0, 0, 0, 0));
  EXPECT_EQ(Config::ForcePositionCopter, Vector3::zero());
  EXPECT_EQ(Config::ForceRotationCopter, Quaternion(0, 0, 0, 1));
  EXPECT_TRUE(Config::checkLowFps);
  EXPECT_TRUE(Config::showIntro);
  EXPECT_EQ(Config::FictifWidth, 800.0f);
  // This field was not changed above, and neither were slowMotionSpeed, constLowFps, Pad, MyPlayer
  // and guiskin. Their checks pin the start value itself, not a restore.
  EXPECT_EQ(Config::FictifHeight, 480.0f);
  EXPECT_EQ(Config::HeightRealRatio, 480.0f);
  EXPECT_EQ(Config::TwoPi, 6.2831855f);
  EXPECT_EQ(Config::Step, 0);
  EXPECT_EQ(Config::MissionStep, 0);
  EXPECT_EQ(Config::failedExplication, "");
  EXPECT_EQ(Config::SpeedAdjust, 4.0f);
  EXPECT_EQ(Config::slowMotionSpeed, 0.2f);
  EXPECT_EQ(Config::constLowFps, 25);
  EXPECT_EQ(Config::Pad, 1);
  EXPECT_EQ(Config::PubHz, 2);
  EXPECT_EQ(Config::currentMISSION, nullptr);
  EXPECT_EQ(Config::AllMissions, nullptr);
  EXPECT_EQ(Config::MyPlayer, nullptr);
  EXPECT_EQ(Config::guiskin, nullptr);
}

TEST(ConfigTest, ResetDoesNotDestroyAMissionSomeoneStillHolds) {
  auto mission = std::make_shared<OneMission>();
  mission->Id = 12;
  Config::currentMISSION = mission;
  Config::Reset();
  EXPECT_EQ(mission->Id, 12);
  // The count was 2 while Config shared the mission. A count of 1 shows that Reset dropped its
  // reference, and the Id above shows that the object was left intact.
  EXPECT_EQ(mission.use_count(), 1);
}

}  // namespace
}  // namespace vantrel
