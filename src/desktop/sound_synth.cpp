#include "desktop/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace vantrel {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// A small deterministic noise source, so the same name always sounds the same.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

uint32_t HashName(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

float Envelope(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Tones of `notes` (Hz, seconds each) in sequence with a soft attack and a
// decay within each note.
void Notes(std::vector<float>& out, int rate, const std::vector<std::pair<float, float>>& notes,
           float decay, float gain) {
  size_t at = 0;
  for (auto [hz, len] : notes) {
    const size_t n = static_cast<size_t>(len * rate);
    for (size_t i = 0; i < n && at + i < out.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      const float tone = std::sin(kTwoPi * hz * t) + 0.3f * std::sin(kTwoPi * 2 * hz * t);
      out[at + i] += gain * tone * Envelope(t, 0.005f, decay);
    }
    at += n;
  }
}

// Rounds a frequency so that a whole number of its periods fits the clip:
// the loop then joins its start without a jump.
float LoopFrequency(float hz, float seconds) {
  return std::max(1.0f, std::round(hz * seconds)) / seconds;
}

void OnePole(std::vector<float>& s, float coefficient) {
  float y = 0;
  for (float& x : s) {
    y += coefficient * (x - y);
    x = y;
  }
}
}  // namespace

bool IsLoopSound(const std::string& name) {
  return name == "Sounds/Engine" || name == "Sounds/Skid" || name == "Sounds/Siren" ||
         name == "Sounds/Water" || name == "Sounds/Music" || name == "Sounds/Rotor";
}

std::vector<float> SynthesizeSound(const std::string& name, float seconds, int sampleRate) {
  const int rate = std::max(1000, sampleRate);
  seconds = std::clamp(seconds, 0.01f, 120.0f);
  const bool loop = IsLoopSound(name);
  // Noise loops are made a crossfade longer and then joined.
  const size_t fade = loop ? static_cast<size_t>(0.05f * rate) : 0;
  const size_t count = std::max<size_t>(1, static_cast<size_t>(seconds * rate));
  std::vector<float> s(count + fade, 0.0f);
  Noise noise(HashName(name));
  auto each = [&](const std::function<float(float)>& f) {
    for (size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<float>(i) / rate);
  };

  if (name == "Sounds/Button") {
    // A short bright click.
    each([&](float t) { return 0.6f * std::sin(kTwoPi * 1800 * t) * Envelope(t, 0.001f, 0.02f); });
  } else if (name == "Sounds/Win") {
    Notes(s, rate, {{523, 0.2f}, {659, 0.2f}, {784, 0.2f}, {1047, seconds - 0.6f}}, 0.4f, 0.4f);
  } else if (name == "Sounds/Lost") {
    Notes(s, rate, {{392, 0.35f}, {330, 0.35f}, {262, seconds - 0.7f}}, 0.5f, 0.4f);
  } else if (name == "Sounds/Coin") {
    Notes(s, rate, {{988, 0.08f}, {1319, seconds - 0.08f}}, 0.12f, 0.45f);
  } else if (name == "Sounds/Multiplier") {
    // A rising chirp.
    each([&](float t) {
      const float hz = 600 + 1400 * t / seconds;
      return 0.4f * std::sin(kTwoPi * hz * t) * Envelope(t, 0.01f, seconds * 0.6f);
    });
  } else if (name == "Sounds/DriftEnd") {
    Notes(s, rate, {{880, 0.1f}, {1175, seconds - 0.1f}}, 0.25f, 0.4f);
  } else if (name == "Sounds/Crash") {
    each([&](float t) { return 0.8f * noise.Next() * Envelope(t, 0.002f, 0.15f); });
    OnePole(s, 0.3f);
  } else if (name == "Sounds/Engine") {
    // A low hum of harmonics; the back end raises its pitch with speed.
    const float base = LoopFrequency(55, seconds);
    each([&](float t) {
      float v = 0;
      for (int h = 1; h <= 6; ++h) v += std::sin(kTwoPi * base * h * t) / h;
      return 0.35f * v;
    });
  } else if (name == "Sounds/Skid") {
    // Squeal: noise through a resonance near 1.1 kHz, with a tonal part.
    const float hz = LoopFrequency(1100, seconds);
    each([&](float t) { return 0.25f * std::sin(kTwoPi * hz * t) + 0.25f * noise.Next(); });
    OnePole(s, 0.5f);
  } else if (name == "Sounds/Siren") {
    // A wail between 650 and 1300 Hz, one rise and fall per loop; the phase
    // is integrated so the sweep stays smooth.
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      const float hz = 975 - 325 * std::cos(kTwoPi * t / seconds);
      phase += hz / rate;
      s[i] = 0.35f * static_cast<float>(std::sin(kTwoPi * std::fmod(phase, 1.0)));
    }
  } else if (name == "Sounds/Rotor") {
    // A helicopter's beat: a low, dull thump of noise twelve times a
    // second over a faint turbine whine.
    const float beat = LoopFrequency(12, seconds);
    const float whine = LoopFrequency(620, seconds);
    each([&](float t) {
      const float phase = std::fmod(t * beat, 1.0f);
      const float thump = std::exp(-phase * 9);
      return 0.7f * noise.Next() * thump + 0.04f * std::sin(kTwoPi * whine * t);
    });
    OnePole(s, 0.06f);
  } else if (name == "Sounds/Water") {
    // Soft rushing noise that swells twice per loop.
    each([&](float t) {
      return 0.5f * noise.Next() * (0.6f + 0.4f * std::sin(kTwoPi * 2 * t / seconds));
    });
    OnePole(s, 0.08f);
  } else if (name == "Sounds/Music") {
    // A calm loop: a bass and a chord per bar over four bars.
    static const float kRoots[] = {110.0f, 87.31f, 130.81f, 98.0f};
    const float bar = seconds / 8;
    each([&](float t) {
      const int index = static_cast<int>(t / bar) % 4;
      const float root = kRoots[index];
      const float local = std::fmod(t, bar);
      // Each chord fades out just before the next, so bars join smoothly.
      const float env = Envelope(local, 0.02f, bar * 0.7f) * std::min(1.0f, (bar - local) / 0.02f);
      return 0.12f * env *
             (std::sin(kTwoPi * root * t) + 0.5f * std::sin(kTwoPi * root * 2.5198f * t) +
              0.5f * std::sin(kTwoPi * root * 2.9966f * t));
    });
  } else {
    // Any other name: a short beep at a pitch of its own.
    const float hz = 400 + static_cast<float>(HashName(name) % 800);
    each([&](float t) { return 0.4f * std::sin(kTwoPi * hz * t) * Envelope(t, 0.005f, 0.1f); });
  }

  if (loop) {
    // Fold the extra tail over the start so the loop joins smoothly.
    for (size_t i = 0; i < fade; ++i) {
      const float w = static_cast<float>(i) / static_cast<float>(fade);
      s[i] = s[i] * w + s[count + i] * (1 - w);
    }
    s.resize(count);
  }
  for (float& v : s) v = std::clamp(v, -1.0f, 1.0f);
  return s;
}

}  // namespace vantrel
