// The city's loose props, one object each: cones, road barriers and market
// stalls that stand kinematic (BeginKine) until the player's car runs into
// them, and bins and crates that have no body at all (AddRigidbody) until
// then. All are tagged "RigidKine", so the player's car knocks them away
// without losing its speed or its drift (and sets the kinematic ones loose
// itself, as BeginKine would), and they fall with the extra pull of
// AddGravity once loose. Bins and crates carry the trigger shell, a little
// larger than their solid shape, whose touch gives them their body.
#pragma once

#include <string>

#include "platform/math/math.h"

namespace vantrel {

class GameObject;
class Transform;

inline constexpr const char* kPropTag = "RigidKine";

// The footprint's half size (x across, z along the prop's facing) of a kind,
// for placing it; zero for an unknown kind.
Vector2 PropHalfSize(const std::string& kind);

// Makes a prop of `kind` (cone, barrier, bin, crate, stall) standing on the
// ground at `at`, facing `yaw` degrees, on `layer`, under `parent`. Null for
// an unknown kind.
GameObject* MakeCityProp(const std::string& kind, const std::string& name, Vector3 at, float yaw,
                         int layer, Transform* parent);

}  // namespace vantrel
