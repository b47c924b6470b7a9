/*
 * Shows a pursuit on screen by polling it, without ever changing it. Update reads the state once,
 * switches the offer, status and result bands to match, and then writes texts only for the band
 * that shows. The static builders work from their arguments and the run's language alone, so a
 * text can be made without any widgets.
 */
#include "missions/pursuit_alert.h"

#include <cmath>
#include <cstdio>

#include "missions/pursuit.h"
#include "platform/ui/ui.h"
#include "state/language_manager.h"
#include "state/utils.h"

namespace vantrel {

namespace {
bool Chinese() { return LanguageManager::mLanguage == LanguageManager::Chinese; }

void Show(const Ref<GameObject>& go, bool on) {
  // Update calls this for the bands again and again, so SetActive runs only when the state really
  // changes.
  if (GameObject* g = go.get(); g && g->activeSelf() != on) g->SetActive(on);
}

void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}

// Whole seconds as m:ss.
std::string Clock(float seconds) {
  // Rounding up keeps 0:00 for when no time is left: 61.2 seconds become 62 and read 1:02, and a
  // negative time reads 0:00.
  const int s = static_cast<int>(std::ceil(std::max(0.0f, seconds)));
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", s / 60, s % 60);
  return buffer;
}
}  // namespace

std::string PursuitAlert::OfferTitle() { return Chinese() ? "警情通报！" : "POLICE CALL!"; }

std::string PursuitAlert::OfferText(int reward) {
  const std::string coins = std::to_string(reward);
  return Chinese() ? "一名嫌犯正驾车逃窜。追上并拦下它，奖励 " + coins + " 金币！"
                   : "A suspect is fleeing by car. Catch it for " + coins + " coins!";
}

std::string PursuitAlert::OfferTimer(float secondsLeft) {
  const int s = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
  return Chinese() ? std::to_string(s) + " 秒" : std::to_string(s) + " s";
}

std::string PursuitAlert::Status(float distance, float nearTime, float catchSeconds,
                                 float timeLeft) {
  // Pursuit::distance() is negative without a suspect; the clamp turns that into 0 metres.
  const std::string metres =
      std::to_string(static_cast<int>(std::lround(std::max(0.0f, distance))));
  std::string line = Chinese() ? "嫌犯 " + metres + " 米" : "Suspect " + metres + " m";
  // The countdown appears only once the player has begun to hold near: with catchSeconds 3 and
  // nearTime 1.2 it reads 1.8.
  if (nearTime > 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", std::max(0.0f, catchSeconds - nearTime));
    line += Chinese() ? "  <color=yellow>保持贴近 " + std::string(buffer) + " 秒</color>"
                      : "  <color=yellow>stay close " + std::string(buffer) + " s</color>";
  }
  line += Chinese() ? "  剩余 " + Clock(timeLeft) : "  " + Clock(timeLeft) + " left";
  return line;
}

std::string PursuitAlert::Result(const Pursuit& pursuit) {
  const std::string coins = std::to_string(pursuit.reward);
  switch (pursuit.state()) {
    case Pursuit::State::Caught:
      return Chinese() ? "嫌犯落网！<color=yellow>+" + coins + " 金币</color>"
                       : "Suspect caught! <color=yellow>+" + coins + " coins</color>";
    case Pursuit::State::Escaped:
      return Chinese() ? "嫌犯逃脱了。" : "The suspect got away.";
    case Pursuit::State::Declined:
      if (pursuit.autoDeclined())
        return Chinese() ? "无人响应，警情已转给其他警员。"
                         : "No answer: the call went to another unit.";
      return Chinese() ? "已拒绝警情。" : "Call declined.";
    default:
      return "";
  }
}

void PursuitAlert::Update() {
  const Pursuit* p = pursuit.get();
  const Pursuit::State state = p ? p->state() : Pursuit::State::Idle;
  Show(offerBand, state == Pursuit::State::Offered);
  Show(statusBand, state == Pursuit::State::Chasing);
  // Idle, Offered and Chasing give an empty text, and that emptiness is what hides the result
  // band.
  const std::string result = p ? Result(*p) : "";
  Show(resultBand, !result.empty());
  // The return comes after the bands are switched, so losing the pursuit hides all three.
  if (!p) return;
  if (state == Pursuit::State::Offered) {
    SetText(offerTitle, OfferTitle());
    SetText(offerText, OfferText(p->reward));
    SetText(offerTimer, OfferTimer(p->offerLeft()));
  } else if (state == Pursuit::State::Chasing) {
    SetText(statusText, Status(p->distance(), p->nearTime(), p->catchSeconds, p->timeLeft()));
  }
  if (!result.empty()) SetText(resultText, result);
}

}  // namespace vantrel
