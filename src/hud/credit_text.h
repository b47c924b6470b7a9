// CreditText: the credits of the about page, drawn line by line around the
// middle of the screen with the skin's "CreditTitre" and "CreditText"
// styles.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/ui/gui.h"

namespace vantrel {

class CreditText : public Component {
 public:
  static constexpr const char* kTitleStyle = "CreditTitre";
  static constexpr const char* kTextStyle = "CreditText";

  std::string gameTitle = "Vantrel Drive";
  std::string maker = "Tamsel Games 2026";
  std::string contact = "contact@tamsel.example";
  std::string composer = "Tamsel Sound Workshop";
  std::string rightsHeading = "Rights";
  std::string signArtwork = "Road signs drawn by the Tamsel team";

  void Start() override;
  void OnGUI() override;

  int titleFontSize() const { return title_.fontSize; }
  int textFontSize() const { return text_.fontSize; }

 private:
  GUIStyle title_{kTitleStyle}, text_{kTextStyle};
};

}  // namespace vantrel
