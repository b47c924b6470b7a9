/*
 * Fills the static Config state from the screen and the stored preferences, then readies the
 * current scene. Awake drives everything: a one-time branch guarded by Config::isInitailzed, then
 * steps that repeat for each StartUp. The one-time branch runs first, so a driving scene opened
 * directly finds Config loaded before its preset and car are chosen. CreateCar reads the
 * preferences itself instead of taking the car from Config.
 */
#include "state/start_up.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/cos_sin_fast.h"
#include "state/init_missions.h"
#include "state/pref_keys.h"
#include "state/vehicle_rules.h"

namespace vantrel {

void StartUp::Awake() {
  if (!Config::isInitailzed) InitializeOnce();

  // The shared button-click sound that the menus and the mission manager play.
  if (!GameObject::Find("ClicButton")) {
    // The name is set explicitly because the Find above searches for it; under another name, the
    // next StartUp would instantiate a second one.
    if (GameObject* click = Resources::Instantiate("ClicButton")) click->setName("ClicButton");
  }

  if (FromInGame) {
    // A value of 2 forces drift; otherwise the flag as it stands decides. The result is written
    // back, so a forced drift also carries into later scenes until something clears the flag.
    if (forceModeNormalDrift == 2 || Config::MODE_DRIFT) {
      Config::MODE_DRIFT = true;
      VehicleBehaviour::SetGlobalPreset(GameVehicle::kDriftPreset);
    } else {
      Config::MODE_DRIFT = false;
      VehicleBehaviour::SetGlobalPreset(GameVehicle::kCustomPreset);
    }
    if (initCAR) CreateCar();
  }

  // The low-frame-rate guard fires at most twice over an installation.
  Config::checkLowFps = PlayerPrefs::GetInt(PrefKeys::kCheckLowFps, 0) < 2;
}

void StartUp::InitializeOnce() {
  Screen::setSleepTimeout(Screen::NeverSleep);
  QualitySettings::SetQualityLevel(1, true);
  Application::setTargetFrameRate(-1);

  ApplyScreenLayout(Screen::width(), Screen::height(), Screen::dpi());
  InitMissions::setAllMissions();
  LoadSettings();
  CosSinFast::InitTab();
  Config::isInitailzed = true;
}

void StartUp::ApplyScreenLayout(int width, int height, float dpi) {
  const int w = std::max(width, height);
  const int h = std::min(width, height);
  Config::screenDPI = dpi;

  if (w >= 1280 && dpi != 0) {
    // Uses the long side alone, not the diagonal: 2400 pixels at 400 dpi is 6 inches, a Tablette,
    // while 1920 gives 4.8, a MiniTablette.
    const float inches = static_cast<float>(w) / dpi;
    if (inches > 5.5f) {
      Config::Tablette = true;
    } else if (inches >= 4.0f) {
      Config::MiniTablette = true;
    }
  }
  if (w <= 699) Config::Mini = true;

  // Leaving here keeps the previous ratios and avoids dividing by zero; the size flags above are
  // already set.
  if (w <= 0 || h <= 0) return;  // no screen to lay out on
  // Ratios in floating point: 2400 x 1080 must give exactly 2.25.
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  Config::WidthRealRatio = fw / 800.0f;
  // Only one canvas side is recomputed, so both axes scale alike while the other side holds its
  // 800 or 480. For 2400 x 1080, 2.22 exceeds 1.82: the width becomes about 1066.7 and both ratios
  // 2.25. For 1024 x 768 the height becomes 600 and both ratios 1.28.
  if (fw / fh > 1.82f) {
    Config::FictifWidth = 480.0f * fw / fh;
  } else {
    Config::FictifHeight = 800.0f * fh / fw;
  }
  Config::WidthRatio = fw / Config::FictifWidth;
  Config::HeightRatio = fh / Config::FictifHeight;
  Config::HeightRealRatio = fh / 480.0f;
}

void StartUp::LoadSettings() {
  Config::nbMissionFinished = PlayerPrefs::GetInt(PrefKeys::kMissionFinished, 0);
  Config::COINS = BrawnManager::instance().Coins();
  const int storedCar = PlayerPrefs::GetInt(PrefKeys::kCurrentPoliceCarId, 0);
  Config::CAR = storedCar;
  Debug::Log("加载赛车ID:" + std::to_string(storedCar) + "||" + std::to_string(Config::CAR));
  Config::COLORSMOKE = Color(PlayerPrefs::GetFloat(PrefKeys::kSmokeColorR, 1.0f),
                             PlayerPrefs::GetFloat(PrefKeys::kSmokeColorG, 1.0f),
                             PlayerPrefs::GetFloat(PrefKeys::kSmokeColorB, 1.0f), 1.0f);
  Config::TIRE = PlayerPrefs::GetInt(PrefKeys::kTire, 0);
  Config::RENDERER = PlayerPrefs::GetInt(PrefKeys::kRenderer, 0);
  Config::MaxSpeed = PlayerPrefs::GetFloat(PrefKeys::kMaxSpeed, 0.0f);
  Config::DistanceKM = PlayerPrefs::GetFloat(PrefKeys::kDistanceKm, 0.0f);
  Config::leftHand = PlayerPrefs::GetInt(PrefKeys::kLeftHand, 1) != 0;
  Config::PadMode = PlayerPrefs::GetInt(PrefKeys::kPad, Config::padButtons);
  Config::Quality = PlayerPrefs::GetInt(PrefKeys::kQuality, 0);
  Config::muteAll = PlayerPrefs::GetInt(PrefKeys::kMuteAll, 0) != 0;
  AudioListener::setPause(Config::muteAll);
  Config::muteMusic = PlayerPrefs::GetInt(PrefKeys::kMuteMusic, 0) != 0;
  LoadPub();
}

void StartUp::LoadPub() { Config::PubProvider = PlayerPrefs::GetInt(PrefKeys::kPubProvider, 0); }

void StartUp::CreateCar() const {
  const Vector3 position(PlayerPrefs::GetFloat(PrefKeys::kLastPosX, -1257.0f),
                         PlayerPrefs::GetFloat(PrefKeys::kLastPosY, 41.0f),
                         PlayerPrefs::GetFloat(PrefKeys::kLastPosZ, -1095.0f));
  // The key comes from this component's field, so the number can differ from Config::CAR.
  const int number = PlayerPrefs::GetInt(SaveCurrentCarID, 0);
  std::string resource = "car/Car" + std::to_string(number);
  // A driving scene entered before the home screen ever chose a car (or a
  // stored number of a car this build does not have) drives car 1.
  if (!Resources::HasPrefab(resource)) {
    Debug::Log("no car resource \"" + resource + "\"; using car/Car1");
    resource = "car/Car1";
  }
  if (GameObject* car = Resources::Instantiate(resource, position, Quaternion::identity()))
    car->setName("Player");
}

}  // namespace vantrel
