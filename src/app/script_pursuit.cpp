/*
 * Lets a script drive and inspect the scene's pursuit. The command handler and the path reader
 * each look the Pursuit object up afresh on every call, so no pointer outlives a scene change, and
 * both report an error when there is none. A command answers with an empty string on success or
 * with the text to report, while the path builds one JSON snapshot and returns either the whole of
 * it or a single field.
 */
#include "app/script_pursuit.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/script_paths.h"
#include "app/script_runner.h"
#include "missions/pursuit.h"
#include "platform/core/object.h"
#include "state/config_fields.h"

namespace vantrel {

namespace {
using nlohmann::json;

constexpr const char* kUsage =
    "usage: pursuit start [ROUTE] | pursuit accept | pursuit decline | "
    "pursuit auto on|off";

// Null stands for an object that is not there, so a script can tell that from an object at the
// origin.
json Position(const GameObject* go) {
  if (!go) return nullptr;
  const Vector3 p = go->transform().position();
  return json::array({FloatToJson(p.x), FloatToJson(p.y), FloatToJson(p.z)});
}

std::string CmdPursuit(ScriptRunner&, const std::string&, const std::vector<ScriptWord>& w) {
  if (w.size() < 2) return kUsage;
  Pursuit* pursuit = FindObjectOfType<Pursuit>();
  if (!pursuit) return "no pursuit in this scene";
  const std::string& what = w[1].text;
  // Without a ROUTE the offer gets an empty name. Extra words fall through to the usage text.
  if (what == "start" && w.size() <= 3) return pursuit->Offer(w.size() == 3 ? w[2].text : "");
  if (what == "accept" && w.size() == 2) return pursuit->Accept();
  if (what == "decline" && w.size() == 2) {
    // The state is checked first because nothing is taken back from Decline: without the check,
    // declining when nothing is offered would read as success.
    if (pursuit->state() != Pursuit::State::Offered) return "no pursuit is offered";
    pursuit->Decline();
    return "";
  }
  if (what == "auto" && w.size() == 3 && (w[2].text == "on" || w[2].text == "off")) {
    pursuit->autoOffer = w[2].text == "on";
    return "";
  }
  return kUsage;
}

PathValue ReadPursuit(const std::string& rest) {
  const Pursuit* p = FindObjectOfType<Pursuit>();
  if (!p) return PathValue::Fail("no pursuit in this scene");
  const float d = p->distance();
  json routes = json::array();
  for (const Pursuit::Route& r : p->routes) routes.push_back(r.name);
  // An empty route name and a negative distance both read as null, so a script never sees them as
  // values.
  const json all = {
      {"state", Pursuit::StateName(p->state())},
      {"route", p->routeName().empty() ? json(nullptr) : json(p->routeName())},
      {"distance", d < 0 ? json(nullptr) : FloatToJson(d)},
      {"timeLeft", FloatToJson(p->timeLeft())},
      {"offerLeft", FloatToJson(p->offerLeft())},
      {"nearTime", FloatToJson(p->nearTime())},
      {"paid", p->coinsPaid()},
      {"startsIn", FloatToJson(p->startsIn())},
      {"freeRideTime", FloatToJson(p->freeRideTime())},
      {"autoDeclined", p->autoDeclined()},
      {"suspect", Position(p->suspect())},
      {"suspectAwake", p->suspect() ? json(p->suspect()->activeSelf()) : json(nullptr)},
      {"helicopter", Position(p->helicopter())},
      {"routes", routes},
  };
  if (rest.empty()) return PathValue::Ok(all);
  if (!all.contains(rest)) return PathValue::Fail("no such path: pursuit." + rest);
  return PathValue::Ok(all[rest]);
}
}  // namespace

void RegisterPursuitScriptCommands() {
  ScriptRunner::RegisterCommand("pursuit", CmdPursuit);
  RegisterPathRoot("pursuit", ReadPursuit);
}

}  // namespace vantrel
