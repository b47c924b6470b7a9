// Reflection of Config for the scripting harness (`get config.FIELD`,
// `set config.FIELD VALUE`).
//
// JSON forms: numbers as numbers (floats in their shortest 32-bit form),
// bools as bools, strings as strings, vectors as [x,y,z], colours as
// [r,g,b,a], rotations as [x,y,z,w]. References print null when they lead
// nowhere, else the referenced object's name; the skin prints null or
// "GUISkin". currentMISSION prints as an object of all OneMission fields and
// AllMissions as an array of such objects (null before the catalogue is
// built). References, the skin and the missions are read-only.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "state/one_mission.h"

namespace vantrel {

// Every Config field name, in declaration order (no constants).
std::vector<std::string> ConfigFieldNames();

// The field's value, or nullopt when Config has no field of that name.
std::optional<nlohmann::json> GetConfigField(const std::string& name);

// Assigns the field from `value`. Returns "" on success, else an error text
// ("no such field: X", "expected a number", "read-only field: X", ...); on
// error the field is left unchanged. Integers accept whole numbers within
// int32 only (5 or 5.0, not 5.5); bools accept true/false and 0/1; floats
// any finite number within float range; strings a JSON string; vectors,
// colours and rotations an array of exactly 3, 4 and 4 numbers.
[[nodiscard]] std::string SetConfigField(const std::string& name, const nlohmann::json& value);

// All OneMission fields as one object keyed by field name.
nlohmann::json MissionToJson(const OneMission& mission);

// A float as a JSON number that prints in the float's shortest decimal form
// (0.2f prints 0.2, not 0.20000000298023224). NaN and infinities, which
// JSON cannot hold, give null.
nlohmann::json FloatToJson(float value);

}  // namespace vantrel
