/*
 * Counts the tutorial's showings in the preferences, then fades its renderers in until a timer, a
 * pause or the mission list destroys the object.
 */
#include "car/track_tuto.h"

#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/store/preferences.h"
#include "state/config.h"
#include "state/pref_keys.h"

namespace vantrel {

void TrackTuto::Start() {
  const int shown = PlayerPrefs::GetInt(PrefKeys::kTutorial, 0);
  // Stored counts 0 and 1 let the overlay run; 2 removes it at once.
  if (shown >= kMissionsShown) {
    Destroy(&gameObject());
    return;
  }
  // The showing is counted at the start, so closing the overlay early still uses it up.
  PlayerPrefs::SetInt(PrefKeys::kTutorial, shown + 1);
  PlayerPrefs::Save();
  Destroy(&gameObject(), kLifetimeSeconds);
}

void TrackTuto::Update() {
  if ((missionsVisible && missionsVisible()) || Config::Step == Config::stepPause) {
    Destroy(&gameObject());
    return;
  }
  // Negative values clamp to opacity 0; 2.1 s in, fade is about 0.3 and the overlay is faintly
  // visible.
  fade += kFadeRate * Time::deltaTime();
  // Once fully faded in, the renderers keep the opacity they were last
  // given.
  if (fade < 1) SetOpacity(Mathf::Clamp01(fade));
}

void TrackTuto::SetOpacity(float alpha) {
  for (const Ref<Renderer>& ref : allR)
    if (Renderer* renderer = ref.get()) renderer->ownMaterial()->color.a = alpha;
}

}  // namespace vantrel
