// How the world looks in a real window (under Xvfb with Mesa's software
// renderer in CTest): the driving frame shows the car's shadow from the sun
// (the ground beside the car, on the side away from the sun, is darker than
// open road, and only while shadows are on), and the edges of a building
// against the sky are smoothed by multisampling and by the edge filter that
// stands in for it (no hard two-colour steps), while with smoothing off the
// same edge steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_options.h"
#include "app/game_session.h"
#include "desktop/desktop_front_end.h"
#include "desktop/scene_renderer.h"
#include "hud/map_gui.h"
#include "missions/manage_mission.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "state/config.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  float r = 0, g = 0, b = 0;
  float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float distance(const Rgb& o) const {
    return std::max({std::fabs(r - o.r), std::fabs(g - o.g), std::fabs(b - o.b)});
  }
};

// A picture as the window drew it: rows from the bottom.
struct Picture {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  Rgb at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  // The mean brightness of the (2r+1)-square around a pixel.
  float LumaAround(Vector2 pixel, int r) const {
    float sum = 0;
    int n = 0;
    for (int y = static_cast<int>(pixel.y) - r; y <= static_cast<int>(pixel.y) + r; ++y)
      for (int x = static_cast<int>(pixel.x) - r; x <= static_cast<int>(pixel.x) + r; ++x)
        if (x >= 0 && y >= 0 && x < width && y < height) sum += at(x, y).luma(), ++n;
    return n ? sum / static_cast<float>(n) : 0;
  }
};

class DesktopLookTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640, kHeight = 360;

  static void SetUpTestSuite() {
    if (!DesktopFrontEnd::DisplayAvailable()) return;
    front_ = new DesktopFrontEnd;
    DesktopSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.vsync = false;
    settings.sound = false;
    std::string error;
    if (!front_->Open(settings, error)) {
      ADD_FAILURE() << "the window did not open: " << error;
      delete front_;
      front_ = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete front_;
    front_ = nullptr;
  }

  void SetUp() override {
    if (!DesktopFrontEnd::DisplayAvailable()) GTEST_SKIP() << "no display";
    ASSERT_NE(front_, nullptr);
    GameOptions options;
    options.dataDir = fs::path(VANTREL_TEST_WORK) /
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(options.dataDir);
    fs::create_directories(options.dataDir);
    options.language = "en";
    options.clock = DateTime::Parse("2026-06-01T09:00:00");
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    session_ = std::make_unique<GameSession>(options);
    front_->Attach(session_->engine(), options.dpi);
    session_->Begin();
  }
  void TearDown() override {
    if (!session_) return;
    front_->SetLook(true, Antialiasing::Auto);
    session_->End();
    front_->Detach();
    session_.reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) session_->Frame();
  }

  // The world alone, without the panels over it, drawn with the look asked.
  Picture World(bool shadows, Antialiasing antialiasing, const std::string& tag = "") {
    std::vector<GameObject*> hidden;
    for (Canvas* canvas : ActiveCanvases()) hidden.push_back(&canvas->gameObject());
    for (GameObject* go : hidden) go->SetActive(false);
    front_->SetLook(shadows, antialiasing);
    front_->RenderNow(session_->engine());
    Picture p;
    p.rgba = front_->ReadFrame(p.width, p.height);
    for (GameObject* go : hidden) go->SetActive(true);
    static const char* const kWays[] = {"steps", "smooth", "multisampled", "filtered"};
    Keep(p,
         std::string(shadows ? "shadows_" : "flat_") + kWays[static_cast<int>(antialiasing)] + tag);
    return p;
  }

  // VANTREL_KEEP_PICTURES=DIR keeps the pictures the checks looked at.
  void Keep(const Picture&, const std::string& name) {
    const char* keep = std::getenv("VANTREL_KEEP_PICTURES");
    if (!keep) return;
    std::string error;
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_TRUE(front_->SaveScreenshot(fs::path(keep) / (test + "_" + name + ".png"), error))
        << error;
  }

  static DesktopFrontEnd* front_;
  std::unique_ptr<GameSession> session_;
};

DesktopFrontEnd* DesktopLookTest::front_ = nullptr;

// The car stands crosswise to the sun on the open asphalt of its start, so
// that its shadow falls to one side, where the chase camera sees it. Beside
// the car on that side the road is darker than open road, a few metres
// further out and on the car's sunny side; each place is measured against
// itself in the same frame drawn without shadows, as the start's asphalt
// has lighter and darker parts.
TEST_F(DesktopLookTest, TheDrivingFrameShowsTheCarsShadowBesideIt) {
  ASSERT_TRUE(session_->engine().LoadSceneNow("GameScene"));
  Frames(60);
  ASSERT_TRUE(Config::myMissionManager);
  Config::myMissionManager->onClickAbortMission();  // free ride: the car waits
  GameObject* car = GameObject::FindWithTag("Player");
  ASSERT_NE(car, nullptr);
  const Vector3 sun = SunDirection();
  ASSERT_LT(sun.y, -0.1f);
  const Vector3 across = Vector3(sun.x, 0, sun.z).normalized();  // where shadows fall
  // Facing at right angles to the sun's way.
  const Quaternion facing = Quaternion::LookRotation({across.z, 0, -across.x});
  car->transform().setRotation(facing);
  if (auto* body = car->GetComponent<Rigidbody>()) {
    body->setRotation(facing);
    body->setVelocity(Vector3::zero());
    body->setAngularVelocity(Vector3::zero());
  }
  // The chase camera swings round behind the car.
  Frames(150);

  auto* renderer = car->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->mesh(), nullptr);
  const Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  // The body's half width (its own x) and the ground under it.
  const float halfWidth =
      renderer->mesh()->bounds.extents().x * std::fabs(car->transform().lossyScale().x);
  const Bounds box = renderer->bounds();
  const Vector3 ground(box.center.x, box.min().y, box.center.z);
  auto onScreen = [&](Vector3 world) {
    const Vector3 s = camera->WorldToScreenPoint(world);
    EXPECT_GT(s.z, 0) << "behind the camera";
    return Vector2(s.x, s.y);
  };
  struct Place {
    const char* what;
    Vector2 pixel;
    bool shaded;
  };
  const Place places[] = {
      {"beside the car, away from the sun", onScreen(ground + across * (halfWidth + 0.4f)), true},
      {"open road further out", onScreen(ground + across * (halfWidth + 5.0f)), false},
      {"beside the car, on its sunny side", onScreen(ground - across * (halfWidth + 0.6f)), false},
  };

  const Picture flat = World(false, Antialiasing::Auto);
  // The quality level's sizes, one the driver must cut down to what it
  // offers, and none at all, which draws no casters.
  Camera* main = Camera::main();
  for (int size : {2048, 1024, 1 << 20, 0}) {
    SCOPED_TRACE(size);
    main->shadowMapSize = size;
    const Picture shadowed = World(true, Antialiasing::Auto, "_" + std::to_string(size));
    if (size == 0) {
      EXPECT_EQ(front_->shadowDrawCalls(), 0);
      EXPECT_NEAR(shadowed.LumaAround(places[0].pixel, 2), flat.LumaAround(places[0].pixel, 2),
                  0.01f);
      continue;
    }
    EXPECT_GT(front_->shadowDrawCalls(), 0);
    for (const Place& place : places) {
      const float lit = flat.LumaAround(place.pixel, 2);
      const float seen = shadowed.LumaAround(place.pixel, 2);
      ASSERT_GT(lit, 0.03f) << place.what << ": too dark to tell";
      if (place.shaded) {
        EXPECT_LT(seen, lit * 0.75f) << place.what << ": no shadow";
      } else {
        EXPECT_GT(seen, lit * 0.92f) << place.what << ": shaded";
      }
    }
  }
}

// A dark building against a light sky, its roof a long slanted edge. Along
// that edge, in each column, the last sky pixel before the wall either
// blends the two (the edge is smoothed) or is pure sky (a hard step). With
// smoothing off nearly every column steps: the check would see a fault.
TEST_F(DesktopLookTest, BuildingEdgesAgainstTheSkyAreSmoothed) {
  Frames(1);
  GameObject* eye = GameObject::Create("LookCamera");
  eye->transform().setPosition({0, 0, 0});
  Camera* camera = eye->AddComponent<Camera>();
  camera->depth = 100;
  camera->fieldOfView = 40;
  GameObject* building = GameObject::Create("Building");
  building->transform().setPosition({0, -8, 40});
  building->transform().setRotation(Quaternion::Euler(0, 0, 7));
  building->AddComponent<MeshFilter>()->mesh = Meshes::Box({60, 20, 8});
  auto* renderer = building->AddComponent<MeshRenderer>();
  auto material = std::make_shared<Material>("wall");
  material->color = Color(0.22f, 0.2f, 0.2f, 1);
  renderer->setMaterial(material);

  struct Case {
    const char* name;
    Antialiasing antialiasing;
    float mostStepShare, leastStepShare;
  };
  const Case cases[] = {
      {"as the game chooses", Antialiasing::Auto, 0.5f, 0.0f},
      {"multisampled", Antialiasing::Multisample, 0.5f, 0.0f},
      {"edge filter", Antialiasing::EdgeFilter, 0.5f, 0.0f},
      {"no smoothing", Antialiasing::Off, 1.0f, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture p = World(false, c.antialiasing);
    switch (c.antialiasing) {
      case Antialiasing::Auto:
        EXPECT_TRUE(front_->multisampled() || front_->edgeFiltered());
        break;
      case Antialiasing::Multisample:
        // A context without multisampling has the filter stand in.
        if (!front_->multisampled()) std::cout << "no multisampling: the edge filter stands in\n";
        EXPECT_TRUE(front_->multisampled() || front_->edgeFiltered());
        break;
      case Antialiasing::EdgeFilter:
        EXPECT_TRUE(front_->edgeFiltered());
        break;
      case Antialiasing::Off:
        EXPECT_FALSE(front_->multisampled() || front_->edgeFiltered());
        break;
    }
    const Rgb wall = p.at(p.width / 2, p.height / 4);
    int columns = 0, steps = 0;
    for (int x = p.width / 6; x < p.width * 5 / 6; ++x) {
      // Down from the top to the first pixel of the wall's colour.
      int y = p.height - 1;
      while (y > 4 && p.at(x, y).distance(wall) > 0.05f) --y;
      if (y <= 4 || y >= p.height - 5) continue;
      const Rgb sky = p.at(x, y + 4);
      const Rgb last = p.at(x, y + 1);
      if (sky.distance(wall) < 0.3f) continue;  // not an edge against the sky
      ++columns;
      if (last.distance(sky) < 0.04f) ++steps;
    }
    ASSERT_GT(columns, p.width / 2) << "no edge against the sky in the picture";
    const float share = static_cast<float>(steps) / static_cast<float>(columns);
    EXPECT_LE(share, c.mostStepShare) << "hard steps in " << steps << " of " << columns;
    EXPECT_GE(share, c.leastStepShare) << "hard steps in " << steps << " of " << columns;
  }
}

// The minimap's picture is the city seen from high above through an
// orthographic camera: grass, streets and water must show in it, not the
// distance haze that a driving view puts on far things (with haze, the
// whole picture was one washed-out colour).
TEST_F(DesktopLookTest, TheMapPictureShowsTheCityNotHaze) {
  ASSERT_TRUE(session_->engine().LoadSceneNow("FreeFlight"));
  Frames(30);
  MapGui* map = FindObjectOfType<MapGui>();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->mapTarget && map->mapTarget->readback);
  const Texture2D& picture = *map->mapTarget->readback;
  int grass = 0, grey = 0, samples = 0;
  for (int y = 0; y < picture.height(); y += 4)
    for (int x = 0; x < picture.width(); x += 4) {
      const Color c = picture.GetPixel(x, y);
      ++samples;
      if (c.g > c.r + 0.08f && c.g > c.b + 0.08f) ++grass;
      if (std::fabs(c.r - c.g) < 0.05f && std::fabs(c.g - c.b) < 0.05f && c.r < 0.5f) ++grey;
    }
  ASSERT_GT(samples, 0);
  EXPECT_GT(grass, samples / 5) << "grass " << grass << " of " << samples;
  EXPECT_GT(grey, samples / 50) << "road " << grey << " of " << samples;
}

}  // namespace
}  // namespace vantrel
