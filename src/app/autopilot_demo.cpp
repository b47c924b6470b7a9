#include "app/autopilot_demo.h"

#include <nlohmann/json.hpp>

#include "platform/scene.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/config_fields.h"

namespace vantrel {

int RunAutopilotDemo(GameSession& session, std::ostream& out) {
  session.Begin();
  // The start-up bar takes about a second; give it ten.
  for (int frame = 0; frame < 600 && !GameSession::terminationRequested(); ++frame) {
    session.Frame();
    if (SceneManager::activeSceneName() == "MainMenu") break;
  }
  const bool reachedHome = SceneManager::activeSceneName() == "MainMenu";
  // Until the mission runtime joins, the demo reports the start-up it went
  // through and the campaign it would play.
  nlohmann::json line = {
      {"mission", 1},
      {"won", false},
      {"stars", 0},
      {"driftPoints", 0},
      {"seconds", 0},
      {"reason", reachedHome ? "missions are not playable in this build yet"
                             : "the home screen was not reached"},
      {"scene", SceneManager::activeSceneName()},
      {"coins", BrawnManager::instance().Coins()},
      {"missions", Config::AllMissions ? Config::AllMissions->size() : 0},
  };
  if (Config::AllMissions && !Config::AllMissions->empty())
    line["firstMission"] = MissionToJson(*Config::AllMissions->front());
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  session.End();
  return reachedHome ? 0 : 1;
}

}  // namespace vantrel
