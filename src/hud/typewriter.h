// Typewriter: an instruction typed out letter by letter into a text box,
// after a delay, for a lifetime.
//
// The HUD writer owns one and feeds it the frame time; what it returns says
// what to show and when the typing sound starts and stops. Letters are
// whole characters (UTF-8 code points), so a Chinese instruction is never
// cut inside a character.
#pragma once

#include <string>

namespace vantrel {

class Typewriter {
 public:
  // One letter is added each time this much time has gathered.
  static constexpr float kLetterSeconds = 0.06f;
  // The lifetime of an instruction that lasts until it is ended.
  static constexpr float kUntilEnded = 99999.0f;

  bool isInstruction = false;       // typing on
  std::string msgInstruction;       // the instruction to type
  int countLettreInstruction = 0;   // letters shown
  float countTotalInstruction = 0;  // lifetime, seconds
  float countDelayInstruction = 0;  // time since the instruction was posted
  float countTimeInstruction = 0;   // time gathered towards the next letter
  float delayInstruction = 0;       // wait before the first letter

  // What one frame did.
  struct Frame {
    bool textChanged = false;  // `shown` differs from the last frame's
    bool startSound = false;   // a letter was typed while the sound was silent
    bool stopSound = false;    // every letter is shown
    bool ended = false;        // the lifetime ran out: hide the box
  };

  // A new instruction: lifetime `time` seconds (0: until ended), typing
  // starting after `delay` seconds.
  void Post(const std::string& msg, float time, float delay);
  // Typing on with nothing to type yet.
  void Begin();
  void End();

  // Advances by `dt`; `soundPlaying` is whether the typing sound is on.
  Frame Advance(float dt, bool soundPlaying);

  // The letters typed so far.
  std::string shown() const;
  int totalLetters() const;

 private:
  std::string lastShown_;
};

}  // namespace vantrel
