// The scenes of the game and what they hold. Creation order within a scene
// is part of its design: every object is created (and awake) before any of
// them starts, and in the game scene the start-up component runs after the
// game-scene component and before the mission manager, so that the manager
// finds the car and the shared click sound when it wakes.
#include <string>

#include "content/content.h"
#include "content/drift_layer.h"
#include "content/hud_layer.h"
#include "content/menu_scene.h"
#include "content/missions_scene.h"
#include "content/overlay_layer.h"
#include "content/panels_missions.h"
#include "content/pause_layer.h"
#include "content/pickups_layer.h"
#include "content/pursuit_layer.h"
#include "content/quality_layer.h"
#include "content/showroom_scene.h"
#include "content/test_ground.h"
#include "content/world.h"
#include "controls/camera_move.h"
#include "controls/gui_pad.h"
#include "controls/manage_gui.h"
#include "controls/player_move.h"
#include "frontend/game_scene.h"
#include "frontend/garage_scene.h"
#include "frontend/load_scenes.h"
#include "frontend/main_panel.h"
#include "frontend/start_scene.h"
#include "frontend/ui_manager.h"
#include "hud/map_gui.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "state/language_manager.h"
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

// The chase camera that follows the object "Player".
void AddMainCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->setTag("MainCamera");
  go->AddComponent<Camera>();
  go->AddComponent<FlareLayer>();
  go->AddComponent<ControlSettings>();
  go->AddComponent<CameraMove>();
}

// The overlay sits below the HUD's layer: its map button reaches the
// minimap through links set here, once both exist.
void LinkOverlayToHud(ManageGUI* overlay) {
  if (!overlay) return;
  overlay->showMap = WholeMapLink();
  GameObject* button = GameObject::Find("MapButton");
  auto* rect = button ? button->GetComponent<GuiButtonRect>() : nullptr;
  MapGui* map = button ? button->GetComponent<MapGui>() : nullptr;
  if (rect && map)
    map->myButton = [rect = Ref<GuiButtonRect>(rect)] {
      const GuiButtonRect* r = rect.get();
      return r ? r->myRect : Rect();
    };
}

// The city, the camera, the car with its start-up and its surroundings, the
// mission manager and the driving screen's mission dialogs, the bonus
// pickups, the quality manager and the free ride's pursuits: what both
// driving scenes share. The
// manager places the car at the nearest start spot; the dialogs come last,
// once the manager that their buttons call exists.
void BuildDrivingWorld() {
  EnsureLanguageManager();
  BuildCity();
  AddMainCamera();
  AddDrivingStartUp();
  BuildMissions();
  BuildGuiManager();
  BuildPickupsLayer();
  BuildCarSurroundingsLayer();
  BuildQualityLayer();
  BuildPursuitLayer();
}

// The older driving screen drawn over it: the touch overlay, the HUD
// writer, the minimap and the trip computer (its drift panel comes first,
// see BuildDrivingScene).
void BuildOlderDrivingScreen() {
  ManageGUI* overlay = BuildTouchOverlay();
  BuildHudLayer();
  LinkOverlayToHud(overlay);
  BuildTripComputerLayer();
  BuildPauseLayer(overlay);
  // The drift panel (FreeFlight's) gives the pause dialog the screen.
  if (overlay)
    overlay->openPause = [dialog = overlay->openPause](bool paused) {
      HideDriftLayer(paused);
      if (dialog) dialog(paused);
    };
}

// The older layer's "FreeFlight": the world with the older driving screen.
// The front end's game scene has its own panels instead (two pause buttons,
// speed and fuel readouts would otherwise share one screen).
void BuildDrivingScene() {
  // The front end's panels outlive scene loads; none belongs here. The
  // screen has a drift panel of its own instead, made before the car that
  // links it.
  UIManager::instance().HideAllPanels();
  BuildDriftLayer();
  BuildDrivingWorld();
  BuildOlderDrivingScreen();
  LinkPursuitToMinimap();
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
  BuildDrivingWorld();
}

// The front end's garage: a lit floor, the ten car models in display order
// (only the first shown), the camera that circles them and the scene
// component, which shows the garage panel.
void BuildGarageScene() {
  EnsureLanguageManager();
  AddMenuStartUp();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({0, 2, -5});
  auto* camera = cam->AddComponent<Camera>();
  GameObject* light = GameObject::Create("Light");
  light->AddComponent<Light>()->castShadows = true;
  light->transform().setRotation(Quaternion::Euler(50, 30, 0));
  auto* scene = GameObject::Create("GarageScene")->AddComponent<GarageScene>();
  scene->mainCam = camera;
  for (int n = 1; n <= kCarCount; ++n)
    if (GameObject* car = Resources::Instantiate("carModel/Car" + std::to_string(n)))
      scene->cars.push_back(car);
}

void BuildShowroomScene() {
  EnsureLanguageManager();
  AddMenuStartUp();
  BuildShowroom();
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
  SceneRegistry::Register("GarageScene", BuildGarageScene);
  SceneRegistry::Register("Garage", BuildShowroomScene);
  SceneRegistry::Register("Menu", [] {
    EnsureLanguageManager();
    AddMenuStartUp();
    BuildLegacyMenu();
  });
}

}  // namespace vantrel
