/*
 * Reports how far a physics prop has moved and whether it is loose. ReadProp splits the path into
 * name and field, FindLive finds the object, and PropState describes it; an object counts as a
 * prop when it has a BeginKine or an AddRigidbody component.
 */
#include "app/script_props.h"

#include <string>

#include "ai/add_rigidbody.h"
#include "ai/begin_kine.h"
#include "app/script_paths.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace vantrel {

namespace {

nlohmann::json Vec(Vector3 v) {
  return {static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)};
}

GameObject* FindLive(const std::string& name) {
  GameObject* found = nullptr;
  if (Engine* e = Engine::current())
    e->ForEachLiveObject([&](GameObject& go) {
      if (!found && go.name() == name) found = &go;
    });
  return found;
}

// moved is the distance from the stand() position of BeginKine or, failing that, of AddRigidbody.
// Without a BeginKine, released simply means that a Rigidbody exists.
nlohmann::json PropState(GameObject& go) {
  const Rigidbody* body = go.GetComponent<Rigidbody>();
  const BeginKine* kine = go.GetComponent<BeginKine>();
  const AddRigidbody* add = go.GetComponent<AddRigidbody>();
  const Vector3 at = go.transform().position();
  const Vector3 stand = kine ? kine->stand() : add ? add->stand() : at;
  const char* kind = !body ? "static" : body->isKinematic() ? "kinematic" : "dynamic";
  return {{"live", true},
          {"kind", kind},
          {"kinematic", body ? nlohmann::json(body->isKinematic()) : nlohmann::json(nullptr)},
          {"released", kine ? kine->released() : body != nullptr},
          {"active", go.activeInHierarchy()},
          {"position", Vec(at)},
          {"moved", static_cast<double>(Vector3::Distance(at, stand))}};
}

// "NAME" or "NAME.FIELD": prop names hold no dots, fields are the keys.
PathValue ReadProp(const std::string& rest) {
  std::string name = rest, field;
  // Splits at the last dot: "crate.moved" gives the name "crate" and the field "moved".
  if (const size_t dot = rest.rfind('.'); dot != std::string::npos) {
    name = rest.substr(0, dot);
    field = rest.substr(dot + 1);
  }
  if (name.empty()) return PathValue::Fail("usage: prop.NAME[.FIELD]");
  GameObject* go = FindLive(name);
  if (go && !go->GetComponent<BeginKine>() && !go->GetComponent<AddRigidbody>())
    return PathValue::Fail(name + " is no prop");
  // A missing object still has a state, with live as its only key: "crate.live" reads false, while
  // "crate.kind" fails with "no prop named crate".
  const nlohmann::json state = go ? PropState(*go) : nlohmann::json{{"live", false}};
  if (field.empty()) return PathValue::Ok(state);
  if (!state.contains(field)) {
    if (!go && field != "live") return PathValue::Fail("no prop named " + name);
    return PathValue::Fail("no such prop field: " + field);
  }
  return PathValue::Ok(state[field]);
}

}  // namespace

void RegisterPropScriptPaths() { RegisterPathRoot("prop", ReadProp); }

}  // namespace vantrel
