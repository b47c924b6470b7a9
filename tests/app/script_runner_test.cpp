// The scripting harness: word splitting, values, comparisons, and a whole
// script run against a real session with its failures and exit status.
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/game_session.h"
#include "support/script_session_fixture.h"

namespace vantrel {
namespace {

// Tests the harness from the bottom up: a line is split into words, the words from a given index
// on become a JSON value, two values are compared, and whole scripts then run against a session.
// SplitScriptLine has to come before ParseScriptValue, which takes both the line and its words.
// The script tests read the exit status, 0 or 2, and the JSON lines printed. Two of them start a
// second session to show that preferences outlive the first.
TEST(ScriptWords, SplitsOnBlanksKeepsQuotedTextAndDropsComments) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"frames 10", {"frames", "10"}},
      {"  get   scene  # the active scene", {"get", "scene"}},
      {"expect widget.p/t \"a b\"", {"expect", "widget.p/t", "a b"}},
      {"set pref.k string \"say \\\"hi\\\" # not a comment\"",
       {"set", "pref.k", "string", "say \"hi\" # not a comment"}},
      {"# only a comment", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<ScriptWord> words;
    std::string error;
    ASSERT_TRUE(SplitScriptLine(c.line, words, error)) << c.line;
    std::vector<std::string> texts;
    for (auto& w : words) texts.push_back(w.text);
    EXPECT_EQ(texts, c.words) << c.line;
  }
  std::vector<ScriptWord> words;
  std::string error;
  // A quote left open fails the split; the rest of the line is not taken as text.
  EXPECT_FALSE(SplitScriptLine("get \"open", words, error));
}

TEST(ScriptValues, ReadJsonElseText) {
  struct Case {
    std::string line;
    nlohmann::json value;
  };
  // The quotes decide the type: a bare 5 is a number and a quoted one is text. What does not read
  // as JSON stays text with its blanks, and a trailing comment is not part of the value.
  const Case cases[] = {
      {"expect p 5", 5},
      {"expect p true", true},
      {"expect p null", nullptr},
      {"expect p \"a b\"", "a b"},
      {"expect p \"5\"", "5"},
      {"expect p [1, 2.5, 3]", nlohmann::json::array({1, 2.5, 3})},
      {"expect p MainMenu", "MainMenu"},
      {"expect p two words", "two words"},
      {"expect p {\"a\": 1}  # comment", nlohmann::json{{"a", 1}}},
  };
  for (const Case& c : cases) {
    std::vector<ScriptWord> words;
    std::string error;
    ASSERT_TRUE(SplitScriptLine(c.line, words, error));
    // Index 2 is where the value starts, after the command and the path. The line is passed along
    // with the words because their text has lost the quotes that tell "5" from 5.
    EXPECT_EQ(ParseScriptValue(c.line, words, 2), c.value) << c.line;
  }
}

TEST(ScriptValues, AValueNestedBeyondAnyScriptsNeedIsTextNotAStackOverflow) {
  // Printing a failed expect's value recurses per level: 100,000 levels
  // crashed the game before.
  const auto read = [](const std::string& value) {
    const std::string line = "expect scene " + value;
    std::vector<ScriptWord> words;
    std::string error;
    EXPECT_TRUE(SplitScriptLine(line, words, error));
    return ParseScriptValue(line, words, 2);
  };
  // The brackets balance, so this is well-formed JSON of 200,000 characters and only its depth can
  // turn it into text.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const nlohmann::json asText = read(deep);
  ASSERT_TRUE(asText.is_string());
  EXPECT_EQ(asText.get<std::string>().size(), deep.size());
  EXPECT_FALSE(ScriptValuesMatch(asText, "GameScene"));
  // Brackets need no escaping, so printing adds the two quotes and nothing else: 200,002
  // characters.
  EXPECT_EQ(asText.dump().size(), deep.size() + 2);

  // The other side of the limit: 256 levels must still be read as an array. The 300 brackets in
  // the last check sit inside a string, so the real depth there is one.
  const std::string deepest = std::string(256, '[') + std::string(256, ']');
  EXPECT_TRUE(read(deepest).is_array()) << "256 levels are still JSON";
  EXPECT_TRUE(read("[\"" + std::string(300, '[') + "\"]").is_array())
      << "brackets inside a string do not nest";
}

TEST(ScriptValues, NumbersMatchWithinARelativeTolerance) {
  using nlohmann::json;
  // The tolerance grows with the numbers: 1.00001 passes for 1, while 1.61 is too far from 1.6.
  // Next to 0 there is nothing to scale by, so 0.001 fails. Text does not match a number, arrays
  // need the same length, and objects need the same keys in whatever order.
  EXPECT_TRUE(ScriptValuesMatch(1.6, 1.60000002384));
  EXPECT_TRUE(ScriptValuesMatch(5, 5.0));
  EXPECT_TRUE(ScriptValuesMatch(json::array({1, 2}), json::array({1.00001, 2})));
  EXPECT_FALSE(ScriptValuesMatch(1.6, 1.61));
  EXPECT_FALSE(ScriptValuesMatch(0, 0.001));
  EXPECT_FALSE(ScriptValuesMatch("5", 5));
  EXPECT_FALSE(ScriptValuesMatch(json::array({1}), json::array({1, 2})));
  EXPECT_TRUE(ScriptValuesMatch(json{{"a", 1}, {"b", "x"}}, json{{"b", "x"}, {"a", 1.0}}));
  EXPECT_FALSE(ScriptValuesMatch(json{{"a", 1}}, json{{"a", 1}, {"b", 2}}));
}

class ScriptRunTest : public ScriptSessionFixture {};

TEST_F(ScriptRunTest, FailedLinesAreReportedAndTheScriptGoesOn) {
  std::string out;
  const int status =
      Run("get scene\n"
          "bogus command\n"
          "expect config.Step 3\n"
          "get config.NoSuchField\n"
          "frames -1\n"
          "click MainPanel/playBtn\n"
          "get scene\n",
          out);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(out,
            "{\"get\":\"scene\",\"value\":\"Start\"}\n"
            "{\"error\":\"unknown command: bogus\",\"line\":2}\n"
            "{\"get\":\"config.Step\",\"value\":0}\n"
            "{\"error\":\"expected config.Step to be 3, got 0\",\"line\":3}\n"
            "{\"error\":\"no such Config field: NoSuchField\",\"line\":4}\n"
            "{\"error\":\"usage: frames N (a whole number of frames)\",\"line\":5}\n"
            "{\"error\":\"no live panel or object named MainPanel\",\"line\":6}\n"
            "{\"get\":\"scene\",\"value\":\"Start\"}\n");
}

TEST_F(ScriptRunTest, PreferencesWrittenByAScriptAreSavedAndTheClockMoves) {
  std::string out;
  // Only the fourth line is meant to fail, since 2.5 is not whole; it accounts for the status of
  // 2. The coins read 250 because they follow the preference set on the first line.
  EXPECT_EQ(Run("set pref.PoliceCarCoins int 250\n"
                "set pref.name string \"Officer \\\"K\\\"\"\n"
                "set pref.ratio float 0.2\n"
                "set pref.bad int 2.5\n"
                "expect pref.ratio {\"type\": \"float\", \"value\": 0.2}\n"
                "expect brawn.Coins 250\n"
                "clock +86400\n"
                "frames 60\n",
                out),
            2)
      << out;
  EXPECT_NE(out.find("an int preference needs a whole number"), std::string::npos);
  // A second session reads what the first one saved. The refused write stored nothing, so pref.bad
  // is null, and the time starts from zero again although the first script ran 60 frames.
  EXPECT_EQ(
      Run("expect pref.PoliceCarCoins {\"type\": \"int\", \"value\": 250}\n"
          "expect pref.name {\"type\": \"string\", \"value\": \"Officer \\\"K\\\"\"}\n"
          "expect pref.bad null\n"
          "expect time {\"timeScale\": 1, \"time\": 0, \"unscaledTime\": 0, \"frameCount\": 0}\n",
          out),
      0)
      << out;
}

TEST_F(ScriptRunTest, UnsavedWritesAreCommittedWhenTheGameEnds) {
  {
    // The block bounds the session's life. End is not called, so the destructor has to commit the
    // staged write before Run looks for it.
    GameSession session(options);
    session.Begin();
    PlayerPrefs::SetInt("tutorial", 1);  // staged, never saved by the game
  }  // the session ends as a script's end or a window close does
  std::string out;
  EXPECT_EQ(Run("expect pref.tutorial {\"type\": \"int\", \"value\": 1}\n", out), 0) << out;
}

}  // namespace
}  // namespace vantrel
