// The command line's seed: given, it replays; left out, each run draws its
// own and the session writes it to the log so that the run can be replayed.
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "platform/core/log.h"

namespace vantrel {
namespace {

// Feeds argument lists to the command-line parser and checks what comes back: the options, exitNow
// and the text on the error stream. Parse puts a program name in front, because the parser takes
// argc and argv as main does, and drops both streams. The two address tests call ParseCommandLine
// directly instead, so that they can read the reason for a refusal. An accepted line leaves
// exitNow false and a refused one sets it to 1. The session test goes a step further and hands
// parsed options to a GameSession to look at its log.
ParsedCommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "vantrel");
  std::ostringstream out, err;
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), out, err);
}

TEST(CommandLineSeed, AGivenSeedIsKeptAndAMissingOneIsFreshEachRun) {
  const ParsedCommandLine given = Parse({"--headless", "--seed", "7"});
  ASSERT_FALSE(given.exitNow);
  EXPECT_EQ(given.options.seed, 7u);
  EXPECT_FALSE(given.options.freshSeed);

  std::set<uint32_t> drawn;
  // One differing seed among the four is enough, so a chance repeat does no harm; the test fails
  // only when all four draws are equal.
  for (int run = 0; run < 4; ++run) {
    const ParsedCommandLine fresh = Parse({"--headless"});
    ASSERT_FALSE(fresh.exitNow);
    EXPECT_TRUE(fresh.options.freshSeed);
    drawn.insert(fresh.options.seed);
  }
  EXPECT_GT(drawn.size(), 1u) << "four launches without --seed drew one seed";
}

TEST(CommandLineSeed, TheSessionLogsAFreshSeedAsTheOptionThatReplaysIt) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  const auto dir =
      std::filesystem::temp_directory_path() / ("vantrel_seed_" + std::to_string(::getpid()));
  // The seed is named on the line and freshSeed is then set by hand. That gives a known number to
  // look for in the log, while the session still takes the path of a drawn seed on the first pass
  // and of a given one on the second.
  for (const bool fresh : {true, false}) {
    ParsedCommandLine parsed = Parse({"--headless", "--seed", "424242"});
    parsed.options.freshSeed = fresh;
    parsed.options.dataDir = dir;
    GameSession session(parsed.options);
    // Taken right after construction, so the line must be written by then. The second pass also
    // needs the first pass's line to be gone from the log, or it would find it and fail.
    const std::vector<std::string> log = Debug::TakeCaptured();
    const bool logged =
        std::find(log.begin(), log.end(), "random seed 424242 (--seed 424242 replays this run)") !=
        log.end();
    EXPECT_EQ(logged, fresh);
    session.End();
  }
  std::filesystem::remove_all(dir);
}

// The launch statistics server: none unless named, and only over http(s).
TEST(CommandLineStatsUrl, OnlyAnHttpOrHttpsAddressIsTakenAndNoneIsTheDefault) {
  EXPECT_EQ(Parse({"--headless"}).options.statsUrl, "");
  struct Case {
    const char* url;
    bool accepted;
  };
  // The last two rows have an accepted scheme and still fail, one for having nothing after it and
  // one for the blank inside.
  const Case cases[] = {{"http://127.0.0.1:8080", true},
                        {"https://stats.example.org", true},
                        {"ftp://stats.example.org", false},
                        {"file:///etc/passwd", false},
                        {"stats.example.org", false},
                        {"http://", false},
                        {"http://a b", false}};
  for (const Case& c : cases) {
    // Built here with the program name in front, since Parse would throw away err, which the
    // refusal check below reads.
    std::vector<const char*> args = {"vantrel", "--headless", "--stats-url", c.url};
    std::ostringstream out, err;
    const ParsedCommandLine parsed =
        ParseCommandLine(static_cast<int>(args.size()), args.data(), out, err);
    if (c.accepted) {
      EXPECT_FALSE(parsed.exitNow) << c.url << ": " << err.str();
      EXPECT_EQ(parsed.options.statsUrl, c.url);
    } else {
      EXPECT_EQ(parsed.exitNow, 1) << c.url;
      EXPECT_NE(err.str().find("--stats-url refused"), std::string::npos) << err.str();
    }
  }
}

// The store page that rating opens: the game's own unless named, and only
// a plain market, https or http URI, since the desktop hands it to a handler
// that would open a local file or start another program for other schemes.
TEST(CommandLineStoreUri, OnlyAPlainStoreOrWebPageIsTakenAndTheGamesOwnIsTheDefault) {
  EXPECT_EQ(Parse({"--headless"}).options.storeUri, "");
  struct Case {
    // A std::string, unlike the address above, because one row is put together at run time; the
    // table outlives the c_str() pointers taken from it.
    std::string uri;
    bool accepted;
  };
  // The scheme is matched in either case, and the HTTP row must come back as it was typed. The
  // long row is well formed, so its length of 10 + 600 = 610 characters is what gets it refused.
  const Case cases[] = {{"market://details?id=com.tamsel.VantrelDrive", true},
                        {"https://store.example.org/vantrel", true},
                        {"HTTP://store.example.org", true},
                        {"", false},
                        {"file:///etc/passwd", false},
                        {"steam://run/1", false},
                        {"javascript://x", false},
                        {"https://", false},
                        {"https://a b", false},
                        {"https://a\n--flag", false},
                        {"https://x/" + std::string(600, 'a'), false},
                        {"store.example.org", false}};
  for (const Case& c : cases) {
    std::vector<const char*> args = {"vantrel", "--headless", "--store-uri", c.uri.c_str()};
    std::ostringstream out, err;
    const ParsedCommandLine parsed =
        ParseCommandLine(static_cast<int>(args.size()), args.data(), out, err);
    if (c.accepted) {
      EXPECT_FALSE(parsed.exitNow) << c.uri << ": " << err.str();
      EXPECT_EQ(parsed.options.storeUri, c.uri);
    } else {
      EXPECT_EQ(parsed.exitNow, 1) << c.uri;
      EXPECT_NE(err.str().find("--store-uri refused"), std::string::npos) << err.str();
    }
  }
}

}  // namespace
}  // namespace vantrel
