// The home screen: coin and stamina display, the stamina refill clock, the
// first-run set-up of the save, and the buttons to every other screen.
#pragma once

#include <string>
#include <vector>

#include "frontend/base_panel.h"

namespace vantrel {

class MainPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "MainPanel";
  const char* typeName() const override { return kTypeName; }

  Ref<Text> coins;
  Ref<Text> brawns;
  Ref<Text> brawnsTime;
  Ref<Button> playBtn, privacyBtn, moveBtn, settingBtn, coinsBtn, brawnBtn, signBtn, shopBtn,
      turnBtn, packBtn, girdBtn, drawBtn, debugBtn;
  Ref<Image> bg;
  double timeSpan = 0;  // seconds since the refill stamp
  std::vector<Ref<GameObject>> sceneEntrance;
  std::string SaveCurrentCarNum = "CurrentPoliceCarNum_Drevalon";
  std::string SaveCurrentCarID = "CurrentPoliceCarID_Drevalon";

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
  void Update() override { GetBrawn(); }

  void ChangeCoins();
  void ChangeBrawn();
  // The refill clock: shows the time since the stamp and tops the stamina
  // up by one point per whole period.
  void GetBrawn();

  // Button actions.
  void OnClickPlay();

  // Refreshes the labels of the live home panel, if any (other panels call
  // this after they change the balances).
  static void RefreshLabels();

 private:
  void FirstRun();
};

// The home scene's component: normal time, the home panel, and the
// operations request half a second later.
class MenuScene : public Component {
 public:
  void Start() override;
};

}  // namespace vantrel
