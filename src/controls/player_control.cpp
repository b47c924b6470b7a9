#include "controls/player_control.h"

#include "platform/core/input.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"

namespace vantrel {

namespace {
// How far ahead the ground is probed, and from how high above the
// character's own height, so that a rising slope ahead is found too.
constexpr float kProbeAhead = 2;
constexpr float kProbeRise = 2;
}  // namespace

void PlayerControl::Start() { walk = speed; }

void PlayerControl::Update() {
  if (Input::GetKeyDown(KeyCode::LeftShift))
    speed *= run;
  else
    speed = walk;
  Transform& t = transform();
  const Vector3 move =
      (t.forward() * Input::GetAxis("Vertical") + t.right() * Input::GetAxis("Horizontal")) *
      speed * Time::deltaTime();
  t.setPosition(t.position() + move);
  // Where no ground is found ahead the character keeps its height.
  const Vector3 probe = t.position() + t.forward() * kProbeAhead + Vector3::up() * kProbeRise;
  RaycastHit hit;
  if (Physics::Raycast(probe, Vector3::down(), hit)) {
    const Vector3 p = t.position();
    t.setPosition({p.x, p.y + (hit.point.y - p.y), p.z});
  }
}

}  // namespace vantrel
