// The trip computer and the player car's surroundings on the driving
// screen: the ToolBoard and ToolSpeed readouts with their pictures and skin
// styles, and on the car its ground shadow, wheel spray, light bar, siren
// and flip recovery. The car is made by the start-up before this runs, so
// its effects are added to the live car; the trip computer's links reach up
// to the mission manager from here.
#include <algorithm>
#include <memory>
#include <string>

#include "car/car_physics.h"
#include "car/flip_helper.h"
#include "car/gyrophare.h"
#include "car/light_bar_lens.h"
#include "car/ombre.h"
#include "car/siren.h"
#include "car/tire_marks.h"
#include "car/tool_board.h"
#include "car/tool_speed.h"
#include "content/content.h"
#include "controls/gyro_manage.h"
#include "controls/manage_gui.h"
#include "missions/manage_mission.h"
#include "platform/audio/audio.h"
#include "platform/core/resources.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "platform/render/skid_marks.h"
#include "platform/render/surface_textures.h"
#include "platform/ui/gui.h"
#include "state/config.h"

namespace vantrel {

namespace {
// The city's ground and roads lie on the default layer, besides the
// scenery layers the shadow looks for.
constexpr int kShadowMask = 0xE200 | 1;

std::shared_ptr<Texture2D> Solid(const std::string& name, Color color) {
  auto texture = std::make_shared<Texture2D>(4, 4, name);
  texture->Fill(color);
  return texture;
}

// The fuel gauge's frame: a pump mark on the left (up to pixel 58 of 256)
// and an outline around the fillable part, clear inside.
std::shared_ptr<Texture2D> GaugeFrame() {
  constexpr int w = 256, h = 50, fillStart = 58, fillEnd = 245, line = 3;
  auto texture = std::make_shared<Texture2D>(w, h, "JaugeFuel");
  texture->Fill(Color(0, 0, 0, 0));
  const Color frame(1, 1, 1, 0.9f), pump(0.95f, 0.6f, 0.1f, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inPump = x >= 8 && x < fillStart - 8 && y >= 8 && y < h - 8;
      const bool edge = x >= fillStart - line && x < fillEnd + line &&
                        (x < fillStart || x >= fillEnd || y < line || y >= h - line);
      if (inPump) texture->SetPixel(x, y, pump);
      if (edge) texture->SetPixel(x, y, frame);
    }
  return texture;
}

GUIStyle LabelStyle(const std::string& name, TextAnchor alignment) {
  GUIStyle style(name);
  style.fontStyle = FontStyle::Bold;
  style.alignment = alignment;
  style.normal.textColor = Color::white();
  return style;
}

// The skin of the older screens, made once for the run; the styles the
// trip computer needs are added to it where it has none of that name.
void EnsureSkinStyles(const std::shared_ptr<Texture2D>& missionFace) {
  if (!Config::guiskin) Config::guiskin = GUISkin::MakeDefault();
  GUISkin& skin = *Config::guiskin;
  if (!skin.FindStyle("GameLabelSpeed"))
    skin.AddStyle(LabelStyle("GameLabelSpeed", TextAnchor::MiddleLeft));
  if (!skin.FindStyle("GameLabelDist"))
    skin.AddStyle(LabelStyle("GameLabelDist", TextAnchor::MiddleLeft));
  if (!skin.FindStyle("MissionsBT")) {
    GUIStyle button = LabelStyle("MissionsBT", TextAnchor::MiddleCenter);
    button.normal.background = missionFace;
    button.active.textColor = Color(1, 0.85f, 0.3f, 1);
    button.wordWrap = true;
    skin.AddStyle(button);
  }
}

void AddTripComputer() {
  GameObject* go = GameObject::Create("ToolBoard");
  auto* board = go->AddComponent<ToolBoard>();
  board->SpeedTxt = Solid("SpeedTxt", Color(0.05f, 0.08f, 0.15f, 0.7f));
  board->JaugeFuel = GaugeFrame();
  board->JaugeFill = Solid("JaugeFill", Color(0.2f, 0.85f, 0.3f, 0.9f));
  board->missionNormal = Solid("missionNormal", Color(0.1f, 0.25f, 0.6f, 0.85f));
  board->missionActive = Solid("missionActive", Color(0.95f, 0.65f, 0.1f, 0.95f));
  EnsureSkinStyles(board->missionNormal);
  // The list opens through the mission manager, which checks the step too.
  board->showMissions = [] {
    if (ManageMission* manager = Config::myMissionManager.get()) manager->onClickMissionsShow();
  };
  auto* speed = go->AddComponent<ToolSpeed>();
  // Laid out around the touch overlay's pause button and margin (built
  // before this layer); without it they keep their own default layout.
  if (ManageGUI* found = FindObjectOfType<ManageGUI>()) {
    const Ref<ManageGUI> overlay = found;
    board->pauseRect = [overlay] {
      const ManageGUI* o = overlay.get();
      return o ? o->rectPause : Rect();
    };
    speed->pad32 = [overlay] {
      const ManageGUI* o = overlay.get();
      return o ? o->pad_32 : 32.0f;
    };
  }
}

constexpr float kShadowLift = 0.07f;

// The shadow plane and the spray rig live in the world, not on the car:
// the shadow lies on the ground and the spray is left behind by the car.
void AddShadowAndSpray(GameObject& car) {
  GameObject* plane = GameObject::Create("OmbrePlane");
  // A soft blob a little larger than the car: dark under it, fading out
  // past its outline, as the light of a sky would leave it.
  // Its mesh stands a little above the plane's origin, which lies on the
  // ground: the drawn roads lie a few centimetres above it too.
  auto blob = Meshes::Plane(2.6f, 5.4f, 1, Color(0, 0, 0, 1));
  for (Vector3& v : blob->vertices) v.y += kShadowLift;
  blob->RecalculateBounds();
  plane->AddComponent<MeshFilter>()->mesh = blob;
  auto shadow = std::make_shared<Material>("Ombre", Material::Shader::Transparent);
  shadow->color = Color(0, 0, 0, 0.9f);
  shadow->mainTexture = SurfaceTextures::SoftShadow();
  plane->AddComponent<MeshRenderer>()->materials = {shadow};

  GameObject* rig = GameObject::Create("SlipWater");
  auto* sound = rig->AddComponent<AudioSource>();
  sound->clip = Resources::Load<AudioClip>("Sounds/Water");
  sound->loop = true;
  for (const auto& [name, x] : {std::pair{"waterSlipL", -0.8f}, std::pair{"waterSlipR", 0.8f}}) {
    GameObject* side = GameObject::Create(name, &rig->transform());
    side->transform().setLocalPosition({x, 0, -1.4f});
    // Thrown up and back from the wheel.
    side->transform().setLocalEulerAngles({-60, 180, 0});
    auto* spray = side->AddComponent<ParticleEmitter>();
    spray->emitting = false;
    spray->rateOverTime = 60;
    spray->startLifetime = 0.6f;
    spray->startSpeed = 0;
    spray->startSize = 0.25f;
    spray->endSize = 0.8f;
    spray->startColor = Color(0.85f, 0.92f, 1, 0.8f);
    spray->endColor = Color(1, 1, 1, 0);
    spray->gravityModifier = 1;
    spray->angle = 20;
  }

  auto* ombre = car.AddComponent<Ombre>();
  ombre->material = shadow;
  ombre->ombrePlane = plane;
  ombre->waterSlip = rig;
  ombre->audioWater = sound;
  ombre->layerMask = kShadowMask;
}

// The skid marks live in the world too: the car only lays them.
void AddSkidMarks(GameObject& car) {
  GameObject* go = GameObject::Create("SkidMarks");
  auto* marks = go->AddComponent<SkidMarks>();
  go->AddComponent<MeshFilter>()->mesh = marks->mesh();
  auto rubber = std::make_shared<Material>("SkidMarks", Material::Shader::Transparent);
  rubber->color = Color(0.05f, 0.05f, 0.055f, 0.8f);
  rubber->mainTexture = SurfaceTextures::SkidMark();
  auto* renderer = go->AddComponent<MeshRenderer>();
  renderer->materials = {rubber};
  renderer->castShadows = false;
  car.AddComponent<TireMarks>()->marks = marks;
}

// One light's face: a flat box on top of the bar.
std::shared_ptr<Mesh> LensMesh() {
  static const std::shared_ptr<Mesh> mesh = [] {
    auto m = Meshes::Box({0.34f, 0.06f, 0.22f});
    m->name = "LightBarLens";
    return m;
  }();
  return mesh;
}

// The light bar on the roof: red on the left, white in the middle, blue
// on the right, and the siren, both worked by the car's GyroManage.
void AddLightsAndSiren(GameObject& car) {
  GameObject* bar = GameObject::Create("Gyrophare", &car.transform());
  bar->transform().setLocalPosition({0, 0.82f, 0.1f});
  auto* lights = bar->AddComponent<Gyrophare>();
  auto flare = [&](const char* name, float x, Color color) {
    GameObject* go = GameObject::Create(name, &bar->transform());
    go->transform().setLocalPosition({x, 0, 0});
    auto* f = go->AddComponent<LensFlare>();
    f->color = color;
    // The light's face on top of the bar, lit as the flare pulses.
    GameObject* face = GameObject::Create(std::string(name) + "Lens", &go->transform());
    face->transform().setLocalPosition({0, 0.19f, -0.2f});
    face->AddComponent<MeshFilter>()->mesh = LensMesh();
    auto* renderer = face->AddComponent<MeshRenderer>();
    renderer->setMaterial(std::make_shared<Material>("LightBarLens", Material::Shader::Unlit));
    renderer->castShadows = false;
    auto* lens = face->AddComponent<LightBarLens>();
    lens->flare = f;
    lens->color = color;
    lens->maxBright = lights->MaxBright;
    return f;
  };
  lights->red = flare("red", -0.45f, Color(1, 0.1f, 0.1f, 1));
  lights->white = flare("white", 0, Color(1, 1, 1, 1));
  lights->blue = flare("blue", 0.45f, Color(0.15f, 0.3f, 1, 1));

  GameObject* sirenObject = GameObject::Create("Siren", &car.transform());
  auto* source = sirenObject->AddComponent<AudioSource>();
  source->loop = true;
  auto* siren = sirenObject->AddComponent<Siren>();
  if (auto clip = Resources::Load<AudioClip>("Sounds/Siren")) siren->a.push_back(clip);

  GyroManage* manage = car.GetComponent<GyroManage>();
  if (!manage) manage = car.AddComponent<GyroManage>();
  manage->gyro1 = lights;
  // The overlay's lights button shows whether the lights are on.
  if (ManageGUI* found = FindObjectOfType<ManageGUI>())
    manage->refreshBreakTexture = [overlay = Ref<ManageGUI>(found)](bool onoff) {
      if (ManageGUI* o = overlay.get()) o->RefreshBreakTexture(onoff);
    };
  manage->audioSiren = siren;
}
// Fits the effects to the player's car when it wakes: the scene's objects
// wake in creation order once the scene is built, so the start-up, made
// before it, has made the car by then.
class CarSurroundingsFitter : public Component {
 public:
  void Awake() override {
    GameObject* car = GameObject::Find("Player");
    if (!car || !car->GetComponent<CarPhysics>() || car->GetComponent<Ombre>()) return;
    AddShadowAndSpray(*car);
    AddLightsAndSiren(*car);
    AddSkidMarks(*car);
    car->AddComponent<FlipHelper>();
  }
};
}  // namespace

void BuildTripComputerLayer() { AddTripComputer(); }

void BuildCarSurroundingsLayer() {
  GameObject::Create("CarSurroundings")->AddComponent<CarSurroundingsFitter>();
}

void BuildTripcarLayer() {
  BuildTripComputerLayer();
  BuildCarSurroundingsLayer();
}

}  // namespace vantrel
