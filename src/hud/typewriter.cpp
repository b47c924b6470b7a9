/*
 * Counts time and letters for one typed instruction and reports each frame's changes as flags; it
 * touches neither the text box nor the sound itself. Post resets the counters, Advance then waits
 * out the delay, adds letters and watches the lifetime, and End stops it.
 */
#include "hud/typewriter.h"

namespace vantrel {

namespace {
// UTF-8 bytes after a character's first have the form 10xxxxxx, so counting the others counts
// characters: "按键" is six bytes but two letters.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte length of the first `letters` code points of `s`.
size_t PrefixBytes(const std::string& s, int letters) {
  size_t i = 0;
  for (int n = 0; n < letters && i < s.size(); ++n) {
    ++i;
    while (i < s.size() && IsContinuation(s[i])) ++i;
  }
  return i;
}
}  // namespace

void Typewriter::Post(const std::string& msg, float time, float delay) {
  countLettreInstruction = 0;
  countDelayInstruction = 0;
  countTimeInstruction = 0;
  delayInstruction = delay;
  countTotalInstruction = time == 0 ? kUntilEnded : time;
  msgInstruction = msg;
  lastShown_.clear();
  isInstruction = true;
}

void Typewriter::Begin() {
  msgInstruction.clear();
  lastShown_.clear();
  isInstruction = true;
}

void Typewriter::End() { isInstruction = false; }

int Typewriter::totalLetters() const {
  int n = 0;
  for (char c : msgInstruction)
    if (!IsContinuation(c)) ++n;
  return n;
}

std::string Typewriter::shown() const {
  return msgInstruction.substr(0, PrefixBytes(msgInstruction, countLettreInstruction));
}

// The lifetime includes the delay: 5 seconds with a delay of 2 leaves 3 for typing.
Typewriter::Frame Typewriter::Advance(float dt, bool soundPlaying) {
  Frame frame;
  if (!isInstruction || msgInstruction.empty()) return frame;
  if (countDelayInstruction < countTotalInstruction) countDelayInstruction += dt;
  // An instruction posted without a lifetime stays until it is ended, however
  // long that takes.
  if (countTotalInstruction < kUntilEnded && countDelayInstruction >= countTotalInstruction) {
    End();
    frame.ended = true;
    frame.stopSound = soundPlaying;
    return frame;
  }
  if (countDelayInstruction < delayInstruction) return frame;

  if (countLettreInstruction < totalLetters()) {
    countTimeInstruction += dt;
    if (countTimeInstruction >= kLetterSeconds) {
      // The remainder is carried over: with 0.05 s frames the second reaches 0.10, types a letter
      // and keeps 0.04. A call adds at most one letter.
      countTimeInstruction -= kLetterSeconds;
      ++countLettreInstruction;
      frame.startSound = !soundPlaying;
    }
  } else {
    frame.stopSound = soundPlaying;
  }
  const std::string now = shown();
  frame.textChanged = now != lastShown_;
  lastShown_ = now;
  return frame;
}

}  // namespace vantrel
