// The harness's `hud` and `minimap` commands and paths: bad lines are
// refused with a message and leave the posted line as it was, and a scene
// without the HUD says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/game_session.h"
#include "app/script_runner.h"
#include "support/script_session_fixture.h"

namespace vantrel {
namespace {

// Runs short scripts through the session harness and checks the exit status and the printed error
// lines. One test puts a bad line into an otherwise good script to show that it changes nothing,
// the other uses the commands in a scene that has no HUD. Both expect status 2, the result of a
// run with failed lines.
class ScriptHudTest : public ScriptSessionFixture {};

TEST_F(ScriptHudTest, BadLinesAreRefusedAndThePostedLineStays) {
  // The error is looked for as a part of the output, so a usage row needs just the start of its
  // message.
  const struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"hud", "usage: hud objective"},
      {"hud frobnicate", "usage: hud objective"},
      {"hud objective \"x\" purple", "the colour is white, red or green, not purple"},
      {"hud objective", "usage: hud objective"},
      {"hud intro \"x\" soon", "SECONDS is a number of seconds"},
      {"hud intro \"x\" -1", "SECONDS is a number of seconds"},
      {"hud instruction \"x\" 1 nan", "SECONDS and DELAY are numbers of seconds"},
      {"hud pause maybe", "usage: hud objective"},
      {"minimap open", "usage: minimap show|hide"},
      {"get hud.objective.size", "no such path: hud.objective.size"},
      {"get minimap.nothing", "no such path: minimap.nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string out;
    const std::string script = std::string("load FreeFlight\nhud objective \"Keep me\"\n") +
                               c.line + "\nframes 1\nexpect hud.objective.text \"Keep me\"\n";
    EXPECT_EQ(Run(script, out), 2);
    EXPECT_NE(out.find(c.error), std::string::npos) << out;
    EXPECT_NE(out.find("\"line\":3"), std::string::npos) << out;
    EXPECT_EQ(out.find("\"line\":5"), std::string::npos) << out;
  }
}

TEST_F(ScriptHudTest, AScreenWithoutTheHudSaysSo) {
  std::string out;
  // There is no load first, so the commands meet the scene the session starts in.
  EXPECT_EQ(Run("hud objective \"x\"\nminimap show\nget hud\nget minimap\n", out), 2);
  EXPECT_NE(out.find("{\"error\":\"no HUD writer in this scene\",\"line\":1}"), std::string::npos)
      << out;
  EXPECT_NE(out.find("{\"error\":\"no minimap in this scene\",\"line\":2}"), std::string::npos)
      << out;
}

}  // namespace
}  // namespace vantrel
