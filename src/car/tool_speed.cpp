/*
 * Two speed readouts are drawn as GUI labels. ToolSpeed looks up the player's CarPhysics, computes
 * its font size and rectangle once in Start, and prints the scaled speed on each OnGUI. Speed
 * measures in Update and its OnGUI prints the stored value.
 */
#include "car/tool_speed.h"

#include <charconv>
#include <string>

#include "car/car_physics.h"
#include "car/gui_format.h"
#include "platform/core/application.h"
#include "platform/physics/physics.h"
#include "platform/ui/gui.h"
#include "state/config.h"

namespace vantrel {

void ToolSpeed::Awake() {
  if (GameObject* player = GameObject::Find("Player"))
    myAircraft = player->GetComponent<CarPhysics>();
}

void ToolSpeed::Start() {
  tailleTexte = Mathf::RoundToInt(20 * Config::WidthRatio);
  const float size = static_cast<float>(tailleTexte);
  const float margin = pad32 ? pad32() : 32 * Config::WidthRatio;
  // Starting five text heights left of the middle centres a label ten wide. With a width ratio of
  // 1 and no pad32, the text is 20 high and its bottom edge lies 8 pixels above the screen's.
  rectLabel = Rect(static_cast<float>(Screen::width()) / 2 - 5 * size,
                   static_cast<float>(Screen::height()) - size - 0.25f * margin, 10 * size, size);
}

void ToolSpeed::OnGUI() {
  GUI::setSkin(Config::guiskin);
  const std::shared_ptr<GUISkin> skin = GUI::skin();
  if (!initFont) {
    initFont = true;
    SetStyleFontSize(*skin, "GameLabelSpeed", tailleTexte);
  }
  if (!myAircraft)
    if (GameObject* player = GameObject::Find("Player"))
      myAircraft = player->GetComponent<CarPhysics>();
  const CarPhysics* car = myAircraft.get();
  GUI::Label(rectLabel, FormatFixed((car ? car->Speed : 0.0f) * Config::SpeedAdjust, 1),
             "GameLabelSpeed");
}

void Speed::Update() {
  const Rigidbody* body = thisRigidbody.get();
  const Transform* placement = thisTransform.get();
  // The projection ignores sideways sliding and turns negative when the body moves backwards.
  speed = body && placement ? Vector3::Dot(body->velocity(), placement->forward()) : 0.0f;
}

void Speed::OnGUI() {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The value as a number prints: shortest form that reads back the same.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, speed).ptr;
  GUI::Label(Rect(0, 0, 0.1f * w, 0.1f * h), "Speed : " + std::string(text, end));
}

}  // namespace vantrel
