/*
 * Drives up to six flares from one clock: SetActive switches the component and its flares
 * together, and Update advances the clock and gives each colour pair its own phase of one sine.
 */
#include "car/gyrophare.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/math/math.h"
#include "platform/render/render.h"

namespace vantrel {

void Gyrophare::SetActive(bool yes) {
  isActive = yes;
  setEnabled(yes);
  for (const Ref<LensFlare>* flare : {&blue, &red, &white, &blue2, &red2, &white2})
    if (LensFlare* f = flare->get()) f->setEnabled(yes);
}

void Gyrophare::Update() {
  time += 15 * Time::deltaTime();
  // Half the peak is both centre and swing, so brightness stays within 0..MaxBright.
  const float b = MaxBright / 2;
  const float redBright = b + b * std::sin(time);
  // White runs a quarter turn ahead of red and blue half a turn, so blue peaks when red is dark.
  const float whiteBright = b + b * std::sin(time + Mathf::PI / 2);
  const float blueBright = b + b * std::sin(time + Mathf::PI);
  for (const Ref<LensFlare>* flare : {&red, &red2})
    if (LensFlare* f = flare->get()) f->brightness = redBright;
  for (const Ref<LensFlare>* flare : {&white, &white2})
    if (LensFlare* f = flare->get()) f->brightness = whiteBright;
  for (const Ref<LensFlare>* flare : {&blue, &blue2})
    if (LensFlare* f = flare->get()) f->brightness = blueBright;
}

}  // namespace vantrel
