// The launch statistics against a server on the loopback address: what is
// asked, how often, and what each reply does to the advertising settings.
#include "hud/launch_statistics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/services/http.h"
#include "platform/store/preferences.h"
#include "state/config.h"
#include "state/pref_keys.h"
#include "support/engine_fixture.h"
#include "support/loopback_server.h"

namespace vantrel {
namespace {

using testing::LoopbackServer;

// Drives LaunchStatistics against a local server and checks the request lines, the advertising
// settings in Config and the saved preferences. A test sets the server address, calls SendOnce
// with the menu object and runs frames until no request is pending. Config::StatOnce limits
// sending to once per process, so clearing it plays a new process while the preferences still
// remember earlier launches.
class LaunchStatisticsTest : public EngineFixture {
 protected:
  // The address is static and would otherwise carry over into the next test.
  ~LaunchStatisticsTest() override { LaunchStatistics::SetServerAddress(""); }

  void RunUntilAnswered() {
    Http& http = engine.service<Http>();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Frames must keep running while the request is out, and the 20 s limit turns a request that
    // never settles into a failure instead of a hang.
    while (http.pending() > 0 && std::chrono::steady_clock::now() < until) {
      engine.RunFrame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(http.pending(), 0u) << "the statistics request never settled";
  }

  // A menu start in a new process whose server answers `body`.
  void LaunchWithReply(const std::string& body, bool silent = false) {
    // The server lives only in this call, so the wait must finish and the request lines must be
    // copied before it returns.
    LoopbackServer server(body, silent);
    ASSERT_TRUE(server.started());
    LaunchStatistics::SetServerAddress(server.url());
    Config::StatOnce = false;
    LaunchStatistics::SendOnce(menu);
    RunUntilAnswered();
    lastRequests = server.requestLines();
  }

  GameObject* menu = GameObject::Create("Menu46");
  std::vector<std::string> lastRequests;
};

TEST_F(LaunchStatisticsTest, EachReplySetsOrKeepsTheProviderAndFrequencyAsItShould) {
  struct Case {
    std::string reply;
    int provider;  // expected after the reply, from 0 and 2
    int hz;
    bool providerSaved;
  };
  // Line one is the provider and line two the frequency. "3\n7" takes the provider but keeps
  // frequency 2, and "0\n3" takes the frequency but saves no provider. An unreadable first line,
  // as in "x\n3" or "3.5\n3", discards the second as well. The last reply is one byte over the
  // size limit.
  const Case cases[] = {
      {"3", 3, 2, true},       {"3\n7", 3, 2, true},
      {"3\n4", 3, 4, true},    {"3\r\n1\r\n", 3, 1, true},
      {"x\n3", 0, 2, false},   {"", 0, 2, false},
      {"0\n3", 0, 3, false},   {"99999999999\n3", 0, 2, false},
      {"3.5\n3", 0, 2, false}, {std::string(Http::kMaxReplyBytes + 1, '3'), 0, 2, false},
  };
  for (const Case& c : cases) {
    // A refused reply keeps the old values, so without this reset the result of the previous case
    // would show through.
    Config::PubProvider = 0;
    Config::PubHz = 2;
    PlayerPrefs::DeleteKey(PrefKeys::kPubProvider);
    LaunchWithReply(c.reply);
    const std::string label = c.reply.substr(0, 20);
    EXPECT_EQ(Config::PubProvider, c.provider) << label;
    EXPECT_EQ(Config::PubHz, c.hz) << label;
    EXPECT_EQ(PlayerPrefs::HasKey(PrefKeys::kPubProvider), c.providerSaved) << label;
    if (c.providerSaved) {
      EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kPubProvider), c.provider);
    }
  }
}

TEST_F(LaunchStatisticsTest, AServerThatNeverAnswersChangesNothingAndDoesNotBlock) {
  // The short timeout settles the silent request long before the helper's 20 s limit.
  engine.service<Http>().SetTimeout(std::chrono::milliseconds(200));
  Config::PubProvider = 5;
  Config::PubHz = 3;
  LaunchWithReply("1\n1", /*silent=*/true);
  // The request did reach the server, so the settings stayed because no answer came, not because
  // nothing was asked.
  EXPECT_EQ(lastRequests.size(), 1u);
  EXPECT_EQ(Config::PubProvider, 5);
  EXPECT_EQ(Config::PubHz, 3);
}

TEST_F(LaunchStatisticsTest, TheFirstLaunchSaysNewAndEveryLaterProcessSaysVisitOnce) {
  LoopbackServer server("3");
  ASSERT_TRUE(server.started());
  LaunchStatistics::SetServerAddress(server.url());
  int notificationsScheduled = 0;
  const auto schedule = [&] { ++notificationsScheduled; };

  LaunchStatistics::SendOnce(menu, schedule);
  RunUntilAnswered();
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kFirstLaunch), 1);
  // Returning to the menu in the same process sends nothing.
  LaunchStatistics::SendOnce(menu, schedule);
  RunUntilAnswered();
  // The next two processes.
  for (int process = 0; process < 2; ++process) {
    // Only the per-process flag is cleared. The saved first-launch mark stays, which turns "new"
    // into "visit".
    Config::StatOnce = false;
    LaunchStatistics::SendOnce(menu, schedule);
    RunUntilAnswered();
  }
  const std::string asked = "GET /heli/version.php?do=";
  // Four calls to SendOnce give three requests, as the repeated call in the first process sends
  // nothing.
  EXPECT_EQ(server.requestLines(),
            (std::vector<std::string>{asked + "new&type=vantreldrive HTTP/1.1",
                                      asked + "visit&type=vantreldrive HTTP/1.1",
                                      asked + "visit&type=vantreldrive HTTP/1.1"}));
  EXPECT_EQ(notificationsScheduled, 1);
}

TEST_F(LaunchStatisticsTest, NoAddressMakesNoRequestButStillCountsTheLaunch) {
  LaunchStatistics::SetServerAddress("");
  int notificationsScheduled = 0;
  LaunchStatistics::SendOnce(menu, [&] { ++notificationsScheduled; });
  EXPECT_TRUE(Config::StatOnce);
  EXPECT_EQ(engine.service<Http>().pending(), 0u);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::kFirstLaunch), 1);
  EXPECT_EQ(notificationsScheduled, 1);
  EXPECT_EQ(Config::PubProvider, 0);
  EXPECT_EQ(Config::PubHz, 2);
}

TEST_F(LaunchStatisticsTest, AReplyAfterTheMenuIsGoneIsDropped) {
  LoopbackServer server("3\n4");
  ASSERT_TRUE(server.started());
  // Holding the reply back ensures that the menu is destroyed before the answer arrives.
  server.Hold();
  LaunchStatistics::SetServerAddress(server.url());
  LaunchStatistics::SendOnce(menu);
  Object::Destroy(menu);
  engine.RunFrame(kFrame);  // the destruction takes effect at the end of the frame
  server.Release();
  RunUntilAnswered();
  EXPECT_EQ(server.requestLines().size(), 1u);
  // The reply would have set 3 and 4, so 0 and 2 show that it was dropped.
  EXPECT_EQ(Config::PubProvider, 0);
  EXPECT_EQ(Config::PubHz, 2);
}

}  // namespace
}  // namespace vantrel
