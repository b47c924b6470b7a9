// The settings: music and sound switches, quit and log-out through the ad
// service, and the support mail of the channel.
//
// Each switch is a pair of buttons in one place, of which the one that
// flips the stored state is shown: music on shows musicCloseBtn, music off
// shows musicOpenBtn, and the same for the sound. The switches read the
// stored volumes, so the panel shows what was chosen last, in this run or
// an earlier one.
#pragma once

#include "frontend/base_panel.h"

namespace vantrel {

class SettingPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "SettingPanel";
  const char* typeName() const override { return kTypeName; }

  Ref<Button> closeBtn;
  Ref<Button> musicOpenBtn;
  Ref<Button> musicCloseBtn;
  Ref<Button> soundOpenBtn;
  Ref<Button> soundCloseBtn;
  Ref<Button> exitBtn;
  Ref<Button> logoutBtn;
  Ref<Text> email;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  // All audio on, with the music back at full volume if it was turned off.
  void MusicOn();
  // All audio off: the listener silent and the music volume stored as 0.
  void MusicOff();
  // The volume of the click and effect sounds, 1 or 0.
  void SoundOn();
  void SoundOff();

  static bool MusicIsOn();
  static bool SoundIsOn();

 private:
  void RefreshSwitches();
};

}  // namespace vantrel
