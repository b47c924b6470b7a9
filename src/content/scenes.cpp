// The scenes of the game and what they hold. Creation order within a scene
// is part of its design: every object is created (and awake) before any of
// them starts, and in the game scene the start-up component runs after the
// game-scene component and before the mission manager.
#include <string>

#include "content/content.h"
#include "frontend/game_scene.h"
#include "content/test_ground.h"
#include "frontend/language_manager.h"
#include "frontend/load_scenes.h"
#include "frontend/main_panel.h"
#include "frontend/start_scene.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "state/start_up.h"

namespace vantrel {

namespace {
// A start-up that initialises the process but drives no car; scenes that
// read the settings carry one so that any of them can be the first loaded.
void AddMenuStartUp() {
  auto* startUp = GameObject::Create("StartUp")->AddComponent<StartUp>();
  startUp->FromInGame = false;
}

void AddDrivingStartUp() {
  auto* startUp = GameObject::Create("StartUp")->AddComponent<StartUp>();
  startUp->FromInGame = true;
  startUp->initCAR = true;
  // This is a drift game: its driving scenes take the drift handling.
  startUp->forceModeNormalDrift = 2;
}

// The one language manager of the run, kept across loads.
void EnsureLanguageManager() {
  if (!FindObjectOfType<LanguageManager>(true))
    GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
}

void BuildStart() {
  EnsureLanguageManager();
  AddMenuStartUp();
  GameObject::Create("StartScene")->AddComponent<StartScene>();
}

void BuildMainMenu() {
  EnsureLanguageManager();
  AddMenuStartUp();
  GameObject::Create("MenuScene")->AddComponent<MenuScene>();
}

// The car and its start-up, without the front-end panels (the legacy
// menu's "FreeFlight" is only this).
void BuildDrivingScene() {
  EnsureLanguageManager();
  // The road under the spawn point, until the city is built around it.
  BuildFlatGround({-1257, 40, -1095}, 800);
  AddDrivingStartUp();
  AddFreeRideStart();
}

void BuildTestGroundScene() {
  EnsureLanguageManager();
  AddMenuStartUp();
  BuildTestGround();
}

// The front end's game scene: its component comes first, so the in-game
// panel is up (it shows at the component's creation) before the start-up
// and the car.
void BuildGameScene() {
  GameObject::Create("GameScene")->AddComponent<GameScene>();
  BuildDrivingScene();
}

// A loading scene holds only its step.
template <class Step>
void BuildLoadingScene() {
  GameObject::Create("LoadingStep")->AddComponent<Step>();
}
}  // namespace

void RegisterScenes() {
  SceneRegistry::Register(kStartSceneName, BuildStart);
  SceneRegistry::Register("MainMenu", BuildMainMenu);
  SceneRegistry::Register("GameScene", BuildGameScene);
  SceneRegistry::Register("FreeFlight", BuildDrivingScene);
  SceneRegistry::Register("TestGround", BuildTestGroundScene);
  SceneRegistry::Register("LoadScene", BuildLoadingScene<LoadScene>);
  SceneRegistry::Register("LoadGarageScene", BuildLoadingScene<LoadGarageScene>);
  SceneRegistry::Register("LoadHomeScene", BuildLoadingScene<LoadHomeScene>);
  // The garage scenes are filled with their panels.
  SceneRegistry::Register("GarageScene", BuildMainMenu);
  SceneRegistry::Register("Garage", BuildMainMenu);
  SceneRegistry::Register("Menu", BuildMainMenu);
}

}  // namespace vantrel
