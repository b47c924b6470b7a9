// The script path of the city's loose props:
//   prop.NAME         {"kind": "kinematic" (standing, BeginKine), "static"
//                     (no body yet, AddRigidbody) or "dynamic" (loose),
//                     "kinematic": bool or null without a body, "released",
//                     "active", "position", "moved": metres from where it
//                     stood} of the first live object of that name
//   prop.NAME.FIELD   one of those fields
// A prop removed after its show (AddRigidbody's 5 s), like a name no
// object has, reads as {"live": false}; its other fields then fail.
#pragma once

namespace vantrel {

void RegisterPropScriptPaths();

}  // namespace vantrel
