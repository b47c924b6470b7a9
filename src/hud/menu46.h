// Menu46: the older main menu. Its pages (home with the player's totals,
// option, about, story, promotion, quit and loading) are objects of the
// "Menu" scene that it shows one at a time; the loading page prepares the
// free-ride scene in the background and lets the player start it once it
// is nearly ready.
#pragma once

#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace vantrel {

class AudioSource;
struct Sprite;

class Menu46 : public Component {
 public:
  // The scene the loading page prepares.
  static constexpr const char* kPlayScene = "FreeFlight";
  // Loading lasts at least this long and waits for this much progress.
  static constexpr float kMinLoadingSeconds = 3.8f;
  static constexpr float kReadyProgress = 0.8f;
  static constexpr float kCaptionSeconds = 0.2f;

  enum LoadingStep { kIdle = 0, kLoading = 1, kReady = 2 };

  Ref<GameObject> uiMenu, uiOption, uiAbout, uiPub, uiPubIas, uiPubQuit, uiPubQuitYN, uiPubQuitYNR,
      uiLoading, uiAds, uiStoryMode;
  Ref<Image> background;
  std::shared_ptr<Sprite> background1, background2;
  Ref<Toggle> optSound, optLefthand;
  Ref<Text> Loading;
  Ref<Text> KMtext, Speedtext, Startext, StarNbLabel;
  Ref<GameObject> BtGo, BtLoading, BtHome, BtPleasewait;
  Ref<GameObject> my3DModel;
  Ref<GameObject> FPS;
  Ref<AudioSource> audioClic;
  // The menu's music, resumed where it was left.
  Ref<AudioSource> music;

  std::string StepDraw;
  static inline std::shared_ptr<AsyncOperation> loadingLevel;
  int StepLoading = kIdle;
  float countWait2Sec = 0;
  int StepLoadingLabel = 0;
  float countLoadingLabel = 0;
  bool showRate = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void SelectUi(const std::string& ui);
  // Offers rating on the quit page once the player has played enough.
  void setRateAndTabStar();

  void onClickOption();
  void onClickAbout();
  void onClickPub();
  void onClickStoryMode();
  void onClickBack();
  void onClickQuitNo();
  void onClickQuitYes();
  void onClickQuitRate();
  void onClickOptionSound();
  void onClickOptionLefthand();
  void onClickGarage();
  void onClickLoading();
  void onClickPlay();
  void onClickPlayAbort();
  void onClickFB() {}
  void onClickStoryLink() {}

  // The captions of the loading page, phases 1 to 5 (phase 0 keeps the
  // caption shown).
  static const char* LoadingCaption(int phase, bool chinese);
  // The home page's texts.
  static std::string DistanceText(float km, bool chinese);
  static std::string SpeedText(float maxSpeed, float speedAdjust, bool chinese);
  static std::string BonusText(int found, bool chinese);

 private:
  void PlayClick();
  void KeepMusic();
  void FillTotals();
};

}  // namespace vantrel
