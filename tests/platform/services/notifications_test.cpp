// The notification service: what is kept across a restart, what shows when
// the clock passes its due time, and where it goes.
#include "platform/services/notifications.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/store/preferences.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Plays several runs of the game over one data folder, with a clock that moves when the test
// advances it. A scheduled notification waits in Scheduled(); the first frame at or after its due
// time moves it to Shown() and offers it to the sender, if one is set. Ending a Session and
// opening another on the same folder stands for a restart, so what the second one sees must have
// come from the store. PlayerPrefs and Clock are pointed at the test's objects through static
// calls, so a Session has to end before the next begins.
struct RecordingSender : NotificationSender {
  bool Show(const std::string& appName, const std::string& icon, const std::string& title,
            const std::string& text) override {
    // Joining the fields lets one comparison check their values and the order of the calls. An
    // empty icon shows up as two bars in a row.
    seen.push_back(appName + "|" + icon + "|" + title + "|" + text);
    return answer;
  }
  // Set to false to play a desktop that refuses; the attempt is recorded in either case.
  bool answer = true;
  std::vector<std::string> seen;
};

// Keeps the order of the list, so comparing the ids also checks the sorting.
std::vector<int> Ids(const std::vector<ScheduledNotification>& list) {
  std::vector<int> ids;
  for (const auto& n : list) ids.push_back(n.id);
  return ids;
}

std::vector<int> Ids(const std::vector<ShownNotification>& list) {
  std::vector<int> ids;
  for (const auto& s : list) ids.push_back(s.notification.id);
  return ids;
}

// One data folder; each Session is one run of the game on it: its own
// store and engine, on a clock the test moves.
class NotificationsTest : public ::testing::Test {
 protected:
  // The store is put in use before the engine is created, so the service has it from its first
  // access on.
  struct Session {
    explicit Session(const fs::path& dir) : store(PreferenceStore::Open(dir, "stamp")) {
      PlayerPrefs::Use(store.get());
      engine = std::make_unique<Engine>();
      // As the game does: the service listens from the first frame.
      engine->service<Notifications>();
    }
    // The engine goes first, while PlayerPrefs still points at an open store. The pointer is then
    // cleared before the store member itself is destroyed, which happens after this body.
    ~Session() {
      engine.reset();
      PlayerPrefs::Use(nullptr);
    }
    Notifications& service() { return engine->service<Notifications>(); }
    void Frame() { engine->RunFrame(1.0f / 60); }
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<Engine> engine;
  };

  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable buffer;
    // afterwards it holds the real folder name.
    std::string pattern = (fs::path(::testing::TempDir()) / "notify-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Clock::Use(&clock_);
  }
  // Sessions are locals of the test body and have ended by now, so the folder is no longer in use.
  // The clock is unhooked before the member it points to goes away.
  void TearDown() override {
    Clock::Use(nullptr);
    fs::remove_all(dir_);
  }

  fs::path dir_;
  // The stored due times in the parsing test are written relative to this moment, so the two have
  // to change together.
  ManualClock clock_{DateTime::FromParts(2026, 6, 1, 12, 0, 0)};
};

TEST_F(NotificationsTest, ScheduledOnesSurviveARestartAndShowOnTheFirstFrameOnceDue) {
  {
    Session first(dir_);
    ASSERT_TRUE(first.service().Schedule(2, "Later", "two", 7 * 86400.0));
    ASSERT_TRUE(first.service().Schedule(1, "Soon", "one", 86400.0, "vantrel"));
    // Rescheduling an id replaces it rather than adding a second one.
    ASSERT_TRUE(first.service().Schedule(3, "Old", "three", 60.0));
    ASSERT_TRUE(first.service().Schedule(3, "Last", "three", 14 * 86400.0));
    first.Frame();
    EXPECT_TRUE(first.service().Shown().empty());
    // Scheduled in the order 2, 1, 3 but listed as 1, 2, 3, so the list does not follow the order
    // of the calls.
    EXPECT_EQ(Ids(first.service().Scheduled()), (std::vector<int>{1, 2, 3}));
  }
  // Not yet due: a restart keeps them all pending.
  clock_.Advance(86400.0 - 1);
  {
    Session second(dir_);
    second.Frame();
    EXPECT_TRUE(second.service().Shown().empty());
    EXPECT_EQ(Ids(second.service().Scheduled()), (std::vector<int>{1, 2, 3}));
  }
  // Eight days later: the first two show on the first frame, earliest first.
  clock_.Advance(7 * 86400.0);
  {
    // The clock now stands at 8 days less one second, or 691199 s. Ids 1 and 2 were due at 86400 s
    // and 604800 s, while id 3 waits until 1209600 s.
    Session third(dir_);
    RecordingSender sender;
    // Has to be set before the first frame, because that frame already shows what is due.
    third.service().SetSender(&sender);
    third.Frame();
    EXPECT_EQ(sender.seen, (std::vector<std::string>{"Vantrel Drive|vantrel|Soon|one",
                                                     "Vantrel Drive||Later|two"}));
    ASSERT_EQ(Ids(third.service().Shown()), (std::vector<int>{1, 2}));
    EXPECT_TRUE(third.service().Shown()[0].onDesktop);
    EXPECT_EQ(Ids(third.service().Scheduled()), (std::vector<int>{3}));
    third.Frame();
    EXPECT_EQ(sender.seen.size(), 2u) << "a shown notification shows once";
  }
  // Shown ones are gone from the store for good.
  clock_.Advance(30 * 86400.0);
  Session fourth(dir_);
  fourth.Frame();
  // Ids 1 and 2 are absent: the shown list starts empty in a new session and their stored entries
  // are gone.
  EXPECT_EQ(Ids(fourth.service().Shown()), (std::vector<int>{3}));
  // The title comes from the second Schedule call for id 3, which replaced "Old".
  EXPECT_EQ(fourth.service().Shown()[0].notification.title, "Last");
  EXPECT_TRUE(fourth.service().Scheduled().empty());
}

TEST_F(NotificationsTest, ADueOneShowsWhileTheGameRunsToo) {
  Session session(dir_);
  // Due 10.5 s from the start, which is kept as 11 s. The frames below run at 10 s, 10.6 s and 11
  // s, and the middle one shows nothing although the exact delay has passed.
  ASSERT_TRUE(session.service().Schedule(5, "Title", "text", 10.5));
  clock_.Advance(10);
  session.Frame();
  EXPECT_TRUE(session.service().Shown().empty());
  // The due time is kept in whole seconds, rounded up: never early.
  clock_.Advance(0.6);
  session.Frame();
  EXPECT_TRUE(session.service().Shown().empty());
  clock_.Advance(0.4);
  session.Frame();
  EXPECT_EQ(Ids(session.service().Shown()), (std::vector<int>{5}));
}

TEST_F(NotificationsTest, ACancelledOneNeverShowsEvenAfterARestart) {
  {
    // This session runs no frame, so scheduling and cancelling must reach the store without one.
    Session first(dir_);
    ASSERT_TRUE(first.service().Schedule(7, "Gone", "cancelled", 60));
    ASSERT_TRUE(first.service().Schedule(8, "Kept", "kept", 60));
    EXPECT_TRUE(first.service().Cancel(7));
    EXPECT_FALSE(first.service().Cancel(7)) << "nothing left to cancel";
    EXPECT_FALSE(first.service().Cancel(99));
  }
  clock_.Advance(3600);
  Session second(dir_);
  second.Frame();
  EXPECT_EQ(Ids(second.service().Shown()), (std::vector<int>{8}));
  EXPECT_TRUE(second.service().Scheduled().empty());
}

TEST_F(NotificationsTest, WithoutADesktopTheyAreRecordedAndNotLost) {
  Session session(dir_);
  RecordingSender failing;
  failing.answer = false;
  // A delay of zero is valid and falls due on the next frame.
  ASSERT_TRUE(session.service().Schedule(1, "No sender", "a", 0));
  session.Frame();
  session.service().SetSender(&failing);
  ASSERT_TRUE(session.service().Schedule(2, "Refused", "b", 0));
  session.Frame();
  const auto& shown = session.service().Shown();
  ASSERT_EQ(Ids(shown), (std::vector<int>{1, 2}));
  EXPECT_FALSE(shown[0].onDesktop);
  EXPECT_FALSE(shown[1].onDesktop);
  EXPECT_EQ(shown[1].notification.text, "b");
  // The clock is not advanced in this test, so the time can be compared exactly.
  EXPECT_EQ(shown[1].shownAt, clock_.Now());
  // One call, for id 2: the notification shown before the sender was set is not offered to it
  // afterwards.
  EXPECT_EQ(failing.seen.size(), 1u);
}

TEST_F(NotificationsTest, BadRequestsAreRefusedAndChangeNothing) {
  Session session(dir_);
  // The bad requests below reuse id 1, so one that slipped through would replace this entry and
  // show up in its title.
  ASSERT_TRUE(session.service().Schedule(1, "Kept", "kept", 60));
  struct Case {
    std::string title, text;
    double delay;
  };
  // The lengths exceed their limits by a single character; the delays are negative, infinite, not
  // a number and twice the maximum.
  const Case cases[] = {{"", "text", 1},
                        {"title", "", 1},
                        {std::string(Notifications::kMaxTitleLength + 1, 't'), "text", 1},
                        {"title", std::string(Notifications::kMaxTextLength + 1, 'x'), 1},
                        {"title", "text", -1},
                        {"title", "text", 1.0 / 0.0},
                        {"title", "text", 0.0 / 0.0},
                        {"title", "text", Notifications::kMaxDelaySeconds * 2}};
  for (const Case& c : cases)
    EXPECT_FALSE(session.service().Schedule(1, c.title, c.text, c.delay)) << c.delay;
  const auto scheduled = session.service().Scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].title, "Kept");
}

TEST_F(NotificationsTest, AStoredListThatDoesNotParseIsSkippedNotFatal) {
  struct Case {
    std::string stored;
    std::vector<int> kept;
  };
  // Text that is not a JSON list yields nothing, but inside a list the entries are judged one by
  // one. In the last case the id given as a string, the unreadable due time and the bare number
  // are skipped, and id 1 stays.
  const Case cases[] = {{"not json", {}},
                        {R"({"id":1})", {}},
                        {R"([{"id":1,"title":"a","text":"b","due":"2026-06-01T12:00:10"},)"
                         R"({"id":"2","title":"a","text":"b","due":"2026-06-01T12:00:10"},)"
                         R"({"id":3,"title":"a","text":"b","due":"tomorrow"}, 4])",
                         {1}}};
  for (const Case& c : cases) {
    Session session(dir_);
    // Written after the service was created, so Scheduled() has to pick up the stored text as it
    // is now.
    PlayerPrefs::SetString(Notifications::kStoreKey, c.stored);
    EXPECT_EQ(Ids(session.service().Scheduled()), c.kept) << c.stored;
    // The next change writes a clean list in place of the broken one.
    ASSERT_TRUE(session.service().Schedule(9, "New", "new", 60));
    std::vector<int> expected = c.kept;
    expected.push_back(9);
    EXPECT_EQ(Ids(session.service().Scheduled()), expected);
    // The next case opens a session on the same folder, so the list is emptied first.
    session.service().Cancel(9);
    for (int id : c.kept) session.service().Cancel(id);
  }
}

}  // namespace
}  // namespace vantrel
