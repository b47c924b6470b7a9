// The three new-car notifications: their ids, texts and due times.
#include "hud/new_car_notifications.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/services/notifications.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

class NewCarNotificationsTest : public EngineFixture {
 protected:
  void SetUp() override { Clock::Use(&clock); }
  void TearDown() override { Clock::Use(nullptr); }
  ManualClock clock{DateTime::FromParts(2026, 3, 1, 9, 30, 0)};
};

TEST_F(NewCarNotificationsTest, ThreeNotificationsDueAfterOneSevenAndFourteenDays) {
  ScheduleNewCarNotifications(engine);
  const auto scheduled = engine.service<Notifications>().Scheduled();
  ASSERT_EQ(scheduled.size(), 3u);
  const struct {
    int id;
    const char* due;
  } expected[] = {
      {456, "2026-03-02T09:30:00"}, {457, "2026-03-08T09:30:00"}, {458, "2026-03-15T09:30:00"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(scheduled[i].id, expected[i].id);
    EXPECT_EQ(scheduled[i].due.ToString(), expected[i].due);
    EXPECT_EQ(scheduled[i].title, "New Car!");
    EXPECT_EQ(scheduled[i].text, "A new fantastic car is available!");
  }
  // A second first launch (a wiped store, the same process) does not
  // double them.
  ScheduleNewCarNotifications(engine);
  EXPECT_EQ(engine.service<Notifications>().Scheduled().size(), 3u);
}

}  // namespace
}  // namespace vantrel
