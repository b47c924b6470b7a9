/*
 * Turns a dotted path into a JSON value. RegisterPathRoot stores one reader per root word in a
 * shared table; ReadPath splits the path at its first dot, finds the reader and passes it the
 * rest. The readers here fetch their objects from the engine or the game state on each call and
 * answer with PathValue::Ok or PathValue::Fail. RegisterCorePaths fills in the roots of this part
 * of the program, and other subsystems add theirs through the same table, so registration has to
 * come before the first read.
 */
#include "app/script_paths.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "app/script_quality_paths.h"
#include "car/car_info_in_game.h"
#include "car/car_physics.h"
#include "controls/player_move.h"
#include "garage/texture_painter.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/jpeg.h"
#include "platform/render/texture.h"
#include "platform/services/notifications.h"
#include "platform/services/traffic.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/config_fields.h"

namespace vantrel {

namespace {
// A function-local static is built on first use, so a root can be registered at any point of
// start-up without depending on the order in which globals are initialised.
std::map<std::string, PathReader>& Readers() {
  static std::map<std::string, PathReader> readers;
  return readers;
}

// Engine times are sums of float frame steps; printed to the microsecond
// they read as a person expects (1, not 1.0000000745).
nlohmann::json Seconds(double t) {
  // 1.0000000745 becomes 1000000.0745, rounds to 1000000 and divides back to 1, which is returned
  // as an integer; 2.5000004 becomes 2.5 and stays a double. The 9e15 bound lies just under 2^53,
  // up to which a double holds every whole number exactly, and keeps the cast within int64_t.
  const double rounded = std::round(t * 1e6) / 1e6;
  if (rounded == std::trunc(rounded) && std::fabs(rounded) < 9e15)
    return static_cast<int64_t>(rounded);
  return rounded;
}

nlohmann::json Vec(Vector3 v) { return {FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}; }

PathValue ReadTime(const std::string& rest) {
  if (!rest.empty()) return PathValue::Fail("no such path: time." + rest);
  return PathValue::Ok({{"timeScale", FloatToJson(Time::timeScale())},
                        {"time", Seconds(Time::timeAsDouble())},
                        {"unscaledTime", Seconds(Time::unscaledTimeAsDouble())},
                        {"frameCount", Time::frameCount()}});
}

PathValue ReadConfig(const std::string& field) {
  auto value = GetConfigField(field);
  if (!value) return PathValue::Fail("no such Config field: " + field);
  return PathValue::Ok(*value);
}

PathValue ReadPref(const std::string& key) {
  if (key.empty()) return PathValue::Fail("pref. needs a key");
  auto value = PlayerPrefs::Store().Get(key);
  // A key that is not stored is a valid answer, null, not an error, so a script can check that a
  // preference is absent.
  if (!value) return PathValue::Ok(nullptr);
  if (auto* i = std::get_if<int32_t>(&*value))
    return PathValue::Ok({{"type", "int"}, {"value", *i}});
  if (auto* f = std::get_if<float>(&*value))
    return PathValue::Ok({{"type", "float"}, {"value", FloatToJson(*f)}});
  // std::get throws if the variant holds something else, so a further stored type would need its
  // own test before this line.
  return PathValue::Ok({{"type", "string"}, {"value", std::get<std::string>(*value)}});
}

PathValue ReadBrawn(const std::string& field) {
  BrawnManager& b = BrawnManager::instance();
  if (field == "Coins") return PathValue::Ok(b.Coins());
  if (field == "Brawns") return PathValue::Ok(b.Brawns());
  if (field == "Levels") return PathValue::Ok(b.Levels());
  if (field == "GetBrawnsTime") return PathValue::Ok(b.GetBrawnsTime());
  if (field == "tempLevelId") return PathValue::Ok(b.tempLevelId);
  return PathValue::Fail("no such BrawnManager field: " + field);
}

PathValue ReadObject(const std::string& name) {
  GameObject* found = nullptr;
  if (Engine* e = Engine::current())
    e->ForEachLiveObject([&](GameObject& go) {
      // The visit goes on after a match; testing found first keeps the first object when several
      // share the name.
      if (!found && go.name() == name) found = &go;
    });
  if (!found) return PathValue::Fail("no object named " + name);
  Transform& t = found->transform();
  return PathValue::Ok({{"active", found->activeInHierarchy()},
                        {"position", Vec(t.position())},
                        {"euler", Vec(t.eulerAngles())}});
}
// The showroom's paint engine (the first live one).
PathValue ReadPainter(const std::string& field) {
  const TexturePainter* p = FindObjectOfType<TexturePainter>(true);
  if (!p) return PathValue::Fail("no paint engine in this scene");
  if (field == "active") return PathValue::Ok(p->gameObject().activeInHierarchy());
  if (field == "mode") return PathValue::Ok(static_cast<int>(p->mode));
  if (field == "brushCounter") return PathValue::Ok(p->brushCounter);
  if (field == "allBrushes") return PathValue::Ok(static_cast<int>(p->allBrushes.size()));
  if (field == "nbBrushFromLastClick") return PathValue::Ok(p->nbBrushFromLastClick);
  if (field == "isPainting") return PathValue::Ok(p->isPainting);
  if (field == "saving") return PathValue::Ok(p->saving);
  // back() on an empty vector is undefined, so with no brush strokes the answer is null.
  if (field == "lastNbBrushed")
    return p->allBrushes.empty() ? PathValue::Ok(nullptr)
                                 : PathValue::Ok(p->allBrushes.back().nbBrushed);
  return PathValue::Fail("no such TexturePainter field: " + field);
}

// The painting saved for a car ID: null when there is none, else its size,
// whether it decodes and its mean colour (0..255), so a script sees that
// paint reached the file.
PathValue ReadPainting(const std::string& id) {
  // The ID becomes part of a file name, so it is checked before the path is built.
  if (!CarInfoInGame::IsSafeId(id)) return PathValue::Fail("not a car ID: " + id);
  const std::filesystem::path file = Application::persistentDataPath() / (id + ".jpg");
  std::error_code ec;
  // The overload with an error code does not throw; a file whose status cannot be read counts as
  // absent and gives null.
  if (!std::filesystem::exists(file, ec)) return PathValue::Ok(nullptr);
  const JpegResult loaded = LoadJpegFile(file);
  if (!loaded.texture) return PathValue::Ok({{"decodes", false}, {"error", loaded.error}});
  const auto& px = loaded.texture->pixels();
  double sum[3] = {0, 0, 0};
  // Pixels take four bytes each; the first three are summed and the fourth is skipped. For the two
  // pixels (255,0,0,255) and (0,0,0,255) the first sum is 255, n is 2, and the mean 127.5 is
  // rounded to 128.
  for (size_t i = 0; i + 3 < px.size(); i += 4)
    for (int k = 0; k < 3; ++k) sum[k] += px[i + k];
  const double n = static_cast<double>(px.size() / 4);
  return PathValue::Ok(
      {{"decodes", true},
       {"width", loaded.texture->width()},
       {"height", loaded.texture->height()},
       {"mean", {std::lround(sum[0] / n), std::lround(sum[1] / n), std::lround(sum[2] / n)}}});
}

PathValue ReadCar(const std::string& field) {
  MyPlayerManager* player = Config::MyPlayer.get();
  CarPhysics* car = player ? player->carPhysics.get() : nullptr;
  if (!car) return PathValue::Fail("no player's car in this scene");
  // As the closures refer to the local car pointer, the table lives for one call only. A new field
  // needs just an entry here, since the error for unknown names follows from the lookup.
  const std::map<std::string, std::function<nlohmann::json()>> fields = {
      {"Speed", [&] { return FloatToJson(car->Speed); }},
      {"Speed01", [&] { return FloatToJson(car->Speed01); }},
      {"driftPointTotal", [&] { return nlohmann::json(car->driftPointTotal); }},
      {"isDrifting", [&] { return nlohmann::json(car->isDrifting); }},
      {"isDriftScoring", [&] { return nlohmann::json(car->isDriftScoring); }},
      {"delayDrift", [&] { return FloatToJson(car->delayDrift); }},
      {"speedDelayDrift", [&] { return FloatToJson(car->speedDelayDrift); }},
      {"driftPoint", [&] { return FloatToJson(car->driftPoint); }},
      {"driftFactor", [&] { return nlohmann::json(car->driftFactor); }},
      {"sensDrift", [&] { return nlohmann::json(car->sensDrift); }},
      {"waitDriftFailed", [&] { return FloatToJson(car->waitDriftFailed); }},
      {"isWrongWay", [&] { return nlohmann::json(car->isWrongWay); }},
      {"timeWrongWay", [&] { return FloatToJson(car->timeWrongWay); }},
      {"CarDamage", [&] { return FloatToJson(car->CarDamage); }},
      {"isInCity", [&] { return nlohmann::json(car->isInCity); }},
  };
  auto it = fields.find(field);
  if (it == fields.end()) return PathValue::Fail("no such CarPhysics field: " + field);
  return PathValue::Ok(it->second());
}

// The driving state that a replay must reproduce exactly: the player's car
// (position, speed, drift points banked and running) and every traffic car's
// position, with a hash over their bits so that two runs compare in one
// value. Traffic is listed only while its cars drive (missions hide it).
class StateHash {
 public:
  // Hashes the bit pattern, not the printed value, so a difference in the last bit of a float
  // shows, and 0.0 and -0.0 differ. The cast picks the integer overload, which does the mixing.
  void Add(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Add(static_cast<uint64_t>(bits));
  }
  void Add(Vector3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  // Mixes eight bytes, lowest first, by shifting, so the result does not depend on the machine's
  // byte order. 0x0102 goes in as 0x02, 0x01 and six zero bytes. A float also takes eight bytes,
  // its upper four being zero.
  void Add(uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (v >> (8 * i)) & 0xffu;
      hash_ *= 1099511628211ull;  // FNV-1a
    }
  }
  // Sixteen digits and the terminating null fill the 17 characters; the zero padding gives every
  // hash the same length.
  std::string Hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
  }

 private:
  // The starting value belongs to the same FNV-1a scheme as the multiplier in Add; changing either
  // makes new hashes incomparable with recorded ones.
  uint64_t hash_ = 14695981039346656037ull;
};

// The hash depends on the order of the Add calls: position, speed, banked points, running points,
// then the traffic cars as ActiveCars lists them. The same cars in another order give another
// hash. Adding or moving a value here invalidates hashes that were recorded earlier.
PathValue ReadDrive(const std::string& rest) {
  if (!rest.empty()) return PathValue::Fail("no such path: drive." + rest);
  MyPlayerManager* player = Config::MyPlayer.get();
  CarPhysics* car = player ? player->carPhysics.get() : nullptr;
  if (!car) return PathValue::Fail("no player's car in this scene");
  StateHash hash;
  const Vector3 position = car->transform().position();
  hash.Add(position);
  hash.Add(car->Speed);
  // The cast selects the uint64_t overload; a plain int would be ambiguous between that one and
  // the float one.
  hash.Add(static_cast<uint64_t>(static_cast<int64_t>(car->driftPointTotal)));
  hash.Add(car->driftPoint);
  nlohmann::json traffic = nlohmann::json::array();
  // Without a spawner the traffic list stays empty and the hash covers the player's car alone.
  if (TrafficSpawner* spawner = FindObjectOfType<TrafficSpawner>())
    for (GameObject* other : spawner->ActiveCars()) {
      const Vector3 p = other->transform().position();
      hash.Add(p);
      traffic.push_back(Vec(p));
    }
  return PathValue::Ok({{"car", Vec(position)},
                        {"speed", FloatToJson(car->Speed)},
                        {"driftPointTotal", car->driftPointTotal},
                        {"driftPoint", FloatToJson(car->driftPoint)},
                        {"traffic", traffic},
                        {"hash", hash.Hex()}});
}

// notifications: {"scheduled":[...],"shown":[...]}, each entry with its id,
// title, text and due time; a shown one also says when and whether the
// desktop took it. notifications.scheduled and notifications.shown give the
// ids alone.
PathValue ReadNotifications(const std::string& rest) {
  Engine* engine = Engine::current();
  if (!engine) return PathValue::Fail("no engine runs");
  Notifications& service = engine->service<Notifications>();
  // Shared by both lists, so a shown notification carries the same four keys as a scheduled one
  // before shownAt and desktop are added.
  auto entry = [](const ScheduledNotification& n) {
    return nlohmann::json{
        {"id", n.id}, {"title", n.title}, {"text", n.text}, {"due", n.due.ToString()}};
  };
  nlohmann::json scheduled = nlohmann::json::array(), scheduledIds = nlohmann::json::array();
  for (const ScheduledNotification& n : service.Scheduled()) {
    scheduled.push_back(entry(n));
    scheduledIds.push_back(n.id);
  }
  nlohmann::json shown = nlohmann::json::array(), shownIds = nlohmann::json::array();
  for (const ShownNotification& s : service.Shown()) {
    nlohmann::json e = entry(s.notification);
    e["shownAt"] = s.shownAt.ToString();
    e["desktop"] = s.onDesktop;
    shown.push_back(std::move(e));
    shownIds.push_back(s.notification.id);
  }
  // The bare path gives full entries, while the two sub-paths give plain ID lists, which a script
  // can compare without knowing titles or times.
  if (rest.empty()) return PathValue::Ok({{"scheduled", scheduled}, {"shown", shown}});
  if (rest == "scheduled") return PathValue::Ok(scheduledIds);
  if (rest == "shown") return PathValue::Ok(shownIds);
  return PathValue::Fail("no such path: notifications." + rest);
}
}  // namespace

// Registering a root word again replaces its earlier reader.
void RegisterPathRoot(const std::string& root, PathReader reader) {
  Readers()[root] = std::move(reader);
}

// Only the first dot splits, so a reader gets later dots untouched: "object.Car.Door" asks the
// object reader for "Car.Door".
PathValue ReadPath(const std::string& path) {
  const size_t dot = path.find('.');
  const std::string root = path.substr(0, dot);
  // A bare root is handled apart because npos + 1 wraps to 0, and substr would then hand the
  // reader the whole path. "scene." also yields an empty rest, so it reads like "scene".
  const std::string rest = dot == std::string::npos ? std::string() : path.substr(dot + 1);
  auto it = Readers().find(root);
  if (it == Readers().end()) return PathValue::Fail("no such path: " + path);
  return it->second(rest);
}

void RegisterCorePaths() {
  // Roots without fields refuse a non-empty rest, so a mistyped "scene.name" fails instead of
  // quietly returning the scene.
  RegisterPathRoot("scene", [](const std::string& rest) {
    if (!rest.empty()) return PathValue::Fail("no such path: scene." + rest);
    return PathValue::Ok(SceneManager::activeSceneName());
  });
  RegisterPathRoot("time", ReadTime);
  RegisterPathRoot("config", ReadConfig);
  RegisterPathRoot("pref", ReadPref);
  RegisterPathRoot("brawn", ReadBrawn);
  RegisterPathRoot("object", ReadObject);
  RegisterPathRoot("drive", ReadDrive);
  RegisterPathRoot("log", [](const std::string& rest) {
    if (!rest.empty()) return PathValue::Fail("no such path: log." + rest);
    return PathValue::Ok(Debug::TakeCaptured());
  });
  RegisterPathRoot("sounds", [](const std::string& rest) {
    if (!rest.empty()) return PathValue::Fail("no such path: sounds." + rest);
    return PathValue::Ok(Audio::TakeStartedSounds());
  });
  RegisterPathRoot("notifications", ReadNotifications);
  RegisterPathRoot("car", ReadCar);
  RegisterPathRoot("painter", ReadPainter);
  RegisterPathRoot("painting", ReadPainting);
  RegisterQualityPaths();
}

}  // namespace vantrel
