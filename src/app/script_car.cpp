/*
 * Lets a script read the trip computer, the police lights, the shadow and the flip recovery as
 * JSON. RegisterCarScriptCommands ties each root word to a reader, and ReadPath hands that reader
 * the part of the path after the first dot. The readers look their objects up again on each call
 * and keep no pointer, so an answer describes the scene as it stands then. An absent object or an
 * unknown field comes back as PathValue::Fail.
 */
#include "app/script_car.h"

#include <functional>
#include <map>
#include <string>

#include "app/script_paths.h"
#include "app/script_runner.h"
#include "car/flip_helper.h"
#include "car/gyrophare.h"
#include "car/ombre.h"
#include "car/siren.h"
#include "car/tool_board.h"
#include "controls/gyro_manage.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "state/config.h"

namespace vantrel {

namespace {
using Words = std::vector<ScriptWord>;

// Widening to double is exact, so the float's own rounding stays visible: 0.1f becomes
// 0.10000000149011612.
nlohmann::json Number(float v) { return static_cast<double>(v); }

PathValue ReadBoard(const std::string& field) {
  const ToolBoard* b = FindObjectOfType<ToolBoard>(true);
  if (!b) return PathValue::Fail("no trip computer in this scene");
  // The closures capture the local b by reference, so the table is rebuilt on each call and must
  // not outlive it. Only the closure of the requested field runs.
  const std::map<std::string, std::function<nlohmann::json()>> fields = {
      {"FillFuelCL", [&] { return Number(b->FillFuelCL); }},
      {"countM", [&] { return Number(b->countM); }},
      {"mActive", [&] { return nlohmann::json(b->mActive); }},
      {"warnMission", [&] { return nlohmann::json(b->warnMission); }},
      {"warnMissionGUI", [&] { return nlohmann::json(b->warnMissionGUI); }},
      {"countDisable", [&] { return nlohmann::json(b->countDisable); }},
      {"missions",
       [&] { return nlohmann::json(ToolBoard::MissionsLabel(ToolBoard::MissionsWon())); }},
  };
  auto it = fields.find(field);
  if (it == fields.end()) return PathValue::Fail("no such ToolBoard field: " + field);
  return PathValue::Ok(it->second());
}

GameObject* PlayerCar() { return GameObject::Find("Player"); }

PathValue ReadLights(const std::string& rest) {
  if (!rest.empty()) return PathValue::Fail("no such path: lights." + rest);
  GameObject* car = PlayerCar();
  const GyroManage* manage = car ? car->GetComponent<GyroManage>() : nullptr;
  if (!manage) return PathValue::Fail("no police lights on the player's car");
  const Gyrophare* bar = manage->gyro1.get();
  const AudioSource* siren = nullptr;
  if (const Siren* s = manage->audioSiren.get()) siren = s->GetComponent<AudioSource>();
  // A missing light bar or siren reads as null, so a script can tell "not there" from false,
  // "there but off".
  return PathValue::Ok(
      {{"isActive", manage->isActive},
       {"bar", bar ? nlohmann::json(bar->enabled()) : nlohmann::json(nullptr)},
       {"siren", siren ? nlohmann::json(siren->isPlaying()) : nlohmann::json(nullptr)}});
}

PathValue ReadOmbre(const std::string& rest) {
  if (!rest.empty()) return PathValue::Fail("no such path: ombre." + rest);
  GameObject* car = PlayerCar();
  const Ombre* o = car ? car->GetComponent<Ombre>() : nullptr;
  if (!o) return PathValue::Fail("no shadow on the player's car");
  const AudioSource* sound = o->audioWater.get();
  return PathValue::Ok(
      {{"distance", Number(o->distance)},
       {"alpha", o->material ? Number(o->material->color.a) : nlohmann::json(nullptr)},
       {"left", o->activeWaterSlipL},
       {"right", o->activeWaterSlipR},
       {"sound", sound ? nlohmann::json(sound->isPlaying()) : nlohmann::json(nullptr)}});
}

// Whether the car stands on its wheels (its up axis within 25 degrees of
// the vertical), and the last time the flip recovery saw it up.
PathValue ReadFlip(const std::string& field) {
  GameObject* car = PlayerCar();
  const FlipHelper* flip = car ? car->GetComponent<FlipHelper>() : nullptr;
  if (!flip) return PathValue::Fail("no flip recovery on the player's car");
  // For a unit up axis, y is the cosine of the tilt: a car leaning 20 degrees gives 0.94 and is
  // upright, one leaning 30 degrees gives 0.87 and is not.
  if (field == "upright") return PathValue::Ok(car->transform().up().y > 0.9f);
  if (field == "m_LastTimeUp") return PathValue::Ok(Number(flip->m_LastTimeUp));
  return PathValue::Fail("no such FlipHelper field: " + field);
}

}  // namespace

// Must run before a script reads these roots; until then ReadPath answers "no such path".
void RegisterCarScriptCommands() {
  RegisterPathRoot("board", ReadBoard);
  RegisterPathRoot("lights", ReadLights);
  RegisterPathRoot("ombre", ReadOmbre);
  RegisterPathRoot("flip", ReadFlip);
}

}  // namespace vantrel
