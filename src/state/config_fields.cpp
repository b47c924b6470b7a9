/*
 * Gives access to the Config fields by name, turning their values into JSON and parsing JSON back
 * into them. The field list expands into a table of name, getter and setter, and the compiler
 * picks the ToJson and Parse overloads from each field's type. A read runs from FindField through
 * the getter to ToJson; a write runs through the setter, Assign and Parse, where an empty string
 * means success and other text is the error. A new field type needs its own Parse overload, or the
 * table does not compile.
 */
#include "state/config_fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

#include "state/config.h"

namespace vantrel {

using nlohmann::json;

// For example, 800.0f returns the integer 800, while 0.1f is written as "0.1" and read back as the
// double 0.1. Widening 0.1f directly would print 0.10000000149011612.
json FloatToJson(float value) {
  if (!std::isfinite(value)) return nullptr;
  // Whole values print without a fraction (800, not 800.0): the shortest
  // exact form of the number.
  if (std::fabs(value) < 9.0e15f && value == std::trunc(value)) return static_cast<int64_t>(value);
  // The shortest decimal that reads back as this float, read as a double:
  // the JSON writer prints a double in its own shortest form, which is then
  // the float's shortest form too.
  char buffer[64];
  // One byte is held back because to_chars writes no terminator, and strtod below needs one.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

// Floats go through FloatToJson, so a non-finite one becomes null instead of breaking the output.
// The list is written by hand: a new OneMission field shows up in scripts only once it is added
// here.
json MissionToJson(const OneMission& m) {
  return json{
      {"Id", m.Id},
      {"strType", m.strType},
      {"Type", m.Type},
      {"HasSB", m.HasSB},
      {"TypeSB", m.TypeSB},
      {"star3", FloatToJson(m.star3)},
      {"star2", FloatToJson(m.star2)},
      {"star1", FloatToJson(m.star1)},
      {"starmsg", m.starmsg},
      {"starunite", m.starunite},
      {"starsigne3", m.starsigne3},
      {"starsigne2", m.starsigne2},
      {"introCam1", m.introCam1},
      {"introCam2", m.introCam2},
      {"introCam3", m.introCam3},
      {"opt1", FloatToJson(m.opt1)},
      {"opt2", FloatToJson(m.opt2)},
      {"opt3", FloatToJson(m.opt3)},
      {"line1", m.line1},
      {"line2", m.line2},
      {"coin", m.coin},
      {"spotId", m.spotId},
      {"traffic", m.traffic},
  };
}

namespace {

// Reading a field, by its C++ type.

json ToJson(bool v) { return v; }
json ToJson(int32_t v) { return v; }
json ToJson(float v) { return FloatToJson(v); }
json ToJson(const std::string& v) { return v; }
json ToJson(Vector3 v) {
  return json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)});
}
json ToJson(Quaternion q) {
  return json::array({FloatToJson(q.x), FloatToJson(q.y), FloatToJson(q.z), FloatToJson(q.w)});
}
json ToJson(Color c) {
  return json::array({FloatToJson(c.r), FloatToJson(c.g), FloatToJson(c.b), FloatToJson(c.a)});
}
template <class T>
json ToJson(const Ref<T>& ref) {
  const Object* object = ref.object();
  if (object == nullptr) return nullptr;
  return object->name();
}
json ToJson(const std::shared_ptr<GUISkin>& skin) {
  if (!skin) return nullptr;
  return "GUISkin";
}
json ToJson(const std::shared_ptr<OneMission>& mission) {
  if (!mission) return nullptr;
  return MissionToJson(*mission);
}
json ToJson(const MissionListPtr& list) {
  if (!list) return nullptr;
  json out = json::array();
  // A null entry becomes a null element, so positions in the array match positions in the list.
  for (const auto& mission : *list) out.push_back(ToJson(mission));
  return out;
}

// Parsing a value for a field: "" and the value on success, else the error.

std::string Parse(const json& v, bool& out) {
  if (v.is_boolean()) {
    out = v.get<bool>();
    return "";
  }
  // Integers and fractions are both compared as doubles, so 1 and 1.0 pass, while 2 or 0.5 falls
  // through to the error.
  if (v.is_number()) {
    const double d = v.get<double>();
    if (d == 0.0 || d == 1.0) {
      out = d == 1.0;
      return "";
    }
  }
  return "expected true, false, 0 or 1";
}

std::string Parse(const json& v, int32_t& out) {
  if (v.is_number_integer()) {
    // Signed and unsigned integers both arrive here; compare in the widest
    // type that holds each.
    if (v.is_number_unsigned()) {
      const uint64_t u = v.get<uint64_t>();
      // The check comes before the narrowing cast: 3000000000 fits uint64_t but is above
      // 2147483647, so it is refused rather than wrapped to a negative number.
      if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return "out of int32 range";
      }
      out = static_cast<int32_t>(u);
      return "";
    }
    const int64_t i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
      return "out of int32 range";
    }
    out = static_cast<int32_t>(i);
    return "";
  }
  // A whole number written with a fraction part or exponent arrives as a float, so 5.0 is accepted
  // here as 5, while 5.5 differs from its floor and is refused.
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return "expected a whole number";
    // Both int32 limits are exact as doubles, so 2147483647.0 passes and 2147483648.0 does not.
    // Casting a value outside them would be undefined.
    if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) {
      return "out of int32 range";
    }
    out = static_cast<int32_t>(d);
    return "";
  }
  return "expected a whole number";
}

std::string Parse(const json& v, float& out) {
  if (!v.is_number()) return "expected a number";
  const double d = v.get<double>();
  if (!std::isfinite(d)) return "expected a finite number";
  // Tested while still a double, because narrowing a value beyond float's range is undefined; 1e39
  // stops here.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    return "out of float range";
  }
  out = static_cast<float>(d);
  return "";
}

std::string Parse(const json& v, std::string& out) {
  if (!v.is_string()) return "expected a string";
  out = v.get<std::string>();
  return "";
}

// Reads exactly `count` numbers of an array into `out`.
std::string ParseFloats(const json& v, size_t count, float* out) {
  // One message covers a wrong type, a wrong length and a bad element, so the caller learns the
  // expected shape but not which element failed.
  const std::string error = "expected an array of " + std::to_string(count) + " numbers";
  if (!v.is_array() || v.size() != count) return error;
  for (size_t i = 0; i < count; ++i) {
    // Elements before a bad one are already stored in `out` by then, so callers may use it only
    // when the result is empty.
    if (!v[i].is_number() || !Parse(v[i], out[i]).empty()) return error;
  }
  return "";
}

std::string Parse(const json& v, Vector3& out) {
  float f[3];
  std::string error = ParseFloats(v, 3, f);
  if (error.empty()) out = Vector3(f[0], f[1], f[2]);
  return error;
}

std::string Parse(const json& v, Quaternion& out) {
  float f[4];
  std::string error = ParseFloats(v, 4, f);
  if (error.empty()) out = Quaternion(f[0], f[1], f[2], f[3]);
  return error;
}

std::string Parse(const json& v, Color& out) {
  float f[4];
  std::string error = ParseFloats(v, 4, f);
  if (error.empty()) out = Color(f[0], f[1], f[2], f[3]);
  return error;
}

// Scene references, the skin and the mission records are not values a
// script can write.
template <class T>
std::string Parse(const json&, Ref<T>&) {
  return "read-only";
}
std::string Parse(const json&, std::shared_ptr<GUISkin>&) { return "read-only"; }
std::string Parse(const json&, std::shared_ptr<OneMission>&) { return "read-only"; }
std::string Parse(const json&, MissionListPtr&) { return "read-only"; }

// Parses into a copy first so that a rejected value leaves the field as it
// was.
template <class T>
std::string Assign(const json& v, T& field) {
  T parsed = field;
  std::string error = Parse(v, parsed);
  if (error.empty()) field = std::move(parsed);
  return error;
}

// One row of the reflection table. The name points to a string literal made by the macro, so it
// needs no owner.
struct FieldAccess {
  const char* name;
  std::function<json()> get;
  std::function<std::string(const json&)> set;
};

// Built on first use and then kept unchanged for the process. The lambdas capture nothing and
// refer to the static field itself, so each call sees its present value, also after
// Config::Reset().
const std::vector<FieldAccess>& Fields() {
  static const std::vector<FieldAccess> fields = {
#define VANTREL_CONFIG_REFLECT(type, field, value)          \
  FieldAccess{#field, [] { return ToJson(Config::field); }, \
              [](const json& v) { return Assign(v, Config::field); }},
      VANTREL_CONFIG_FIELDS(VANTREL_CONFIG_REFLECT)
#undef VANTREL_CONFIG_REFLECT
  };
  return fields;
}

// Linear, case-sensitive search. The returned pointer stays valid because the table does not
// change once built.
const FieldAccess* FindField(const std::string& name) {
  for (const FieldAccess& field : Fields()) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> ConfigFieldNames() {
  std::vector<std::string> names;
  names.reserve(Fields().size());
  for (const FieldAccess& field : Fields()) names.emplace_back(field.name);
  return names;
}

// nullopt means the name is unknown; a known field that holds nothing, such as an unset reference,
// gives a JSON null instead.
std::optional<json> GetConfigField(const std::string& name) {
  const FieldAccess* field = FindField(name);
  if (field == nullptr) return std::nullopt;
  return field->get();
}

std::string SetConfigField(const std::string& name, const json& value) {
  const FieldAccess* field = FindField(name);
  if (field == nullptr) return "no such field: " + name;
  std::string error = field->set(value);
  // The read-only Parse overloads don't know the field's name, so it is added here. The match is
  // on the exact text, which must stay the same in both places.
  if (error == "read-only") return "read-only field: " + name;
  return error;
}

}  // namespace vantrel
