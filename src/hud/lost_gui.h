// LostGui: the lost dialog of the older driving screen. When a mission (or
// a free ride) is lost it prepares the lost screen's texts one second after
// the loss: the retry caption ("RETRY MISSION" in a mission, "RESPAWN" in
// free ride) and the reason of the loss, which it takes out of the global
// state so that it is shown once. The screen itself is the front end's lost
// panel; the widgets written here sit on it and are set by the code that
// builds the scene (attachToPanel), which also wires the retry button.
//
// Threading: main thread only.
#pragma once

#include <functional>

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace vantrel {

class LostGui : public Component {
 public:
  static constexpr const char* kObjectName = "LostBox";

  Ref<Text> myRetry;                 // the retry button's caption
  Ref<GameObject> myBTAbortMission;  // the abort button, when the screen has one
  Ref<Text> textFailedExplication;   // the reason of the loss
  bool dontShowInt = false;

  // Shows the lost screen and sets the three references above to its
  // widgets (making them when the screen has none yet). Set by the scene's
  // builder; unset, the dialog writes nothing.
  std::function<void()> attachToPanel;

  void Update() override;
  void OnDestroy() override;

  // With yes, prepares the lost screen one second later; without, takes it
  // back and forgets that a retry was asked for.
  void showLost(bool yes);
  void ShowLostDialog();
  void onClick_Home();
  void OnClickRetryMission();
  void ShowInt() {}

  static constexpr const char* kShowLater = "ShowLostDialog";

 private:
  // Shows or hides the widgets this dialog put on the shared lost screen.
  void ShowOwnWidgets(bool shown);

  int lastStep_ = -1;
};

}  // namespace vantrel
