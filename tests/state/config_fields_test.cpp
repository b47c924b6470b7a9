/*
 * Drives the by-name view of Config's static fields, in which a name and a JSON value stand in for
 * the C++ member. Reads go through GetConfigField, which gives an empty optional for an unknown
 * name, and writes go through SetConfigField, which hands back an error text when it refuses.
 * Because the fields are static, the tests can write by name and then look at the Config member
 * itself, or set the member and read it by name. Mission fields are filled by InitMissions first,
 * since they start as null.
 */
#include "state/config_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "platform/core/engine.h"
#include "state/config.h"
#include "state/init_missions.h"

namespace vantrel {
namespace {

using nlohmann::json;

class ConfigFieldsTest : public ::testing::Test {
 protected:
  // An unknown name becomes <missing>, which is not JSON text, so it can't be confused with a
  // known field whose value is null.
  static std::string Dump(const std::string& field) {
    const std::optional<json> value = GetConfigField(field);
    return value ? value->dump() : "<missing>";
  }
};

TEST_F(ConfigFieldsTest, NamesEveryFieldOnceInDeclarationOrder) {
  const std::vector<std::string> names = ConfigFieldNames();
  // This has to be an ASSERT: the lines below index up to names[63], which would read past the end
  // of a shorter list.
  ASSERT_EQ(names.size(), 75u);
  EXPECT_EQ(names.front(), "debugint");
  EXPECT_EQ(names[1], "DEBUG");
  EXPECT_EQ(names[15], "MyPlayer");
  EXPECT_EQ(names[62], "currentMISSION");
  EXPECT_EQ(names[63], "AllMissions");
  EXPECT_EQ(names.back(), "PubHz");
  // The set drops duplicates, so equal sizes prove that no name is listed twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  // A reference that is null still passes here, because the optional then holds a JSON null and is
  // not empty.
  for (const std::string& name : names) EXPECT_TRUE(GetConfigField(name).has_value()) << name;
  // Constants are not fields.
  EXPECT_FALSE(GetConfigField("typeTrackDrift").has_value());
  EXPECT_FALSE(GetConfigField("stepInGame").has_value());
  EXPECT_FALSE(GetConfigField("pubhz").has_value());  // names are case-sensitive
}

TEST_F(ConfigFieldsTest, PrintsDefaultsInTheirJsonForms) {
  const struct {
    const char* field;
    const char* json;
  } cases[] = {
      {"debugint", "1"},
      {"DEBUG", "false"},
      {"BundleID", "\"com.tamsel.VantrelDrive\""},
      {"COINS", "0"},
      {"COLORSMOKE", "[0,0,0,0]"},
      {"ForcePositionCopter", "[0,0,0]"},
      {"ForceRotationCopter", "[0,0,0,1]"},
      {"MyPlayer", "null"},
      {"mDemolitionCar", "null"},
      {"myMissionManager", "null"},
      {"myToast", "null"},
      {"guiskin", "null"},
      {"checkLowFps", "true"},
      {"TwoPi", "6.2831855"},
      {"slowMotionSpeed", "0.2"},
      {"FictifWidth", "800"},
      {"winScore", "\"\""},
      {"currentMISSION", "null"},
      {"AllMissions", "null"},
      {"PubHz", "2"},
  };
  // The comparison is on text, so the form counts as well as the value. TwoPi must print as
  // 6.2831855; the same float widened to double would print as 6.2831854820251465.
  for (const auto& c : cases) EXPECT_EQ(Dump(c.field), c.json) << c.field;
}

// A float prints with the fewest digits that still read back as the same float, and a whole number
// has no decimal point. 16777217 is 2^24 + 1, which a float's 24-bit significand can't hold, so
// the literal is already 16777216 before the call. Negative zero loses its sign.
TEST_F(ConfigFieldsTest, FloatsPrintInTheirShortestSinglePrecisionForm) {
  const struct {
    float value;
    const char* json;
  } cases[] = {
      {0.2f, "0.2"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.33333334"},
      {-1257.0f, "-1257"},
      {16777217.0f, "16777216"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, "1e-45"},
      {-0.0f, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToJson(c.value).dump(), c.json) << c.value;
  // JSON has no NaN or infinity. The value itself is tested, because dump() would print null for a
  // stored NaN too and hide the difference.
  EXPECT_TRUE(FloatToJson(std::numeric_limits<float>::quiet_NaN()).is_null());
  EXPECT_TRUE(FloatToJson(std::numeric_limits<float>::infinity()).is_null());
}

TEST_F(ConfigFieldsTest, SetThenGetRoundTrips) {
  const struct {
    const char* field;
    json value;
    const char* printed;
  } cases[] = {
      {"COINS", 1234, "1234"},
      {"COINS", -2147483648LL, "-2147483648"},
      {"Step", 5.0, "5"},  // a whole number written with a point
      {"debugint", 0.1, "0.1"},
      {"currentScore", -7, "-7"},
      {"DEBUG", true, "true"},
      {"muteAll", 1, "true"},
      {"checkLowFps", 0, "false"},
      {"BundleID", "a b \"c\" 中文", "\"a b \\\"c\\\" 中文\""},
      {"ForcePositionCopter", json::array({1, 2.5, -3}), "[1,2.5,-3]"},
      {"COLORSMOKE", json::array({1, 0.5, 0.2, 1}), "[1,0.5,0.2,1]"},
      {"ForceRotationCopter", json::array({0, 0.7071068, 0, 0.7071068}),
       "[0,0.7071068,0,0.7071068]"},
  };
  // The rows run in order on the same static fields, so where a field has two rows, as COINS does,
  // the later one is what remains for the direct checks after the loop.
  for (const auto& c : cases) {
    EXPECT_EQ(SetConfigField(c.field, c.value), "") << c.field;
    EXPECT_EQ(Dump(c.field), c.printed) << c.field;
  }
  // The assignments reached the real fields.
  EXPECT_EQ(Config::COINS, -2147483648LL);
  // The JSON value was 5.0. An integer field takes a number written with a point as long as it has
  // no fraction; 5.5 is refused in the next test.
  EXPECT_EQ(Config::Step, 5);
  EXPECT_TRUE(Config::muteAll);
  EXPECT_FALSE(Config::checkLowFps);
  // The double 0.1 is narrowed to 0.1f on the way in, and the short float form is what lets it
  // print as 0.1 again.
  EXPECT_EQ(Config::debugint, 0.1f);
  EXPECT_EQ(Config::COLORSMOKE, Color(1.0f, 0.5f, 0.2f, 1.0f));
}

TEST_F(ConfigFieldsTest, RejectsBadValuesAndLeavesTheFieldUnchanged) {
  InitMissions::setAllMissions();
  // Both mission fields need a value here. If they were null, a null that was wrongly accepted
  // would leave the printed text the same and go unnoticed.
  Config::currentMISSION = (*Config::AllMissions)[0];
  const struct {
    const char* field;
    json value;
  } cases[] = {
      {"COINS", 5.5},
      {"COINS", "5"},
      {"COINS", true},
      {"COINS", 3000000000LL},
      {"COINS", -3000000000LL},
      {"COINS", 18446744073709551615ULL},
      {"COINS", nullptr},
      {"DEBUG", 2},
      {"DEBUG", "true"},
      {"DEBUG", 0.5},
      {"debugint", "x"},
      {"debugint", 1e39},
      {"debugint", json::array({1})},
      {"BundleID", 5},
      {"BundleID", nullptr},
      {"ForcePositionCopter", json::array({1, 2})},
      {"ForcePositionCopter", json::array({1, 2, 3, 4})},
      {"ForcePositionCopter", json::array({1, "2", 3})},
      {"ForcePositionCopter", 1},
      {"COLORSMOKE", json::array({1, 1, 1})},
      {"MyPlayer", nullptr},
      {"myToast", "Toast"},
      {"guiskin", nullptr},
      {"currentMISSION", json::object()},
      {"currentMISSION", nullptr},
      {"AllMissions", json::array()},
  };
  // The numeric rows sit just outside what a field can hold: 3000000000 is above the int limit of
  // 2147483647, 18446744073709551615 would turn into -1 if cast to a signed type, and 1e39 is
  // above the largest float, about 3.4e38. Conversions are one-way: a bool field takes 0 and 1,
  // but COINS refuses true.
  for (const auto& c : cases) {
    const std::string before = Dump(c.field);
    EXPECT_NE(SetConfigField(c.field, c.value), "") << c.field << " = " << c.value.dump();
    // Guards against partial writes. In [1,"2",3] the first element is good, so a setter that
    // stored elements as it checked them would already have changed x.
    EXPECT_EQ(Dump(c.field), before) << c.field;
  }
  // Only a fragment of each message is checked, so the rest of the wording may change, but the
  // reason for the refusal must stay recognisable.
  EXPECT_NE(SetConfigField("nosuchfield", 1).find("no such field"), std::string::npos);
  EXPECT_NE(SetConfigField("MyPlayer", nullptr).find("read-only"), std::string::npos);
  EXPECT_NE(SetConfigField("COINS", "5").find("whole number"), std::string::npos);
  EXPECT_NE(SetConfigField("debugint", "x").find("number"), std::string::npos);
}

TEST_F(ConfigFieldsTest, ReferencesPrintTheObjectNameUntilItIsDestroyed) {
  Engine engine;
  GameObject* wreck = GameObject::Create("Wreck");
  ASSERT_NE(wreck, nullptr);
  Config::mDemolitionCar = wreck;
  EXPECT_EQ(Dump("mDemolitionCar"), "\"Wreck\"");
  Object::Destroy(wreck);
  engine.RunFrame(1.0f / 60.0f);
  // Nothing assigned null to the field. The text changes because the reference notices that its
  // object is gone once a frame has run after Destroy.
  EXPECT_EQ(Dump("mDemolitionCar"), "null");
}

TEST_F(ConfigFieldsTest, MissionsPrintAsObjectsOfAllTheirFields) {
  InitMissions::setAllMissions();
  // Ids count from 1 and list positions from 0, so entry 5 is the mission with Id 6.
  Config::currentMISSION = (*Config::AllMissions)[5];
  const json mission = *GetConfigField("currentMISSION");
  ASSERT_TRUE(mission.is_object());
  EXPECT_EQ(mission.size(), 23u);
  EXPECT_EQ(mission["Id"], 6);
  EXPECT_EQ(mission["spotId"], 2);
  EXPECT_EQ(mission["Type"], 47);
  EXPECT_EQ(mission["line1"], "Speed Track");
  // Compared as text because a JSON 7500 equals 7500.0; only the dump shows that no decimal point
  // is printed.
  EXPECT_EQ(mission["star1"].dump(), "7500");
  EXPECT_EQ(mission["opt2"].dump(), "160");
  EXPECT_EQ(mission["coin"], 1000);
  EXPECT_EQ(mission["starsigne3"], "<=");
  EXPECT_EQ(mission["traffic"], false);
  EXPECT_EQ(mission, MissionToJson(*Config::currentMISSION));
  // These 14 keys and the 9 read above make up the 23 counted earlier, so a field added to or
  // dropped from the JSON form breaks this test. contains() is used because operator[] on a const
  // json requires the key to exist.
  for (const char* key :
       {"strType", "HasSB", "TypeSB", "star3", "star2", "starmsg", "starunite", "starsigne2",
        "introCam1", "introCam2", "introCam3", "opt1", "opt3", "line2"}) {
    EXPECT_TRUE(mission.contains(key)) << key;
  }

  const json all = *GetConfigField("AllMissions");
  ASSERT_TRUE(all.is_array());
  ASSERT_EQ(all.size(), 24u);
  EXPECT_EQ(all[0]["Id"], 1);
  EXPECT_EQ(all[23]["Id"], 24);
  // The list and the single field must print a mission in the same form.
  EXPECT_EQ(all[5], mission);
}

}  // namespace
}  // namespace vantrel
