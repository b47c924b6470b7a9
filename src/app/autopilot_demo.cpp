#include "app/autopilot_demo.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ai/autopilot.h"
#include "app/script_runner.h"
#include "car/car_physics.h"
#include "controls/player_move.h"
#include "frontend/ui_manager.h"
#include "missions/loading_mission_gui.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "state/brawn_manager.h"
#include "state/config.h"

namespace vantrel {

namespace {

// Frames of the headless session until `done` holds or `seconds` of play
// have passed; false on the time running out or a termination request.
template <class Predicate>
bool RunUntil(GameSession& session, float seconds, Predicate done) {
  const int frames = static_cast<int>(seconds / GameSession::kFrameSeconds);
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    if (GameSession::terminationRequested()) return false;
    session.Frame();
  }
  return done();
}

bool PanelLive(const char* type) { return UIManager::instance().LivePanel(type) != nullptr; }

int DriftPoints() {
  MyPlayerManager* player = Config::MyPlayer.get();
  CarPhysics* car = player ? player->carPhysics.get() : nullptr;
  return car ? car->driftPointTotal : 0;
}

}  // namespace

int RunAutopilotDemo(GameSession& session, std::ostream& out) {
  session.Begin();
  // How much faster than real time the headless game plays, on standard
  // error so that the result line stays the same from run to run: batch
  // evaluations are sized by it.
  const auto wallStart = std::chrono::steady_clock::now();
  const double gameStart = Time::unscaledTimeAsDouble();
  // The seed names the run, so that a surprising result can be replayed.
  nlohmann::json line = {{"mission", 1},
                         {"won", false},
                         {"stars", 0},
                         {"driftPoints", 0},
                         {"seconds", 0},
                         {"reason", nullptr},
                         {"seed", session.options().seed}};
  auto finish = [&](int status) {
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double game = Time::unscaledTimeAsDouble() - gameStart;
    std::fprintf(stderr, "demo: %.1f game seconds in %.3f wall seconds, %.0f times real time\n",
                 game, wall, wall > 0 ? game / wall : 0.0);
    Autopilot::Disengage();
    session.End();
    return status;
  };
  auto fail = [&](const std::string& why) {
    line["reason"] = why;
    return finish(1);
  };

  // A new game, as a player starts it: the start bar, the home screen, and
  // its play button, which plays the first open level.
  if (!RunUntil(session, 10, [] { return SceneManager::activeSceneName() == "MainMenu"; }))
    return fail("the home screen was not reached");
  RunUntil(session, 1.5f, [] { return false; });  // the home panel pops in
  std::ostringstream quiet;
  ScriptRunner clicks(session, quiet);
  if (const int mission = session.options().demoMission; mission > 0) {
    // The level stands open as if the ones before it were won.
    BrawnManager& store = BrawnManager::instance();
    if (store.Levels() < mission) store.SetLevels(mission);
    store.tempLevelId = mission;
  }
  if (!clicks.RunLine("click MainPanel/playBtn", 1)) return fail("the play button did not answer");
  if (!RunUntil(session, 10, [] {
        return SceneManager::activeSceneName() == "GameScene" &&
               Config::Step == Config::stepLoadingMission;
      }))
    return fail("the first level's mission was not prepared");
  line["mission"] = Config::currentMISSION ? Config::currentMISSION->Id : 1;

  // The loading screen's start button, once it shows, launches the mission.
  LoadingMissionGui* screen = FindObjectOfType<LoadingMissionGui>(true);
  if (!RunUntil(session, 10, [&] {
        screen = FindObjectOfType<LoadingMissionGui>(true);
        const GameObject* go = screen ? screen->BtGo.get() : nullptr;
        return go && go->activeInHierarchy();
      }))
    return fail("the loading screen offered no start");
  screen->OnClickGo();
  Autopilot::Engage();

  // The drive: from the first throttle to the verdict.
  double driven = 0;
  const float limit = Config::currentMISSION ? Config::currentMISSION->opt2 + 30 : 300;
  const bool decided = RunUntil(session, limit + 10, [&] {
    if (Config::Step == Config::stepInGame) driven += Time::deltaTime();
    return PanelLive("WinPanel") || PanelLive("LostPanel");
  });
  line["seconds"] = std::round(driven * 10) / 10;
  line["driftPoints"] = DriftPoints();
  if (!decided) return fail("the mission was not decided in time");
  const bool won = PanelLive("WinPanel");
  line["won"] = won;
  line["stars"] = won ? Config::winNbStar : 0;
  // The lost panel shows the reason and clears it when it goes: read it now.
  if (!won) line["reason"] = Config::failedExplication;
  // Let the results settle (the win's bookkeeping is done at once).
  RunUntil(session, 1, [] { return false; });
  return finish(0);
}

}  // namespace vantrel
