// PursuitAlert: what the driving screen shows of a pursuit, in the
// language of the run: the siren alert with its answer buttons and
// countdown while a pursuit is offered, a status line during the chase
// (the suspect's distance, the time near it, the time left) and the
// outcome for a few seconds after.
//
// The widgets are built by the scene's content; this only switches them
// and writes their texts from the pursuit's state every frame.
//
// Threading: main thread only.
#pragma once

#include <string>

#include "platform/core/object.h"

namespace vantrel {

class Pursuit;
class Text;

class PursuitAlert : public Component {
 public:
  Ref<Pursuit> pursuit;
  Ref<GameObject> offerBand;
  Ref<Text> offerTitle;
  Ref<Text> offerText;
  Ref<Text> offerTimer;
  Ref<GameObject> statusBand;
  Ref<Text> statusText;
  Ref<GameObject> resultBand;
  Ref<Text> resultText;

  void Update() override;

  // The texts, in the language of the run.
  static std::string OfferTitle();
  static std::string OfferText(int reward);
  static std::string OfferTimer(float secondsLeft);
  static std::string Status(float distance, float nearTime, float catchSeconds, float timeLeft);
  // The outcome line of a state that has one ("" for the others).
  static std::string Result(const Pursuit& pursuit);
};

}  // namespace vantrel
