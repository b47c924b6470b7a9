/*
 * Shows a drift's gauge, points, multiplier and result, the race readouts and the coin total, and
 * pays the coins for a free drift. CarPhysics pushes the values in while a drift runs; the panel
 * keeps no score of its own. A payout reaches the store at once and only its display is staged:
 * UpdatePointFreeFlight sets StepDrawCoins to 1, and Update then waits, counts up and returns to
 * 0.
 */
#include "car/drift_manager.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/time.h"
#include "platform/math/math.h"
#include "state/brawn_manager.h"
#include "state/scene_utilities.h"
#include "state/utils.h"

namespace vantrel {

namespace {
bool IsActive(const Ref<AudioSource>& source) { return source && source->isActiveAndEnabled(); }

// Parts of the panel are optional: a missing one is skipped.
void SetText(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void Show(const Ref<GameObject>& go, bool visible) {
  if (go) go->SetActive(visible);
}

// Whole points as the gauge shows them: no decimals, halves away from zero.
std::string WholePoints(float point) {
  double rounded = std::round(static_cast<double>(point));
  if (rounded == 0) rounded = 0;  // no "-0" for a tiny negative value
  // The largest float prints as 39 digits, so the buffer holds any finite value.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
  return buffer;
}
}  // namespace

void DriftManager::Awake() {
  Show(canvasWheelAll, false);
  SetText(textPoint, "");
  SetText(textFactor, "");
  if (textPointEnd) {
    textPointEnd->gameObject().SetActive(false);
    animPointEnd = textPointEnd->GetComponent<UIAnimator>();
  }
  UpdateCoinsTotal();
  Show(imgWrongWay, false);
  StopRace();
}

void DriftManager::Update() {
  const float dt = Time::deltaTime();
  switch (StepDrawCoins) {
    case 0:
      // Coins earned elsewhere (a pickup, a reward) show at once.
      UpdateCoinsTotal();
      break;
    case 1:
      lastCoinsCount += dt;
      if (lastCoinsCount > kCoinsWaitSeconds) {
        // The same field holds seconds while waiting and the fraction counted, 0 to 1, in the next
        // step.
        lastCoinsCount = 0;
        StepDrawCoins = 2;
        if (IsActive(audioCoin)) audioCoin->Play();
      }
      break;
    case 2: {
      // Read afresh each frame, so coins earned during the count move its target.
      const int32_t total = BrawnManager::instance().Coins();
      // An award of nothing leaves the award line up until the next one.
      if (!(lastCoins < static_cast<float>(total))) break;
      lastCoinsCount += dt * kCoinsCountRate;
      float shown = Mathf::Lerp(lastCoins, static_cast<float>(total), lastCoinsCount);
      // Ends on the exact total; halfway from 100 to 112 the label reads 106.
      if (lastCoinsCount >= 1.0f) {
        shown = static_cast<float>(total);
        StepDrawCoins = 0;
      }
      SetText(totalCoins, Utils::FormatSpaceNumber(static_cast<int64_t>(std::floor(shown))));
      break;
    }
    default:
      break;
  }
}

void DriftManager::UpdateWheel(float delaydrift) {
  if (!imgWheel) return;
  // CarPhysics lets the gauge run past 1, so the fill is clamped while the wheel spins for as long
  // as the value is 1 or more.
  imgWheel->fillAmount = Mathf::Clamp01(delaydrift);
  if (delaydrift >= 1.0f)
    imgWheel->transform().Rotate(Vector3(0, 0, kWheelSpinDegrees * Time::deltaTime()));
}

void DriftManager::UpdatePoint(float point) {
  // Zero is tested before rounding: 0 blanks the label, but 0.3 shows "0".
  SetText(textPoint, point == 0 ? "" : WholePoints(point));
}

void DriftManager::UpdateFactor(int factor) {
  SetText(textFactor, factor == 0 ? "" : std::to_string(factor) + "X");
  if (factor > 1 && isActiveAndEnabled() && textFactor)
    if (auto* pulse = textFactor->GetComponent<UIAnimator>()) pulse->Play(kFactorPulse);
  if (factor == 4 && IsActive(audio4x)) audio4x->Play();
}

void DriftManager::UpdatePointEnd(bool ok) {
  if (textPointEnd) {
    if (auto* autoHide = textPointEnd->GetComponent<AutoDesactive>())
      autoHide->SetAutoDesactivate(kPointEndSeconds);
    textPointEnd->gameObject().SetActive(true);
    // Copies the points label, so a drift's end must call this before UpdatePoint(0) blanks it, as
    // CarPhysics::DriftEnd does.
    textPointEnd->text = textPoint ? textPoint->text : "";
  }
  // The panel's own sound source is the switch of the popup's feedback.
  Ref<AudioSource> own = GetComponent<AudioSource>();
  // The text is already up by now; an inactive source drops only the animation and the sound.
  if (!IsActive(own)) return;
  if (ok) {
    if (animPointEnd) animPointEnd->Play(kPointGood);
    own->Play();
  } else if (animPointEnd) {
    animPointEnd->Play(kPointBad);
  }
}

void DriftManager::UpdatePointFreeFlight(int point) {
  BrawnManager& store = BrawnManager::instance();
  lastCoinsCount = 0;
  const int32_t before = store.Coins();
  lastCoins = static_cast<float>(before);
  // One coin per ten points, rounded down: 125 points pay 12 and 9 pay nothing.
  const int32_t award = static_cast<int32_t>(std::floor(static_cast<double>(point) / 10.0));
  store.AddCoins(award);
  SetText(totalCoins, Utils::FormatSpaceNumber(before) + " <color=yellow><size=24>+" +
                          std::to_string(award) + "</size></color>");
  // A drift that ends during a count restarts it from the store's balance, which already includes
  // the earlier award.
  StepDrawCoins = 1;
}

void DriftManager::UpdateCoinsTotal() {
  SetText(totalCoins, std::to_string(BrawnManager::instance().Coins()));
}

void DriftManager::UpdatePointTotalRace(int point, int percent) {
  SetText(textPointTotalRace, std::to_string(point));
  // The percentage alone picks the caption; the points are not compared with any goal here.
  if (percent <= 0) {
    SetText(raceDriftPointLeft, "DRIFTPOINT LEFT");
    SetText(textPointPercent, "");
  } else {
    SetText(raceDriftPointLeft, "DRIFTPOINT OK !");
    SetText(textPointPercent, "+" + std::to_string(percent) + "%");
  }
}

// Below the threshold, 1.4 s gives 2.1, rounded to an even 2, so red; 2 s gives 3, so white. Above
// it the colour is left alone, so a clock last drawn red stays red until forceWhite is passed.
void DriftManager::UpdateRaceTime(float t, bool forceWhite) {
  if (!textRaceTime) return;
  textRaceTime->text = Utils::FormatSeconds(t);
  // The colour flips every two thirds of a second.
  if (t < kBlinkBelowSeconds)
    textRaceTime->color = Mathf::RoundToInt(t * 1.5f) % 2 != 0 ? kTimeWhite : kTimeRed;
  if (forceWhite) textRaceTime->color = kTimeWhite;
}

void DriftManager::UpdateRaceLap(int lap, int maxlap) {
  SetText(textRaceLap, std::to_string(lap) + "/" + std::to_string(maxlap));
}

void DriftManager::UpdateWrongWay(bool ok) { Show(imgWrongWay, ok); }

void DriftManager::UpdateCarDamage(float p) {
  if (imgDamageFill) imgDamageFill->fillAmount = p;
}

void DriftManager::ShowCarDamage(bool yes) { Show(carDamage, yes); }

void DriftManager::StartRace() {
  Show(FreeFlight, false);
  Show(Race, true);
}

void DriftManager::StopRace() {
  Show(FreeFlight, true);
  Show(Race, false);
  UpdateCoinsTotal();
}

}  // namespace vantrel
