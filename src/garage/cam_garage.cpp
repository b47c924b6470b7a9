/*
 * Drives the garage showroom: browsing cars, trying tires and smoke colours, painting, and moving
 * the camera between those views. StepView names the current view; SelectCustumView changes it,
 * swaps the overlay and restarts the camera phase countViewMove, which PlaceCamera then advances
 * in LateUpdate. Update handles touches, the swap between two cars and the wheel spin. Touches
 * only change rotateView, and PlaceOrbit turns that into the camera position normalCam. Awake
 * prepares the angles and sizes, and Start loads the opening car, leaving the other models to
 * Update.
 */
#include "garage/cam_garage.h"

#include <cmath>

#include "car/car_info_in_game.h"
#include "garage/car_info.h"
#include "garage/paint_menu.h"
#include "garage/texture_painter.h"
#include "garage/toast.h"
#include "garage/view_move.h"
#include "platform/audio/audio.h"
#include "platform/core/application.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/services/ad_service.h"
#include "platform/store/preferences.h"
#include "state/brawn_manager.h"
#include "state/config.h"
#include "state/game_store_page.h"
#include "state/language_manager.h"
#include "state/pref_keys.h"
#include "state/utils.h"

namespace vantrel {

namespace {
// A move of the car or paint view ends a little before its phase reaches pi:
// the last five per cent of the ease would crawl.
constexpr float kMoveEnd = 0.95f * Mathf::PI;
constexpr float kOrbitDegreesPerSecond = 10;
constexpr float kPaintPitchMax = 40;
// The cap is in degrees per frame, as StepSpin turns the wheels by speedRotateTire without scaling
// it by the frame time.
constexpr float kSpinCap = 30;

void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

// Stats run from 0 to 100 and the bar from 0 to 1, so 75 fills it to 0.75.
void SetBar(const Ref<Slider>& bar, float value) {
  if (Slider* s = bar.get()) s->setValue(value / 100.0f, false);
}

// Null when no engine is running, so callers test the result before use.
AdService* Ads() {
  Engine* engine = Engine::current();
  return engine ? &engine->service<AdService>() : nullptr;
}

void OpenStorePage() { GameStorePage::Open(); }

// Whether the front end's garage counts the car as the player's.
bool Owned(const CarInfo& car) {
  // A car with no stored state reads as 0, which is not owned.
  const int state = PlayerPrefs::GetInt(PrefKeys::CarState(car.ID), 0);
  return state == 1 || state == 2;
}
}  // namespace

// Config::CAR counts from 1 and slots from 0: car 3 opens slot 2. A value outside 1 to kSlots
// opens slot 0.
int CamGarage::OpeningSlot(int configCar) {
  return configCar >= 1 && configCar <= kSlots ? configCar - 1 : 0;
}

// Null for an index out of range, a slot whose model is not loaded, or a model without CarInfo.
// Callers treat all three alike and leave the display as it is.
CarInfo* CamGarage::CurrentInfo() const {
  if (currentCar < 0 || currentCar >= static_cast<int>(allCars.size())) return nullptr;
  GameObject* car = allCars[currentCar].get();
  return car ? car->GetComponent<CarInfo>() : nullptr;
}

void CamGarage::Play(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->Play();
}

void CamGarage::PlayClick() { Play(audioClic); }

void CamGarage::Awake() {
  Show(FPS, Config::DEBUG);
  thisTransform = &transform();
  ShowOverlay(kCarView);
  ActiveSmokeColor(false);
  if (GameObject* clic = GameObject::Find("ClicButton"))
    audioClic = clic->GetComponent<AudioSource>();

  // The first launch of the showroom is stamped once, in seconds since
  // 2010; a stored text that is no number counts as never stamped.
  const std::string stamp = PlayerPrefs::GetString(PrefKeys::kSecFirstLaunch, "0");
  long long seconds = 0;
  try {
    seconds = std::stoll(stamp);
  } catch (...) {
    seconds = 0;
  }
  if (seconds == 0) {
    const double since = Clock::Now() - DateTime::FromParts(2010, 1, 1);
    PlayerPrefs::SetString(PrefKeys::kSecFirstLaunch,
                           std::to_string(static_cast<long long>(since)));
    PlayerPrefs::Save();
  }

  rotateView.y = 205;
  lastrotateView = rotateView;
  distance = DistanceDefault;
  // The unit direction from the target to the camera before any turning. At 30 degrees, (0, 0.5,
  // -1) becomes about (0, 0.447, -0.894); with length 1, multiplying by distance gives exactly
  // that distance.
  backwardUp =
      Vector3(0, std::sin(static_cast<float>(AngleDefault) * Mathf::Deg2Rad), -1).normalized();
  normalCam = Target + backwardUp * distance;

  const Image* disc = guiColorPick.get();
  const Canvas* canvas = disc ? disc->GetComponent<RectTransform>()->canvas() : nullptr;
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  // Screen pixels are divided by the canvas scale to get canvas units. On a 1920 pixel screen at
  // scale 1.5 the disc is 192 / 1.5 = 128 units, the enlarged one 320 and the padding 25.6.
  sizeColorPick = static_cast<float>(Screen::width()) * 0.1f / scale;
  sizeColorPickBig = sizeColorPick * 2.5f;
  sizeColorPickBigDIV2 = sizeColorPickBig / 2;
  paddingColorPick = sizeColorPick * 0.2f;
  SetDisc(sizeColorPick);
  Show(paintEngine, false);
}

void CamGarage::Start() {
  // One balance: the showroom shows and spends what the coin store holds.
  Config::COINS = BrawnManager::instance().Coins();
  RefreshCoinUI();
  allCars.resize(kSlots);
  currentCar = OpeningSlot(Config::CAR);
  // Only the car on show is loaded here; loadPending_ hands the rest to Update.
  if (!allCars[currentCar]) LoadSlot(currentCar, true);
  if (currentCar < static_cast<int>(allPoints.size()))
    if (Image* dot = allPoints[currentCar].get()) dot->sprite = pointOn;
  updateCarInfo();
  loadPending_ = true;
  if (AdService* ads = Ads()) ads->ShowNative("101");
}

// Model names count from 1, so slot 0 loads Car1. A missing model leaves the slot null, and Browse
// will not step onto it.
void CamGarage::LoadSlot(int index, bool active) {
  GameObject* model = Resources::Instantiate("carModel/Car" + std::to_string(index + 1));
  if (!model) {
    Debug::LogWarning("showroom: no model carModel/Car" + std::to_string(index + 1));
    return;
  }
  model->SetActive(active);
  allCars[index] = model;
}

void CamGarage::LoadRemainingModels() {
  for (int i = 0; i < kSlots; ++i)
    if (!allCars[i]) LoadSlot(i, false);
}

// Brings the whole display in line with currentCar, so it must run after that index changes. It
// also switches the view buttons back on, which SelectCustumView relies on when returning to the
// car view.
void CamGarage::updateCarInfo() {
  CancelInvoke();
  CarInfo* info = CurrentInfo();
  if (!info) return;
  if (Image* disc = guiColorPick.get())
    disc->gameObject().SetActive(info->canColor && StepView == kCarView);
  SetBar(progressAcc, info->Acc100);
  SetBar(progressSpeed, info->Speed100);
  SetBar(progressHand, info->Hand100);
  if (Text* t = txtStarU.get()) t->text = Utils::FormatSpaceNumber(info->Price);
  CustumViewDisableBT(true);
  // Any car can be looked at and painted, but only one the player owns
  // becomes the car to drive.
  if (Owned(*info)) {
    Config::CAR = currentCar + 1;
    PlayerPrefs::SetInt(PrefKeys::kCar, Config::CAR);
    PlayerPrefs::Save();
  }
  // The new model arrives without the player's choices, so the saved tire and the painting are put
  // on it each time.
  ChangeTire(Config::TIRE);
  SetMainTexture();
}

void CamGarage::Browse(int by) {
  PlayClick();
  // One swap at a time: StepSwap works out the departing car from currentCar and carStep, and a
  // second step would lose track of the first.
  if (carStep != 0) return;
  const int next = currentCar + by;
  // Browsing stops at either end.
  if (next < 0 || next >= static_cast<int>(allCars.size())) return;
  GameObject* model = allCars[next].get();
  if (!model) return;  // not loaded yet
  const int left = currentCar;
  currentCar = next;
  // The direction is kept as 2 for forward and 1 for back, and 0 means no swap is running.
  carStep = by > 0 ? 2 : 1;
  carCountScale = 0;
  model->SetActive(true);
  model->transform().setLocalScale(Vector3::zero());
  if (next < static_cast<int>(allPoints.size()))
    if (Image* dot = allPoints[next].get()) dot->sprite = pointOn;
  if (left < static_cast<int>(allPoints.size()))
    if (Image* dot = allPoints[left].get()) dot->sprite = pointOff;
  updateCarInfo();
}

void CamGarage::StepSwap() {
  if (carStep == 0) return;
  carCountScale += Time::deltaTime() * Speed;
  // currentCar is already the arriving car, so the departing one lies on the other side: going
  // from slot 3 to 4 has carStep 2 and gives 4 - 1 = 3.
  const int left = currentCar + (carStep == 2 ? -1 : 1);
  GameObject* shown = allCars[currentCar].get();
  GameObject* old =
      left >= 0 && left < static_cast<int>(allCars.size()) ? allCars[left].get() : nullptr;
  // The count runs from 0 to 1.5. The old car shrinks during 0 to 1 and the new one grows during
  // 0.5 to 1.5, so at 0.75 both stand at scale 0.25.
  if (carCountScale <= 1.5f) {
    if (shown)
      shown->transform().setLocalScale(Vector3::one() * Mathf::Clamp01(carCountScale - 0.5f));
    if (old) old->transform().setLocalScale(Vector3::one() * Mathf::Clamp01(1 - carCountScale));
    return;
  }
  // Setting 0 lets Browse accept the next press. The new car is set to full size because the last
  // step may have stopped just short of it.
  carStep = 0;
  if (shown) shown->transform().setLocalScale(Vector3::one());
  if (old) old->SetActive(false);
}

// At most one overlay shows; a step that matches none, such as -1, hides them all.
void CamGarage::ShowOverlay(int step) {
  Show(CanvasCAR, step == kCarView);
  Show(CanvasTIRE, step == kTireView);
  Show(CanvasSMOKE, step == kSmokeView);
  Show(CanvasBUY, step == kBuyView);
  Show(CanvasPAINT, step == kPaintView);
}

void CamGarage::SelectCustumView(int step) {
  // Choosing the current view again does nothing, so a repeated press cannot restart the camera
  // move.
  if (step == StepView || step < kCarView || step > kPaintView) return;
  PlayClick();
  Play(audioViewMove);
  // However the paint view is left (save, back, another view), the paint
  // engine stops with it.
  if (StepView == kPaintView) Show(paintEngine, false);
  StepView = step;
  ShowOverlay(-1);
  if (Image* disc = guiColorPick.get()) disc->gameObject().SetActive(false);
  // Phase 0 and the present pose start a new move. A move cut short therefore continues from where
  // the camera is, without a jump.
  countViewMove = 0;
  viewStartPos = transform().position();
  viewStartRot = transform().rotation();
  // The buttons stay off during the move. updateCarInfo switches them on for the car view and
  // PlaceCamera at the end of a move to a fixed spot; its paint branch leaves them off.
  CustumViewDisableBT(false);
  ActiveSmokeColor(false);
  // What was only being tried (a locked tire or colour) goes; the saved
  // choice comes back.
  ChangeSmokeColor(Config::COLORSMOKE);
  ChangeTire(Config::TIRE);
  switch (step) {
    case kCarView:
      distance = DistanceDefault;
      rotateView = lastrotateView;
      // normalCam must be right before the move starts, because the car view's easing in
      // PlaceCamera heads for it without working it out again.
      PlaceOrbit();
      ShowOverlay(kCarView);
      updateCarInfo();
      break;
    case kTireView:
      ShowOverlay(kTireView);
      break;
    case kSmokeView: {
      ShowOverlay(kSmokeView);
      ActiveSmokeColor(true);
      const CarInfo* info = CurrentInfo();
      // Wheels 2 and 3 carry the smoke, the same pair that StepSpin turns.
      for (int i = 0; i < 2 && info; ++i)
        if (ParticleEmitter* smoke = SmokeParticles[i].get())
          if (const Transform* wheel = info->wheels[2 + i].get())
            smoke->transform().setPosition(wheel->position() + Vector3(0, 0, -0.2f));
      break;
    }
    case kBuyView:
      ShowOverlay(kBuyView);
      break;
    case kPaintView:
      // The paint view uses the same orbit angles, so the car view's are put aside here and
      // restored on the way back.
      lastrotateView = rotateView;
      rotateView = {5, -140, 0};
      distance = 4.8f;
      ShowOverlay(kPaintView);
      if (PaintMenu* menu = myPainter.get()) menu->BeginPaint();
      break;
  }
  if (onViewShown) onViewShown(step);
}

// True makes the buttons usable and false blocks them, the reverse of what the name suggests.
// viewMoveCarBT is also the one that PlaceCamera enables alone in the buy view.
void CamGarage::CustumViewDisableBT(bool yes) {
  for (const Ref<Button>* b : {&viewMoveCarBT, &viewMoveTireBT, &viewMoveSmokeBT, &viewMovePaintBT})
    if (Button* button = b->get()) button->interactable = yes;
}

void CamGarage::ActiveSmokeColor(bool yes) {
  if (yes) {
    accRotateTire = 2;
    // The speed must start above 0, since StepSpin does nothing at 0 or below.
    speedRotateTire = 0.1f;
    if (AudioSource* squeal = audioSkidmark.get()) squeal->Play();
  } else {
    // Turning off only reverses the acceleration: the wheels run down in StepSpin, which stops the
    // squeal when they stand still.
    accRotateTire = -2;
  }
  for (const Ref<ParticleEmitter>& smoke : SmokeParticles)
    if (ParticleEmitter* p = smoke.get()) {
      if (yes)
        p->Play();
      else
        p->Stop();
    }
}

void CamGarage::StepSpin() {
  if (speedRotateTire <= 0) return;
  // An acceleration of 2 adds 20 per second, so the spin climbs from 0.1 to the cap of 30 in about
  // 1.5 seconds and takes as long to run down.
  speedRotateTire += accRotateTire * Time::deltaTime() * 10;
  if (speedRotateTire > kSpinCap) speedRotateTire = kSpinCap;
  if (speedRotateTire < 0) {
    speedRotateTire = 0;
    if (AudioSource* squeal = audioSkidmark.get()) squeal->Stop();
  }
  // The squeal is silent up to a speed of 12 (12 / 30 - 0.4 = 0) and reaches 0.6 at the cap.
  if (AudioSource* squeal = audioSkidmark.get())
    squeal->volume = Mathf::Clamp01(speedRotateTire / kSpinCap - 0.4f);
  if (const CarInfo* info = CurrentInfo())
    for (int i = 2; i < 4; ++i)
      if (Transform* wheel = info->wheels[i].get())
        wheel->setLocalRotation(wheel->localRotation() * Quaternion::Euler(speedRotateTire, 0, 0));
}

void CamGarage::ChangeSmokeColor(Color smokecolor) {
  const Color dark = Utils::DarkFromColor(smokecolor, 0.35f);
  for (const Ref<ParticleEmitter>& smoke : SmokeParticles)
    if (ParticleEmitter* p = smoke.get()) {
      p->startColor = Utils::RandomFrom2Color(smokecolor, dark);
      // Each puff then darkens on its own towards the dark form.
      p->startColorBlend = dark;
    }
}

// Shows a tire without touching Config::TIRE, so a tire being tried can be undone by calling this
// again with the saved one.
void CamGarage::ChangeTire(int tire) {
  const CarInfo* info = CurrentInfo();
  if (!info) return;
  const std::string name = "tire/Tire" + std::to_string(tire);
  for (const Ref<Transform>& mount : info->wheels) {
    Transform* wheel = mount.get();
    if (!wheel) continue;
    // The list is copied before the loop, as removing tires and mounting the new one change the
    // wheel's children. Everything under a mount is removed, so a mount must hold nothing but its
    // tire.
    const std::vector<Transform*> old = wheel->children();
    for (Transform* child : old) Object::Destroy(&child->gameObject());
    GameObject* model = Resources::Instantiate(name);
    if (!model) {
      Debug::LogWarning("showroom: no tire model " + name);
      return;
    }
    model->transform().SetParent(wheel, false);
    model->transform().setLocalPosition(Vector3::zero());
    // The right-hand tires are the left ones mirrored.
    if (wheel->localPosition().x > 0) model->transform().setLocalScale({-1, 1, 1});
  }
}

void CamGarage::SetMainTexture() {
  const CarInfo* info = CurrentInfo();
  if (!info) return;
  Renderer* body = info->BodyRenderer.get();
  // matIndex comes from the car's own data and must name one of the body's materials; otherwise
  // the car keeps its look.
  if (!body || info->matIndex < 0 || info->matIndex >= static_cast<int>(body->materials.size()))
    return;
  std::shared_ptr<Material> material = body->materials[static_cast<size_t>(info->matIndex)];
  if (!material) return;
  std::shared_ptr<Texture2D> stock = info->MainTexture ? info->MainTexture->mainTexture : nullptr;
  // The stock texture goes on first and a saved painting replaces it. A car without a painting
  // thus shows its stock look, even if the material held another texture before.
  material->mainTexture = stock;
  if (std::shared_ptr<Texture2D> painted = CarInfoInGame::LoadPainting(info->ID))
    material->mainTexture = painted;
  // The finish is stored per car, 0 if none was chosen, and copied to the shared key so that it
  // describes the car on show.
  Config::RENDERER = PlayerPrefs::GetInt(PrefKeys::kRendererPrefix + info->ID, 0);
  PlayerPrefs::SetInt(PrefKeys::kRenderer, Config::RENDERER);
  PlayerPrefs::Save();
  material->SetCubemap("_Cube", Resources::Load<Cubemap>("renderer/cuberenderer" +
                                                         std::to_string(Config::RENDERER)));
}

void CamGarage::RefreshCoinUI() {
  if (Text* t = CoinsUI.get()) t->text = Utils::FormatSpaceNumber(Config::COINS);
}

void CamGarage::CallBack() {
  Debug::Log("ShowVideo");
  AdService* ads = Ads();
  if (!ads) return;
  ads->RequestRewardedVideo(
      "FreeCoin",
      [this](bool watched) {
        if (watched) {
          coin();
        } else if (AdService* service = Ads()) {
          // The answer comes later, so the service is looked up afresh and not kept from the
          // request.
          service->ShowAlert(
              GarageText("看完整个视频才能获得奖励！", "Watch the full video to get rewarded!"));
        }
      },
      lifeToken());
}

void CamGarage::coin() {
  BrawnManager& store = BrawnManager::instance();
  // The store is credited first and Config::COINS read back from it, so the label and the saved
  // preference show the store's balance.
  store.AddCoins(kRewardCoins);
  Config::COINS = store.Coins();
  RefreshCoinUI();
  PlayerPrefs::SetInt(PrefKeys::kCoins, Config::COINS);
  PlayerPrefs::Save();
  // The toast spells out the amount, so its two texts and kRewardCoins must change together.
  if (Toast* toast = Config::myToast.get())
    toast->showToast(GarageText("你获得了500金币", "You have Get 500 Coins"));
}

void CamGarage::clickUpdateGame() {
  PlayClick();
  OpenStorePage();
}

// The first press also records the rating, plays a sound and returns to the car view; later
// presses only open the store page.
void CamGarage::OnClickRate() {
  if (PlayerPrefs::GetInt(PrefKeys::kAlreadyRate, 0) == 0) {
    PlayerPrefs::SetInt(PrefKeys::kAlreadyRate, 1);
    PlayerPrefs::Save();
    RefreshCoinUI();
    Play(audioIAP);
    SelectCustumView(kCarView);
  }
  OpenStorePage();
}

void CamGarage::OnEnable() {
  AudioSource* m = music.get();
  if (!m) return;
  // The place saved by clickBack is set even when the music is muted; muting only prevents the
  // start.
  m->setTime(Config::AudioTime);
  if (!m->isPlaying() && !Config::muteMusic) m->Play();
}

// Works in two stages: from another view it returns to the car view, and only from there does it
// leave the scene. The Escape key takes the same path.
void CamGarage::clickBack() {
  if (StepView != kCarView) {
    SelectCustumView(kCarView);
    return;
  }
  // The music's place goes with the player to the menu, which resumes it.
  if (AudioSource* m = music.get()) {
    if (m->isPlaying()) Config::AudioTime = m->time();
    m->Stop();
  }
  // The older menu is left for; until it exists the home screen takes its
  // place.
  SceneManager::LoadScene(SceneManager::Exists("Menu") ? "Menu" : "MainMenu");
}

// x is the pitch and y the yaw, in degrees. The pitch is held between minAngle.x and a limit that
// depends on the view, while the yaw may turn freely. lastSens remembers the direction of the last
// turn for the idle orbit.
void CamGarage::RotateView(float x, float y) {
  if (y != 0) lastSens = y > 0 ? 1 : -1;
  rotateView += Vector3(x, y, 0);
  const float maxPitch = StepView == kCarView ? minAngle.y : kPaintPitchMax;
  rotateView.x = Mathf::Clamp(rotateView.x, minAngle.x, maxPitch);
}

void CamGarage::SetDisc(float size) {
  Image* disc = guiColorPick.get();
  if (!disc) return;
  // Half the size plus the padding is measured in from the upper right corner: 89.6 for a disc of
  // 128 with padding 25.6, and 185.6 when enlarged to 320.
  const float inset = size / 2 + paddingColorPick;
  disc->GetComponent<RectTransform>()->Place({1, 1}, {-inset, -inset}, {size, size});
}

void CamGarage::HandleTouches() {
  // The key is read before the touch count, so it works with no finger on the screen.
  if (Input::GetKeyDown(KeyCode::Escape)) clickBack();
  if (Input::touchCount() == 0) return;
  const Touch touch = Input::GetTouch(0);
  const bool down = touch.phase == TouchPhase::Began;
  const bool up = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  Image* disc = guiColorPick.get();
  const bool discShown = disc && disc->gameObject().activeInHierarchy();
  if (down && discShown &&
      disc->GetComponent<RectTransform>()->ContainsScreenPoint(touch.position)) {
    colorPickActive = true;
    SetDisc(sizeColorPickBig);
    return;  // a touch on the disc never turns the camera
  }
  // Once a touch has begun on the disc it belongs to the disc until it ends, even if it slides
  // off.
  if (colorPickActive) {
    if (up) {
      colorPickActive = false;
      SetDisc(sizeColorPick);
    }
    return;
  }
  EventSystem* events = EventSystem::current();
  // A drag starts only if no interface object is selected, and it halts the idle orbit until the
  // finger lifts.
  if (down && (!events || !events->currentSelectedGameObject()) &&
      (StepView == kCarView || StepView == kPaintView)) {
    previousX = demiTourOldX = touch.position.x;
    previousY = demiTourOldY = touch.position.y;
    leftClick = true;
    isRetourAngleNormal = false;
  } else if (up) {
    leftClick = false;
    isRetourAngleNormal = true;
  }
  const PaintMenu* menu = myPainter.get();
  const TexturePainter* painter = menu ? menu->myTexturePainter.get() : nullptr;
  const bool painting = painter && painter->isPainting;
  // In the paint view a stroke on the car must not turn it, so the drag is ignored while the
  // painter is at work.
  if (leftClick && (StepView == kCarView || (StepView == kPaintView && !painting))) {
    // Vertical movement turns the pitch at half the rate of the yaw and with the opposite sign.
    // Each step uses the distance since the last frame, so the previous position is updated after
    // it.
    if (previousY != 0)
      RotateView((touch.position.y - previousY) * TOUCH_SCALE_FACTOR * -0.5f,
                 (touch.position.x - previousX) * TOUCH_SCALE_FACTOR);
    previousX = touch.position.x;
    previousY = touch.position.y;
  }
}

void CamGarage::Update() {
  if (loadPending_) {
    // A frame after the first: the other nine models, hidden.
    loadPending_ = false;
    LoadRemainingModels();
  }
  HandleTouches();
  StepSwap();
  StepSpin();
}

// Turns the unit direction by the current angles and scales it by distance. It must run again
// after rotateView or distance changes, or normalCam stays behind.
void CamGarage::PlaceOrbit() {
  currentRotation = Quaternion::Euler(rotateView);
  normalCam = Target + (currentRotation * backwardUp) * distance;
}

void CamGarage::LateUpdate() { PlaceCamera(); }

void CamGarage::PlaceCamera() {
  Transform& t = transform();
  const float dt = Time::deltaTime();
  auto advance = [&](float end) {
    countViewMove += dt * SpeedCamMove;
    // Jumping to pi marks the move as finished, and this same frame is eased with that final
    // phase.
    if (countViewMove >= end) countViewMove = Mathf::PI;
  };
  if (StepView == kCarView) {
    if (countViewMove < kMoveEnd) {
      distance = DistanceDefault;
      advance(kMoveEnd);
      const float ease = ViewEase(countViewMove);
      t.setPosition(SlerpVector(viewStartPos, normalCam, ease));
      t.setRotation(
          Quaternion::Slerp(viewStartRot, Quaternion::LookRotation(Target - normalCam), ease));
      return;
    }
    // With no finger holding it, the camera circles at 10 degrees per second, a full turn in 36
    // seconds.
    if (isRetourAngleNormal)
      rotateView.y += dt * kOrbitDegreesPerSecond * static_cast<float>(lastSens);
    PlaceOrbit();
    t.setPosition(normalCam);
    t.LookAt(Target);
    return;
  }
  if (StepView == kPaintView) {
    // Unlike the car view, the goal is worked out each frame during the move, so dragging already
    // counts before the camera arrives.
    PlaceOrbit();
    if (countViewMove < kMoveEnd) {
      advance(kMoveEnd);
      t.setPosition(SlerpVector(viewStartPos, normalCam, ViewEase(countViewMove)));
    } else {
      t.setPosition(normalCam);
    }
    t.LookAt(Target);
    return;
  }
  if (countViewMove >= Mathf::PI) return;  // the camera stays still
  const Ref<Transform>& spot = StepView == kTireView    ? CustumView_Tire
                               : StepView == kSmokeView ? CustumView_Smoke
                                                        : CustumView_Buy;
  const Ref<Transform>& look = StepView == kTireView    ? CustumView_TireLook
                               : StepView == kSmokeView ? CustumView_SmokeLook
                                                        : CustumView_BuyLook;
  // The fixed views run the whole phase, without the early finish of the other two, and stop
  // exactly at pi.
  countViewMove = std::min(countViewMove + dt * SpeedCamMove, Mathf::PI);
  const float ease = ViewEase(countViewMove);
  // If a spot or its look point is unset the camera stays put, but the phase still runs on, so the
  // buttons below come back.
  if (spot && look) {
    const Vector3 goal = spot->position();
    t.setPosition(SlerpVector(viewStartPos, goal, ease));
    t.setRotation(
        Quaternion::Slerp(viewStartRot, Quaternion::LookRotation(look->position() - goal), ease));
  }
  if (countViewMove >= Mathf::PI) {
    // From the buy view only the way back to the car view opens; the tire and smoke views allow a
    // change to any of the four.
    if (StepView == kBuyView) {
      if (Button* b = viewMoveCarBT.get()) b->interactable = true;
    } else {
      CustumViewDisableBT(true);
    }
  }
}

}  // namespace vantrel
