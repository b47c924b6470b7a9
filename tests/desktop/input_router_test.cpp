/*
 * Checks how pointer, key and gamepad events collected by an InputRouter reach the InputState that
 * a game reads. The fixture's tests feed events, flush them into the state, and read key states
 * before EndFrame closes the frame, while touches are copied at that same point into a history
 * that can be searched by frame afterwards. Axis values outlast a frame and are read after it. A
 * second, parameterised suite needs no InputState: it drives the router directly and checks which
 * kind of device it reports as used last.
 */
#include "desktop/input_router.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace vantrel {
namespace {

class InputRouterTest : public ::testing::Test {
 protected:
  // One engine frame: the router flushes into the state, the game would
  // read it, and the frame ends.
  void Frame() {
    router.Flush(input);
    // Each call adds one copy, so the frame number given to Finger() counts Frame() calls from 0.
    seen.push_back(input.touches());
    input.EndFrame();
  }
  // Gives null when the finger is not in that frame; at() throws if the frame has not been run
  // yet.
  const Touch* Finger(size_t frame, int id) const {
    for (const Touch& t : seen.at(frame))
      if (t.fingerId == id) return &t;
    return nullptr;
  }

  InputRouter router;
  InputState input;
  std::vector<std::vector<Touch>> seen;
};

// Both events arrive before the first flush, so the router has to keep the release for the next
// frame: frame 0 shows Began, frame 1 shows Ended at the release position, and by frame 2 the
// finger is gone.
TEST_F(InputRouterTest, AClickWithinOneFrameStillBeginsAndEndsInOrder) {
  router.PointerDown(0, {100, 50});
  router.PointerUp(0, {102, 51});
  Frame();
  Frame();
  Frame();
  ASSERT_NE(Finger(0, 0), nullptr);
  EXPECT_EQ(Finger(0, 0)->phase, TouchPhase::Began);
  ASSERT_NE(Finger(1, 0), nullptr);
  EXPECT_EQ(Finger(1, 0)->phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(Finger(1, 0)->position.x, 102);
  EXPECT_EQ(Finger(2, 0), nullptr);
}

TEST_F(InputRouterTest, MovesCoalesceAndOnlyCountWhileDown) {
  router.PointerMove(0, {5, 5});  // hovering: no finger
  Frame();
  EXPECT_EQ(Finger(0, 0), nullptr);

  // The hover used frame 0, so this press is frame 1 and the two moves after it merge into frame
  // 2, where only the last position, x = 30, is seen.
  router.PointerDown(0, {10, 10});
  Frame();
  router.PointerMove(0, {20, 10});
  router.PointerMove(0, {30, 12});
  Frame();
  ASSERT_NE(Finger(2, 0), nullptr);
  EXPECT_EQ(Finger(2, 0)->phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Finger(2, 0)->position.x, 30);

  Frame();  // no event: the engine keeps the finger, stationary
  ASSERT_NE(Finger(3, 0), nullptr);
  EXPECT_EQ(Finger(3, 0)->phase, TouchPhase::Stationary);
}

TEST_F(InputRouterTest, FingersAreIndependentAndReleaseAllCancelsThem) {
  router.PointerDown(1, {1, 1});
  router.PointerDown(2, {2, 2});
  router.PointerDown(1, {9, 9});  // a second down of a held finger is ignored
  Frame();
  EXPECT_EQ(seen[0].size(), 2u);
  // The ignored second press must not move the finger either: x stays 1, not 9.
  EXPECT_FLOAT_EQ(Finger(0, 1)->position.x, 1);
  router.ReleaseAll();
  Frame();
  EXPECT_EQ(Finger(1, 1)->phase, TouchPhase::Canceled);
  EXPECT_EQ(Finger(1, 2)->phase, TouchPhase::Canceled);
}

TEST_F(InputRouterTest, KeysDriveTheAxesAsChanges) {
  struct Step {
    KeyCode key;
    bool down;
    float horizontal, vertical;
  };
  // Keys stay held from row to row, so the rows only work in this order. Arrows and letters feed
  // the same axes: right gives 1, adding A gives 1 - 1 = 0, and letting go of right leaves A alone
  // at -1.
  const Step steps[] = {
      {KeyCode::RightArrow, true, 1, 0},   {KeyCode::A, true, 0, 0},  // both sides cancel
      {KeyCode::RightArrow, false, -1, 0}, {KeyCode::W, true, -1, 1},
      {KeyCode::DownArrow, true, -1, 0},   {KeyCode::W, false, -1, -1},
      {KeyCode::A, false, 0, -1},          {KeyCode::DownArrow, false, 0, 0},
  };
  for (const Step& s : steps) {
    router.Key(s.key, s.down);
    Frame();
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), s.horizontal);
    EXPECT_FLOAT_EQ(input.axis("Vertical"), s.vertical);
  }
}

TEST_F(InputRouterTest, AxesAreSetOnlyWhenTheyChange) {
  // A script's axis value stands until the keyboard changes its own.
  router.Key(KeyCode::UpArrow, true);
  Frame();
  // The key is still held, so the router's own value is unchanged at 1 and the next flush must not
  // write it over 0.25. Releasing the key changes that value to 0, which is written.
  input.SetAxis("Vertical", 0.25f);
  Frame();
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0.25f);
  router.Key(KeyCode::UpArrow, false);
  Frame();
  EXPECT_FLOAT_EQ(input.axis("Vertical"), 0);
}

TEST_F(InputRouterTest, KeyPressAndReleaseReachTheGameOnce) {
  router.Key(KeyCode::Escape, true);
  router.Key(KeyCode::Escape, true);  // key repeat
  // Flushed by hand instead of through Frame(), because keyDown and keyUp hold for one frame and
  // must be read before EndFrame.
  router.Flush(input);
  EXPECT_TRUE(input.keyDown(KeyCode::Escape));
  EXPECT_TRUE(input.key(KeyCode::Escape));
  input.EndFrame();
  // With no new event, the press is over but the key still counts as held; the repeated down must
  // not show up as a second press here.
  router.Flush(input);
  EXPECT_FALSE(input.keyDown(KeyCode::Escape));
  EXPECT_TRUE(input.key(KeyCode::Escape));
  input.EndFrame();
  router.Key(KeyCode::Escape, false);
  router.Flush(input);
  EXPECT_TRUE(input.keyUp(KeyCode::Escape));
  EXPECT_FALSE(input.key(KeyCode::Escape));
}

TEST_F(InputRouterTest, GamepadSticksAndTriggersWithDeadZones) {
  struct Case {
    float x, y, left, right;
    float horizontal, vertical;
  };
  // The -0.6 row fits a dead zone of 0.2 with the rest stretched to the full range: (0.6 - 0.2) /
  // (1 - 0.2) = 0.5. The vertical stick is negated, as up arrives as -1. The left trigger drives
  // backwards and the right one forwards, and a trigger replaces the stick's value: stick up with
  // full left trigger gives -1, not 0.
  const Case cases[] = {
      {0.1f, -0.1f, 0.02f, 0.0f, 0, 0},  // inside the dead zones
      {1, 0, 0, 0, 1, 0},
      {-0.6f, 0, 0, 0, -0.5f, 0},  // rescaled past the dead zone
      {0, -1, 0, 0, 0, 1},         // stick up drives forwards
      {0, -1, 1, 0, 0, -1},        // a trigger overrides the stick
      {0, 0, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    router.Gamepad(c.x, c.y, c.left, c.right);
    Frame();
    EXPECT_NEAR(input.axis("Horizontal"), c.horizontal, 1e-5);
    EXPECT_NEAR(input.axis("Vertical"), c.vertical, 1e-5);
  }
  // The keyboard wins over the gamepad while held.
  router.Key(KeyCode::S, true);
  // The last row left the right trigger fully pressed, so the gamepad still asks for 1; getting -1
  // and not 0 shows that the key replaces the gamepad's value and is not added to it.
  Frame();
  EXPECT_FLOAT_EQ(input.axis("Vertical"), -1);
}

}  // namespace
// What drove last decides whether the touch buttons show: presses bring
// them, driving keys and a live gamepad take them away, and neither other
// keys nor a resting stick change anything.
struct DriverCase {
  const char* name;
  std::function<void(InputRouter&)> act;
  // The state the router must be in before the event, so that a switch, or the lack of one, can be
  // seen.
  InputRouter::Driver from;
  InputRouter::Driver expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DriverCase; it makes the parameter print as its name.
void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.name; }

class InputRouterDriverTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(InputRouterDriverTest, TheLastDriverFollowsWhatWasUsed) {
  const DriverCase& c = GetParam();
  InputRouter router;
  // A new router reports Pointer, so only the other start needs preparing. W is released again so
  // that no key is held when the event under test arrives.
  if (c.from == InputRouter::Driver::KeysOrPad) {
    router.Key(KeyCode::W, true);
    router.Key(KeyCode::W, false);
  }
  ASSERT_EQ(router.lastDriver(), c.from);
  c.act(router);
  EXPECT_EQ(router.lastDriver(), c.expected) << c.name;
}

using D = InputRouter::Driver;
// The lights key, resting stick and mouse move rows expect no change, and each starts from the
// other kind of driver, so a wrong switch would show.
INSTANTIATE_TEST_SUITE_P(
    Drivers, InputRouterDriverTest,
    ::testing::Values(DriverCase{"arrow key", [](InputRouter& r) { r.Key(KeyCode::UpArrow, true); },
                                 D::Pointer, D::KeysOrPad},
                      DriverCase{"letter key", [](InputRouter& r) { r.Key(KeyCode::A, true); },
                                 D::Pointer, D::KeysOrPad},
                      DriverCase{"lights key", [](InputRouter& r) { r.Key(KeyCode::L, true); },
                                 D::Pointer, D::Pointer},
                      DriverCase{"stick", [](InputRouter& r) { r.Gamepad(0.8f, 0, 0, 0); },
                                 D::Pointer, D::KeysOrPad},
                      DriverCase{"trigger", [](InputRouter& r) { r.Gamepad(0, 0, 0, 0.9f); },
                                 D::Pointer, D::KeysOrPad},
                      DriverCase{"stick at rest",
                                 [](InputRouter& r) { r.Gamepad(0.05f, -0.05f, 0, 0); }, D::Pointer,
                                 D::Pointer},
                      DriverCase{"mouse press",
                                 [](InputRouter& r) {
                                   r.PointerDown(0, {10, 10});
                                 },
                                 D::KeysOrPad, D::Pointer},
                      DriverCase{"finger press",
                                 [](InputRouter& r) {
                                   r.PointerDown(3, {10, 10});
                                 },
                                 D::KeysOrPad, D::Pointer},
                      DriverCase{"mouse move while up",
                                 [](InputRouter& r) {
                                   // No press came before this move, so the pointer is only
                                   // hovering and must not count as use.
                                   r.PointerMove(0, {10, 10});
                                 },
                                 D::KeysOrPad, D::KeysOrPad},
                      DriverCase{"key released", [](InputRouter& r) { r.Key(KeyCode::W, false); },
                                 D::KeysOrPad, D::KeysOrPad}));

}  // namespace vantrel
