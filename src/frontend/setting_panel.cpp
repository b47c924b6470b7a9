#include "frontend/setting_panel.h"

#include "frontend/ad_show.h"
#include "frontend/bk_music.h"
#include "frontend/ui_manager.h"
#include "platform/audio/audio.h"
#include "platform/services/ad_service.h"
#include "platform/store/preferences.h"
#include "state/language_manager.h"
#include "state/pref_keys.h"

namespace vantrel {

bool SettingPanel::MusicIsOn() { return BKMusic::MusicVolume() > 0; }

bool SettingPanel::SoundIsOn() { return BKMusic::SoundVolume() > 0; }

void SettingPanel::Init() {
  WireButton(closeBtn, [] { UIManager::instance().HidePanel<SettingPanel>(); });
  WireButton(musicOpenBtn, [this] { MusicOn(); });
  WireButton(musicCloseBtn, [this] { MusicOff(); });
  // The click of the sound-on button comes after the switch, so that the
  // player hears the sound come back.
  WireButton(
      soundOpenBtn,
      [this] {
        SoundOn();
        ClickSound();
      },
      false);
  WireButton(soundCloseBtn, [this] { SoundOff(); });
  WireButton(exitBtn, [] { AdShow::AdQuit(); });
  WireButton(logoutBtn, [] { AdShow::AdLogout(); });
  AdShow::ChannelInfo(
      [this](const ChannelObj& channel) {
        if (Button* b = logoutBtn.get()) b->gameObject().SetActive(channel.showLogout);
        if (Text* t = email.get()) {
          t->gameObject().SetActive(channel.showMail);
          t->text = LanguageManager::Pick("客服邮箱:", "Email:") + channel.mail;
        }
      },
      this);
  RefreshSwitches();
}

void SettingPanel::ShowPanel() {
  PanelFadeIn();
  RefreshSwitches();
  AdShow::AdCom();
}

void SettingPanel::HidePanel(std::function<void()> cellBack) {
  BasePanel::HidePanel(std::move(cellBack));
  AdShow::AdHome();
}

void SettingPanel::MusicOn() {
  AudioListener::setVolume(1);
  // Turning the music off stored its volume as 0; on again brings it back,
  // where a volume above 0 is kept as it is.
  const float volume = BKMusic::MusicVolume();
  BKMusic::SetMusicVolume(volume > 0 ? volume : 1.0f);
  RefreshSwitches();
}

void SettingPanel::MusicOff() {
  AudioListener::setVolume(0);
  BKMusic::SetMusicVolume(0);
  RefreshSwitches();
}

void SettingPanel::SoundOn() {
  PlayerPrefs::SetFloat(PrefKeys::kGameSoundValue, 1.0f);
  PlayerPrefs::Save();
  // The music switch silences the listener as a whole; sound asked for
  // again must be heard, while the music stays at its own stored volume.
  AudioListener::setVolume(1);
  RefreshSwitches();
}

void SettingPanel::SoundOff() {
  PlayerPrefs::SetFloat(PrefKeys::kGameSoundValue, 0.0f);
  PlayerPrefs::Save();
  RefreshSwitches();
}

void SettingPanel::RefreshSwitches() {
  const bool music = MusicIsOn();
  const bool sound = SoundIsOn();
  if (Button* b = musicOpenBtn.get()) b->gameObject().SetActive(!music);
  if (Button* b = musicCloseBtn.get()) b->gameObject().SetActive(music);
  if (Button* b = soundOpenBtn.get()) b->gameObject().SetActive(!sound);
  if (Button* b = soundCloseBtn.get()) b->gameObject().SetActive(sound);
}

}  // namespace vantrel
