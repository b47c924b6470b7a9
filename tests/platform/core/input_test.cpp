// Touches: every touch of a frame is there, a finger's id is its own from
// its beginning to its end and free the frame after, and a touch ends (or is
// cancelled) exactly once, whatever order the events come in.
#include "platform/core/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// Plays scripted touch events into an InputState and compares the touches it reports. Each event
// carries the answer InjectTouch must give and whether the frame ends after it, so several events
// can share a frame. Phases turns the current touches into a short text, which is taken just
// before EndFrame moves the state on.
struct Event {
  int finger;
  TouchPhase phase;
  bool accepted;
  bool endsFrame = true;
};

std::string Phases(const InputState& input) {
  std::string out;
  for (const Touch& t : input.touches()) {
    out += std::to_string(t.fingerId);
    // The phase's numeric value picks the letter, so the string must keep the order of the enum.
    // Finger 1 ending while finger 2 moves gives "1E 2M ", trailing space included.
    out += "BMSEC"[static_cast<int>(t.phase)];
    out += ' ';
  }
  return out;
}

TEST(InputTouches, EveryTouchBeginsOnceAndEndsOnce) {
  struct Case {
    const char* what;
    std::vector<Event> events;
    const char* lastFrame;  // the touches of the last frame before it ends
  };
  // A refused event still ends its frame unless its last field says otherwise. In the case of the
  // freed id, the refused Began closes the frame of the end, and the same Began is accepted in the
  // next one.
  const std::vector<Case> cases = {
      {"a finger's life",
       {{1, TouchPhase::Began, true}, {1, TouchPhase::Moved, true}, {1, TouchPhase::Ended, true}},
       "1E "},
      {"a second end is refused",
       {{1, TouchPhase::Began, true}, {1, TouchPhase::Ended, true}, {1, TouchPhase::Ended, false}},
       ""},
      {"an end and a cancel in one frame: the first counts",
       {{1, TouchPhase::Began, true},
        {1, TouchPhase::Canceled, true, false},
        {1, TouchPhase::Ended, false}},
       "1C "},
      {"a move or end of a finger that never went down is refused",
       {{4, TouchPhase::Moved, false}, {4, TouchPhase::Ended, false}},
       ""},
      {"a finger already down cannot begin again",
       {{1, TouchPhase::Began, true}, {1, TouchPhase::Began, false}},
       "1S "},
      {"a finger that moves in the frame it went down still begins",
       {{1, TouchPhase::Began, true, false}, {1, TouchPhase::Moved, true}},
       "1B "},
      {"an id is free again the frame after its end",
       {{1, TouchPhase::Began, true},
        {1, TouchPhase::Ended, true, false},
        {1, TouchPhase::Began, false},
        {1, TouchPhase::Began, true}},
       "1B "},
      {"two fingers at once, each its own",
       {{1, TouchPhase::Began, true, false},
        {2, TouchPhase::Began, true},
        {2, TouchPhase::Moved, true, false},
        {1, TouchPhase::Ended, true}},
       "1E 2M "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputState input;
    std::string last;
    for (size_t i = 0; i < c.events.size(); ++i) {
      const Event& e = c.events[i];
      SCOPED_TRACE(i);
      // The x coordinate grows by 10 with each event, so a Moved event really changes the
      // position.
      EXPECT_EQ(input.InjectTouch(e.finger, e.phase, {10.0f * static_cast<float>(i), 5}),
                e.accepted);
      if (e.endsFrame) {
        // Read before EndFrame, which drops ended touches and turns the others stationary.
        last = Phases(input);
        input.EndFrame();
      }
    }
    EXPECT_EQ(last, c.lastFrame);
  }
}

TEST(InputTouches, AMoveInTheFrameOfTheBeginningKeepsItsWholeMovement) {
  InputState input;
  input.InjectTouch(1, TouchPhase::Began, {10, 10});
  input.InjectTouch(1, TouchPhase::Moved, {15, 10});
  input.InjectTouch(1, TouchPhase::Moved, {20, 12});
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(input.touches()[0].position, Vector2(20, 12));
  // Measured from where the finger went down, (10, 10) to (20, 12), and not from the previous
  // move, which would give (5, 2).
  EXPECT_EQ(input.touches()[0].deltaPosition, Vector2(10, 2));
  input.EndFrame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(input.touches()[0].deltaPosition, Vector2(0, 0));
}

}  // namespace
}  // namespace vantrel
