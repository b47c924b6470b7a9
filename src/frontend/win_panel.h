// The win panel: shown by the mission manager when a mission is won. It
// plays the win jingle, opens one more level when the level just won was
// the highest open one, brings up the results dialog (which pays the
// reward at once) and offers the next level, a restart (one stamina point
// each) and the home screen.
//
// One win is celebrated once: showing the live panel again during the same
// win only pops it in. Next, restart and home act once; a run refused for
// want of stamina leaves the panel open with the stamina offer over it. The
// panel closes itself when the game drives on from the won mission.
#pragma once

#include "frontend/base_panel.h"

namespace vantrel {

class WinPanel : public BasePanel {
 public:
  static constexpr const char* kTypeName = "WinPanel";
  const char* typeName() const override { return kTypeName; }

  // The campaign's last level; next after it starts again at level 1.
  static constexpr int kLastLevel = 24;

  Ref<Button> nextBtn;
  Ref<Button> restartBtn;
  Ref<Button> homeBtn;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;
  void Update() override;

  void Next();
  void Restart();
  void GoHome();

  // The level that follows `level`.
  static int LevelAfter(int level);

 private:
  bool celebrated_ = false;  // this showing played the jingle and paid
  bool leaving_ = false;     // a next, restart or home is under way
  int shownStep_ = 0;        // Config::Step when the win was shown
};

}  // namespace vantrel
