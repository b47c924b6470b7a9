// Toast: the showroom's short message box. A message stays for four
// seconds; a second one within them replaces the text and starts the four
// seconds again. It registers itself as Config::myToast, so the pickers
// reach it without a scene search. It hides its box, not its own object,
// so that it keeps counting down while nothing shows.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/ui/ui.h"

namespace vantrel {

class Toast : public Component {
 public:
  static constexpr float kShowSeconds = 4;

  float count = 0;
  Ref<Text> toastText;
  // What shows and hides: the text's own object unless set.
  Ref<GameObject> box;
  bool shown() const { return box && box->activeSelf(); }

  void showToast(const std::string& msg);

  // Takes the text among its children, registers and hides its box.
  void Awake() override;
  void Update() override;
};

// Shows a message on the showroom's toast, when there is one.
void ShowToast(const std::string& text);
// The wording of a showroom message in the language of the run.
std::string GarageText(const char* chinese, const char* english);

}  // namespace vantrel
