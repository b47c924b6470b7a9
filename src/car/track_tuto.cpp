#include "car/track_tuto.h"

#include "missions/manage_dialog.h"
#include "platform/material.h"
#include "platform/preferences.h"
#include "platform/renderer.h"
#include "platform/time.h"
#include "state/config.h"
#include "state/pref_keys.h"

namespace vantrel {

void TrackTuto::Start() {
  myDialogs = ManageDialog::Find();
  const int shown = PlayerPrefs::GetInt(PrefKeys::kTutorial, 0);
  if (shown >= kMissionsShown) {
    Destroy(&gameObject());
    return;
  }
  PlayerPrefs::SetInt(PrefKeys::kTutorial, shown + 1);
  PlayerPrefs::Save();
  Destroy(&gameObject(), kLifetimeSeconds);
}

void TrackTuto::Update() {
  const ManageDialog* dialogs = myDialogs.get();
  if ((dialogs && dialogs->missionsVisible()) || Config::Step == Config::stepPause) {
    Destroy(&gameObject());
    return;
  }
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
