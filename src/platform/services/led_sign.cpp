/*
 * Keeps the text of a road sign, with a version that tells of changes, and builds the board it
 * stands on. Awake makes the panel and posts as one mesh, then adds colliders for the posts alone.
 */
#include "platform/services/led_sign.h"

#include "platform/physics/physics.h"
#include "platform/render/render.h"

namespace vantrel {

void LedSign::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  ++version_;
}

std::vector<std::string> LedSign::segments() const {
  // Starts with one part and adds one per bar, so empty fields are kept: "A||B" gives "A", "" and
  // "B".
  std::vector<std::string> parts(1);
  for (char c : text_) {
    if (c == kSeparator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

void LedSign::Awake() {
  if (transform().Find("Board")) return;
  // A dark panel on two posts, its face towards the sign's forward axis,
  // high enough to be read over the car.
  GameObject* board = GameObject::Create("Board", &transform());
  board->transform().setLocalPosition({0, 0, 0});
  auto mesh = std::make_shared<Mesh>();
  // The panel spans heights 2.8 to 4.4 (3.6 ± 0.8), so it rests on posts that reach from 0 to 2.8.
  Meshes::Append(*mesh, *Meshes::Box({6, 1.6f, 0.3f}, Color(0.08f, 0.08f, 0.1f, 1)), {0, 3.6f, 0});
  for (float side : {-2.6f, 2.6f})
    Meshes::Append(*mesh, *Meshes::Box({0.2f, 2.8f, 0.2f}, Color(0.4f, 0.4f, 0.42f, 1)),
                   {side, 1.4f, 0});
  mesh->RecalculateBounds();
  mesh->name = "LedSignBoard";
  board->AddComponent<MeshFilter>()->mesh = mesh;
  board->AddComponent<MeshRenderer>();
  for (float side : {-2.6f, 2.6f}) {
    auto* post = board->AddComponent<BoxCollider>();
    post->setCenter({side, 1.4f, 0});
    post->setSize({0.2f, 2.8f, 0.2f});
  }
}

}  // namespace vantrel
