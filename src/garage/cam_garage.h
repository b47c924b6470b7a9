// CamGarage: the showroom. Attached to its camera, it owns the scene: the
// ten car models with an animated swap, the orbit camera turned by drags,
// the five views (car, tire, smoke, coin, paint) with their camera moves,
// tire mounting, the tire smoke and wheel spin, the body texture from disk,
// the coin balance and the coin and store-page buttons.
//
// The showroom browses and customises any car, but only a car the player
// owns in the front end's garage becomes the player's car (Config::CAR and
// "car"). Every coin change goes through BrawnManager, so the showroom, the
// front end and the next start-up see one balance.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/ui/ui.h"

namespace vantrel {

class AudioSource;
class CarInfo;
class PaintMenu;
class ParticleEmitter;
struct Sprite;

class CamGarage : public Component {
 public:
  static constexpr int kSlots = 10;
  static constexpr int kRewardCoins = 500;

  // Views (StepView).
  static constexpr int kCarView = 0;
  static constexpr int kTireView = 1;
  static constexpr int kSmokeView = 2;
  static constexpr int kBuyView = 3;
  static constexpr int kPaintView = 4;

  std::vector<Ref<GameObject>> allCars;  // index = car number - 1
  int currentCar = 0;
  float Speed = 10;
  Ref<Image> guiColorPick;
  Ref<Slider> progressAcc;
  Ref<Slider> progressSpeed;
  Ref<Slider> progressHand;
  Ref<Text> txtStarU;
  Ref<Text> CoinsUI;
  std::vector<Ref<Image>> allPoints;
  std::shared_ptr<Sprite> pointOn;
  std::shared_ptr<Sprite> pointOff;
  int carStep = 0;  // 0 idle, 1 swapping to the previous car, 2 to the next
  float carCountScale = 0;
  float DistanceDefault = 5.6f;
  int AngleDefault = 15;
  Vector2 minAngle{-10, 15};
  Vector3 Target{0, 0.5f, 0};
  Vector3 rotateView{0, 45, 0};
  Vector3 lastrotateView;
  float previousX = 0, previousY = 0;
  float demiTourOldY = 0, demiTourOldX = 0;
  bool leftClick = false;
  float TOUCH_SCALE_FACTOR = 0.1f;
  float distance = 5.6f;
  Ref<Transform> thisTransform;
  Vector3 normalCam;
  Quaternion currentRotation = Quaternion::identity();
  Vector3 backwardUp;
  bool isRetourAngleNormal = true;
  int lastSens = 1;
  float sizeColorPick = 0, sizeColorPickBig = 0, sizeColorPickBigDIV2 = 0, paddingColorPick = 0;
  Ref<AudioSource> audioClic;
  Ref<Transform> CustumView_Tire, CustumView_TireLook;
  Ref<Transform> CustumView_Smoke, CustumView_SmokeLook;
  Ref<Transform> CustumView_Buy, CustumView_BuyLook;
  Ref<GameObject> CanvasCAR, CanvasTIRE, CanvasSMOKE, CanvasBUY, CanvasPAINT;
  int StepView = kCarView;
  Ref<AudioSource> audioViewMove;
  Ref<AudioSource> audioSkidmark;
  Ref<Button> viewMoveCarBT, viewMoveTireBT, viewMoveSmokeBT, viewMoveBuyBT, viewMovePaintBT;
  std::array<Ref<ParticleEmitter>, 2> SmokeParticles;
  Ref<GameObject> FPS;
  Ref<AudioSource> audioIAP;
  // The menu's music, which goes on here from where the older menu left it
  // (Config::AudioTime) and is handed back the same way.
  Ref<AudioSource> music;
  // The paint engine's object, hidden until the paint view asks for it.
  Ref<GameObject> paintEngine;
  // The paint view's menu, opened on entering that view.
  Ref<PaintMenu> myPainter;
  // Called whenever a picker overlay (1 tire, 2 smoke) is shown.
  std::function<void(int)> onViewShown;
  float countViewMove = Mathf::PI;
  Vector3 viewStartPos;
  Quaternion viewStartRot = Quaternion::identity();
  float accRotateTire = 0, speedRotateTire = 0;
  bool colorPickActive = false;
  float SpeedCamMove = 4;

  void PreviousCar() { Browse(-1); }
  void NextCar() { Browse(+1); }
  void CustumCarBT() { SelectCustumView(kCarView); }
  void CustumTireBT() { SelectCustumView(kTireView); }
  void CustumSmokeBT() { SelectCustumView(kSmokeView); }
  void CustumBuyBT() { SelectCustumView(kBuyView); }
  void CustumPaintBT() { SelectCustumView(kPaintView); }
  void SelectCustumView(int step);
  void clickBack();
  void clickUpdateGame();
  void OnClickRate();
  void CallBack();
  void coin();
  void RefreshCoinUI();
  void ChangeTire(int tire);
  void ChangeSmokeColor(Color smokecolor);
  void ActiveSmokeColor(bool yes);
  void CustumViewDisableBT(bool yes);
  void SetMainTexture();
  void updateCarInfo();
  void RotateView(float x, float y);
  void PlayClick();

  // The descriptor of the car on the turntable, or null.
  CarInfo* CurrentInfo() const;
  // The slot the showroom opens on for a Config::CAR value: that car's,
  // or the first car's when the value names no car.
  static int OpeningSlot(int configCar);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Browse(int by);
  void LoadSlot(int index, bool active);
  void LoadRemainingModels();
  void StepSwap();
  void StepSpin();
  void HandleTouches();
  void PlaceOrbit();
  void PlaceCamera();
  void SetDisc(float size);
  void ShowOverlay(int step);
  static void Play(const Ref<AudioSource>& source);

  bool loadPending_ = false;
};

}  // namespace vantrel
