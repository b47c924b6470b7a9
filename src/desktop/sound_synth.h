// The game's sounds made by code: every clip the content names ("Sounds/
// Button", "Sounds/Engine", ...) has a recipe of tones and noise, and any
// other name gets a short beep of its own, so a new sound is never silent.
// No audio device is needed: the mixer back end plays what this returns,
// and tests inspect it.
#pragma once

#include <string>
#include <vector>

namespace vantrel {

// Mono samples in -1..1 at `sampleRate`, `seconds` long (at least one
// sample). Loops (engine, skid, siren, water, music) end where they start,
// so they repeat without a click. The same name always gives the same
// samples.
std::vector<float> SynthesizeSound(const std::string& name, float seconds, int sampleRate);

// True for the clips that are made to repeat seamlessly.
bool IsLoopSound(const std::string& name);

}  // namespace vantrel
