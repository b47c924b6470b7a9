#include "content/overlay_layer.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "controls/gui_pad.h"
#include "controls/manage_gui.h"
#include "frontend/ad_show.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/render/texture.h"
#include "platform/ui/gui.h"
#include "state/config.h"

namespace vantrel {

namespace {

// A picture drawn from a shape: the function gets the pixel's centre in
// -1..1 on both axes (y up) and gives its colour.
using Shape = std::function<Color(float x, float y)>;

std::shared_ptr<Texture2D> Draw(const std::string& name, int size, const Shape& shape) {
  auto texture = std::make_shared<Texture2D>(size, size, name);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      const float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size) * 2 - 1;
      const float y = (static_cast<float>(py) + 0.5f) / static_cast<float>(size) * 2 - 1;
      texture->SetPixel(px, py, shape(x, y));
    }
  return texture;
}

// Registered once per process; a scene built again finds them.
std::shared_ptr<Texture2D> Picture(const std::string& name, int size, const Shape& shape) {
  if (auto known = Resources::Load<Texture2D>(name)) return known;
  auto texture = Draw(name, size, shape);
  Resources::RegisterAsset<Texture2D>(name, texture);
  return texture;
}

const Color kClear(0, 0, 0, 0);

bool InRoundedSquare(float x, float y, float half, float radius) {
  const float dx = std::max(std::fabs(x) - (half - radius), 0.0f);
  const float dy = std::max(std::fabs(y) - (half - radius), 0.0f);
  return dx * dx + dy * dy <= radius * radius;
}

// A pad: a light frame round a faint face.
Color PadShape(float x, float y) {
  if (!InRoundedSquare(x, y, 0.98f, 0.3f)) return kClear;
  return InRoundedSquare(x, y, 0.86f, 0.22f) ? Color(1, 1, 1, 0.35f) : Color::white();
}

// The steering wheel: a rim, a hub and three spokes, the top marked.
Color WheelShape(float x, float y) {
  const float r = std::sqrt(x * x + y * y);
  if (r > 0.97f) return kClear;
  if (r > 0.78f) return std::fabs(x) < 0.08f && y > 0 ? Color(1, 0.3f, 0.2f) : Color::white();
  if (r < 0.2f) return Color::white();
  const bool spoke = (std::fabs(y) < 0.07f) || (y < 0 && std::fabs(x) < 0.07f);
  return spoke ? Color::white() : kClear;
}

// The lights button: a round lamp, dark when off, red and blue when on.
Shape LightsShape(bool on) {
  return [on](float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    if (r > 0.95f) return kClear;
    if (r > 0.82f) return Color::white();
    if (!on) return Color(0.25f, 0.25f, 0.3f);
    return x < 0 ? Color(0.95f, 0.15f, 0.1f) : Color(0.15f, 0.35f, 1.0f);
  };
}

// An arrow pointing up.
Color ArrowShape(float x, float y) {
  const bool head = y > 0.1f && std::fabs(x) < (0.9f - y) * 0.9f;
  const bool shaft = y <= 0.1f && y > -0.8f && std::fabs(x) < 0.25f;
  return head || shaft ? Color::white() : kClear;
}

Color ButtonFace(float x, float y) {
  if (!InRoundedSquare(x, y, 0.96f, 0.3f)) return kClear;
  return InRoundedSquare(x, y, 0.86f, 0.22f) ? Color(0.1f, 0.12f, 0.16f, 0.8f)
                                             : Color(1, 1, 1, 0.9f);
}

Color PauseShape(float x, float y) {
  const bool bar = std::fabs(y) < 0.45f && std::fabs(std::fabs(x) - 0.22f) < 0.1f;
  return bar ? Color::white() : ButtonFace(x, y);
}

// A garage: a roof over an open door.
Color GarageShape(float x, float y) {
  const bool roof = y > 0.15f && y < 0.55f && std::fabs(x) < 0.55f - (y - 0.15f);
  const bool walls = y <= 0.15f && y > -0.5f && std::fabs(x) < 0.45f && std::fabs(x) > 0.28f;
  const bool car = y < -0.2f && y > -0.42f && std::fabs(x) < 0.2f;
  return roof || walls || car ? Color::white() : ButtonFace(x, y);
}

// The game's skin, made on first need, with the overlay's two button styles
// added to it (other builders add theirs).
void EnsureButtonStyles() {
  if (!Config::guiskin) {
    Config::guiskin = GUISkin::MakeDefault();
    Config::guiskin->name = "game";
  }
  const struct {
    const char* style;
    const char* picture;
    Shape shape;
  } buttons[] = {{"PauseBT", "img/pause", PauseShape}, {"GarageBT", "img/garage", GarageShape}};
  for (const auto& b : buttons) {
    if (Config::guiskin->FindStyle(b.style)) continue;
    GUIStyle style(b.style);
    style.normal.background = Picture(b.picture, 64, b.shape);
    Config::guiskin->AddStyle(style);
  }
}

template <class Pad>
Pad* MakePad(const std::string& name, Transform* parent, std::shared_ptr<Texture2D> texture) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<GuiImage>()->texture = std::move(texture);
  return go->AddComponent<Pad>();
}

}  // namespace

ManageGUI* BuildTouchOverlay() {
  auto pad = Picture("img/pad", 64, PadShape);
  auto wheel = Picture("img/wheel", 128, WheelShape);
  Picture("img/break0", 64, LightsShape(false));
  Picture("img/break1", 64, LightsShape(true));
  Picture("img/fleche", 64, ArrowShape);
  EnsureButtonStyles();

  GameObject* root = GameObject::Create("GuiControl");
  Transform* t = &root->transform();
  MakePad<GuiPadVertical>("LeftPad", t, pad);
  MakePad<GuiPadHorizontale>("RightPad", t, pad);
  MakePad<GuiSteerWheel>("SteerPad", t, wheel);
  MakePad<GuiButton>("BreakButton", t, nullptr);  // its face comes from RefreshBreakTexture
  // The centre pad is a touch zone, not a picture.
  MakePad<GuiPad>("CenterPad", t, nullptr)->Normalize = true;
  GameObject::Create("MapButton", t)->AddComponent<GuiButtonRect>();

  // Where the controls sit, as fractions of the room each leaves: the
  // centre pad across the bottom middle, the pedal pad on the left, the
  // lights button above the right pad on the right, the wheel bottom left.
  GameObject* markers = GameObject::Create("PosP", t);
  const Vector3 places[] = {{0.5f, 0, 0}, {0, 0.1f, 0}, {1, 0.45f, 0}, {1, 0.1f, 0}, {0, 0.1f, 0}};
  for (int i = 0; i < 5; ++i)
    GameObject::Create("P" + std::to_string(i), &markers->transform())
        ->transform()
        .setLocalPosition(places[i]);

  // The markers must be in place before the overlay lays itself out, which
  // it does as it wakes: the component is added to an inactive object and
  // woken by switching it on.
  root->SetActive(false);
  auto* overlay = root->AddComponent<ManageGUI>();
  overlay->PosP = markers;
  overlay->adInGame = [] { AdShow::AdInGame(); };
  root->SetActive(true);
  return overlay;
}

}  // namespace vantrel
