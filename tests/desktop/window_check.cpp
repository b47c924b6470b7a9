// The game in a real window (under Xvfb with Mesa's software renderer in
// CTest): the home screen draws its panel, a mouse click on the play button
// travels through the window's events into the game scene, an arrow key
// reaches the game as a press and a release, and the driving frame shows
// the car; a mouse drag and a finger drag in the showroom's paint view
// paint the car body; the `vantrel` command saves screenshots both with
// --screenshot and from a script run in the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/game_options.h"
#include "app/game_session.h"
#include "car/car_physics.h"
#include "controls/player_move.h"
#include "desktop/desktop_front_end.h"
#include "desktop/png_reader.h"
#include "frontend/game_button.h"
#include "frontend/game_panel.h"
#include "frontend/ui_builder.h"
#include "frontend/ui_manager.h"
#include "garage/cam_garage.h"
#include "garage/paint_menu.h"
#include "garage/texture_painter.h"
#include "missions/manage_mission.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/vehicle/vehicle_controller.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/services/led_sign.h"
#include "platform/ui/gui.h"
#include "state/config.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

fs::path WorkDir(const std::string& name) {
  const fs::path dir = fs::path(VANTREL_TEST_WORK) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// How much of a picture is something other than one flat colour: the share
// of pixels that differ from the most common (coarsely quantised) colour.
double VariedShare(const std::vector<uint8_t>& rgba) {
  std::map<uint32_t, size_t> counts;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    ++counts[(rgba[i] >> 4) << 8 | (rgba[i + 1] >> 4) << 4 | (rgba[i + 2] >> 4)];
  size_t top = 0;
  for (const auto& [colour, n] : counts) top = std::max(top, n);
  return 1.0 - static_cast<double>(top) / static_cast<double>(rgba.size() / 4);
}

// The share of pixels that changed clearly between two pictures.
double ChangedShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  size_t changed = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int{a[i + k]} - int{b[i + k]}));
    if (d > 24) ++changed;
  }
  return static_cast<double>(changed) / static_cast<double>(a.size() / 4);
}

// The share of pixels that changed clearly between two frames (rows bottom
// up, `width` pixels each) inside the square of half-size `radius` around a
// pixel, origin bottom left.
double ChangedShareAround(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width,
                          Vector2 centre, int radius) {
  if (a.size() != b.size() || a.empty() || width <= 0) return 0;
  const int height = static_cast<int>(a.size() / 4 / static_cast<size_t>(width));
  size_t changed = 0, seen = 0;
  for (int y = static_cast<int>(centre.y) - radius; y <= static_cast<int>(centre.y) + radius; ++y) {
    for (int x = static_cast<int>(centre.x) - radius; x <= static_cast<int>(centre.x) + radius;
         ++x) {
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      const size_t i = (static_cast<size_t>(y) * width + x) * 4;
      int d = 0;
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int{a[i + k]} - int{b[i + k]}));
      ++seen;
      if (d > 24) ++changed;
    }
  }
  return seen ? static_cast<double>(changed) / static_cast<double>(seen) : 0;
}

class DesktopWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!DesktopFrontEnd::DisplayAvailable()) return;
    front_ = new DesktopFrontEnd;
    DesktopSettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.vsync = false;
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
    options.dataDir = WorkDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    options.language = "en";
    options.clock = DateTime::Parse("2026-06-01T09:00:00");
    options.screenWidth = 640;
    options.screenHeight = 360;
    session_ = std::make_unique<GameSession>(options);
    front_->Attach(session_->engine(), options.dpi);
    session_->Begin();
  }
  void TearDown() override {
    if (!session_) return;
    session_->End();
    front_->Detach();
    session_.reset();
  }

  Engine& engine() { return session_->engine(); }

  // Frames as the play loop runs them: the window's events first.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      front_->PumpEvents(true);
      front_->FlushInput(engine());
      session_->Frame();
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60)); }

  void PushMouse(Uint32 type, Vector2 pixel) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(front_->window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(pixel.x / front_->pixelScale());
    e.button.y = static_cast<int>((front_->height() - pixel.y) / front_->pixelScale());
    SDL_PushEvent(&e);
  }
  // The pointer moving with the left button held, as the window system
  // reports a drag.
  void PushMouseMotion(Vector2 pixel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(front_->window());
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = static_cast<int>(pixel.x / front_->pixelScale());
    e.motion.y = static_cast<int>((front_->height() - pixel.y) / front_->pixelScale());
    SDL_PushEvent(&e);
  }
  // A finger of a touch screen: SDL gives its place as 0..1 of the window,
  // y from the top.
  void PushFinger(Uint32 type, SDL_FingerID finger, Vector2 pixel) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = pixel.x / static_cast<float>(front_->width());
    e.tfinger.y = 1 - pixel.y / static_cast<float>(front_->height());
    e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
    e.tfinger.windowID = SDL_GetWindowID(front_->window());
    SDL_PushEvent(&e);
  }
  void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(front_->window());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }

  GameObject* PanelRoot(const std::string& type) {
    BasePanel* panel = UIManager::instance().LivePanel(type);
    return panel ? &panel->gameObject() : nullptr;
  }

  std::vector<uint8_t> Picture() {
    int w = 0, h = 0;
    return front_->ReadFrame(w, h);
  }

  // From the home screen into the game, by a click on the play button.
  void PlayFromHome() {
    Seconds(1.5f);
    ASSERT_EQ(engine().activeSceneName(), "MainMenu");
    GameObject* root = PanelRoot("MainPanel");
    ASSERT_NE(root, nullptr);
    GameObject* play = ui::FindDescendant(*root, "playBtn");
    ASSERT_NE(play, nullptr);
    const Vector2 centre = play->GetComponent<RectTransform>()->ScreenCenter();
    PushMouse(SDL_MOUSEBUTTONDOWN, centre);
    PushMouse(SDL_MOUSEBUTTONUP, centre);
    for (int i = 0; i < 240 && engine().activeSceneName() != "GameScene"; ++i) Frames(1);
    ASSERT_EQ(engine().activeSceneName(), "GameScene");
  }

  void ClickWidget(const std::string& panel, const std::string& name) {
    GameObject* root = PanelRoot(panel);
    ASSERT_NE(root, nullptr) << panel;
    GameObject* widget = ui::FindDescendant(*root, name);
    ASSERT_NE(widget, nullptr) << panel << "/" << name;
    const Vector2 centre = widget->GetComponent<RectTransform>()->ScreenCenter();
    PushMouse(SDL_MOUSEBUTTONDOWN, centre);
    PushMouse(SDL_MOUSEBUTTONUP, centre);
    Frames(2);
  }

  // From the home screen through the shop and the showroom into the paint
  // view, once the camera has moved there; the painter of the view.
  TexturePainter* OpenPaintView() {
    Seconds(1.5f);
    EXPECT_EQ(engine().activeSceneName(), "MainMenu");
    ClickWidget("MainPanel", "shopBtn");
    Seconds(3);
    ClickWidget("GaragePanel", "showroomBtn");
    for (int i = 0; i < 300 && engine().activeSceneName() != "Garage"; ++i) Frames(1);
    EXPECT_EQ(engine().activeSceneName(), "Garage");
    Seconds(1);
    CamGarage* garage = FindObjectOfType<CamGarage>();
    if (!garage) {
      ADD_FAILURE() << "no showroom camera";
      return nullptr;
    }
    garage->CustumPaintBT();
    Seconds(2);
    PaintMenu* menu = garage->myPainter.get();
    TexturePainter* painter = menu ? menu->myTexturePainter.get() : nullptr;
    if (!painter || !painter->sceneCamera) ADD_FAILURE() << "the paint view has no painter";
    return painter && painter->sceneCamera ? painter : nullptr;
  }

  // A row of `n` whole pixels `step` apart, left to right, where every
  // point is a press on the painted body and on no control of the overlay.
  // The search starts where the body's centre shows and widens around it
  // and the middle of the window.
  std::vector<Vector2> StrokeOnBody(const TexturePainter& painter, int n, int step) {
    auto paints = [&](Vector2 p) {
      Vector3 uv;
      const EventSystem* events = EventSystem::current();
      return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(front_->width()) &&
             p.y < static_cast<float>(front_->height()) && painter.HitTestUVPosition(p, uv) &&
             !(events && events->IsPointerOverInteractable(p));
    };
    std::vector<Vector2> centres;
    if (const MeshCollider* body = painter.bodyCollider.get()) {
      const Vector3 s = painter.sceneCamera->WorldToScreenPoint(body->transform().position());
      if (s.z > 0) centres.emplace_back(s.x, s.y);
    }
    centres.emplace_back(front_->width() / 2.0f, front_->height() / 2.0f);
    for (Vector2 centre : centres) {
      // Whole pixels: the mouse reports whole window points.
      centre = Vector2(std::floor(centre.x), std::floor(centre.y));
      for (int ring = 0; ring <= 12; ++ring) {
        for (int gy = -ring; gy <= ring; ++gy) {
          for (int gx = -ring; gx <= ring; ++gx) {
            if (std::max(std::abs(gx), std::abs(gy)) != ring) continue;
            const Vector2 start = centre + Vector2(gx * 12.0f, gy * 12.0f);
            std::vector<Vector2> row;
            for (int k = 0; k < n && paints(start + Vector2(static_cast<float>(k * step), 0)); ++k)
              row.push_back(start + Vector2(static_cast<float>(k * step), 0));
            if (static_cast<int>(row.size()) == n) return row;
          }
        }
      }
    }
    return {};
  }

  static DesktopFrontEnd* front_;
  std::unique_ptr<GameSession> session_;
};

DesktopFrontEnd* DesktopWindowTest::front_ = nullptr;

TEST_F(DesktopWindowTest, HomeScreenDrawsItsPanel) {
  Seconds(1.5f);
  ASSERT_EQ(engine().activeSceneName(), "MainMenu");
  EXPECT_EQ(Screen::width(), front_->width());
  EXPECT_EQ(Screen::height(), front_->height());
  const std::vector<uint8_t> home = Picture();
  ASSERT_EQ(home.size(), static_cast<size_t>(front_->width()) * front_->height() * 4);
  EXPECT_GT(VariedShare(home), 0.05) << "the home screen is one flat colour";

  // The panel is what makes the picture: without it much of it changes.
  GameObject* root = PanelRoot("MainPanel");
  ASSERT_NE(root, nullptr);
  root->SetActive(false);
  front_->RenderNow(engine());
  const std::vector<uint8_t> bare = Picture();
  root->SetActive(true);
  EXPECT_GT(ChangedShare(home, bare), 0.05);
}

TEST_F(DesktopWindowTest, ClickOnPlayReachesTheGameScene) {
  PlayFromHome();
  EXPECT_NE(PanelRoot("GamePanel"), nullptr);
}

TEST_F(DesktopWindowTest, ArrowKeyReachesTheGameAndTheDrivingFrameShowsTheCar) {
  PlayFromHome();
  Seconds(0.5f);
  // A key reaches the game as its press and its release, as the axis the
  // car's controls read.
  PushKey(SDL_SCANCODE_UP, true);
  Frames(1);
  EXPECT_FLOAT_EQ(engine().input().axis("Vertical"), 1);
  EXPECT_TRUE(engine().input().key(KeyCode::UpArrow));
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(engine().input().axis("Vertical"), 1);
  PushKey(SDL_SCANCODE_UP, false);
  Frames(1);
  EXPECT_FLOAT_EQ(engine().input().axis("Vertical"), 0);
  EXPECT_FALSE(engine().input().key(KeyCode::UpArrow));

  const std::vector<uint8_t> driving = Picture();
  EXPECT_GT(VariedShare(driving), 0.05);
  // The car in the world: with the panels out of the way, taking its body
  // out of the picture changes it.
  GameObject* car = GameObject::FindWithTag("Player");
  ASSERT_NE(car, nullptr);
  auto* body = car->GetComponent<MeshRenderer>();
  ASSERT_NE(body, nullptr);
  std::vector<GameObject*> hidden;
  for (Canvas* canvas : ActiveCanvases()) hidden.push_back(&canvas->gameObject());
  for (GameObject* go : hidden) go->SetActive(false);
  front_->RenderNow(engine());
  const std::vector<uint8_t> world = Picture();
  body->setEnabled(false);
  front_->RenderNow(engine());
  const std::vector<uint8_t> withoutCar = Picture();
  body->setEnabled(true);
  for (GameObject* go : hidden) go->SetActive(true);
  EXPECT_GT(VariedShare(world), 0.05);
  EXPECT_GT(ChangedShare(world, withoutCar), 0.003) << "the car is not in the picture";
}

// The paint view reads the first touch of the frame: a drag of the mouse
// (finger 0) and one of a touch screen's finger (finger 1) both arrive
// through the window's event queue and paint the body, one dab a frame, as
// one stroke each, and the window's picture shows the paint where the drag
// went.
TEST_F(DesktopWindowTest, MouseAndFingerDragsPaintTheCarInThePaintView) {
  TexturePainter* painter = OpenPaintView();
  ASSERT_NE(painter, nullptr);
  ASSERT_EQ(painter->mode, Painter_BrushMode::PAINT);
  constexpr int kDabs = 6;
  const std::vector<Vector2> stroke = StrokeOnBody(*painter, kDabs, 6);
  ASSERT_EQ(stroke.size(), static_cast<size_t>(kDabs)) << "no row of points on the car body";
  const Vector2 middle = (stroke.front() + stroke.back()) * 0.5f;
  const int radius = static_cast<int>(stroke.back().x - stroke.front().x) / 2 + 8;

  // Each drag in its own colour, so the second shows over the first.
  struct Drag {
    const char* device;
    Color colour;
    Uint32 down, move, up;
  };
  const Drag drags[] = {
      {"mouse", Color(1, 0, 0, 1), SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP},
      {"finger", Color(0, 1, 0, 1), SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP},
  };
  for (const Drag& drag : drags) {
    SCOPED_TRACE(drag.device);
    const bool mouse = drag.down == SDL_MOUSEBUTTONDOWN;
    auto push = [&](Uint32 type, Vector2 at) {
      if (!mouse) {
        PushFinger(type, 42, at);
      } else if (type == SDL_MOUSEMOTION) {
        PushMouseMotion(at);
      } else {
        PushMouse(type, at);
      }
    };
    painter->SetBrushColor(drag.colour);
    Frames(10);
    const std::vector<uint8_t> before = Picture();
    Frames(10);
    // Nothing else moves there (the camera has arrived): a change after the
    // drag is the paint.
    ASSERT_LT(ChangedShareAround(before, Picture(), front_->width(), middle, radius), 0.01);
    const size_t dabsBefore = painter->allBrushes.size();

    push(drag.down, stroke.front());
    Frames(1);
    EXPECT_TRUE(painter->isPainting);
    for (size_t k = 1; k < stroke.size(); ++k) {
      push(drag.move, stroke[k]);
      Frames(1);
    }
    push(drag.up, stroke.back());
    Frames(1);
    EXPECT_FALSE(painter->isPainting);
    Frames(5);

    ASSERT_EQ(painter->allBrushes.size(), dabsBefore + kDabs);
    // One stroke: the dabs count 1, 2, ... from its press, so an undo takes
    // all of it back at once; each lies where the pointer was in its frame,
    // in the drag's colour.
    for (int k = 0; k < kDabs; ++k) {
      const SaveBrushAndNb& record = painter->allBrushes[dabsBefore + k];
      EXPECT_EQ(record.nbBrushed, k + 1);
      const auto* dab = std::get_if<BrushDab>(&painter->canvas().pending().at(record.tBrush));
      ASSERT_NE(dab, nullptr);
      Vector3 at;
      ASSERT_TRUE(painter->HitTestUVPosition(stroke[k], at));
      EXPECT_NEAR(dab->uv.x, at.x + painter->canvasOrthoSize, 1e-3) << "dab " << k;
      EXPECT_NEAR(dab->uv.y, at.y + painter->canvasOrthoSize, 1e-3) << "dab " << k;
      EXPECT_EQ(dab->color.g, drag.colour.g);
    }
    EXPECT_EQ(painter->allBrushes.back().nbBrushed, kDabs);
    const std::vector<uint8_t> after = Picture();
    EXPECT_GT(ChangedShareAround(before, after, front_->width(), middle, radius), 0.05)
        << "the paint does not show where the drag went";
  }
}

// Draws one red square with the immediate-mode GUI, origin top left.
class RedSquareGui : public Component {
 public:
  std::shared_ptr<Texture2D> red = [] {
    auto t = std::make_shared<Texture2D>(4, 4, "red");
    t->Fill(Color(1, 0, 0, 1));
    return t;
  }();
  void OnGUI() override { GUI::DrawTexture(Rect(10, 20, 60, 40), red); }
};

TEST_F(DesktopWindowTest, BothUiToolkitsDrawWhereTheirCoordinatesSay) {
  Frames(1);
  std::vector<GameObject*> hidden;
  for (Canvas* canvas : ActiveCanvases()) hidden.push_back(&canvas->gameObject());
  for (GameObject* go : hidden) go->SetActive(false);

  // A retained-mode image filled halfway from the left, bottom-left origin.
  GameObject* root = CreateUIObject("ProbeCanvas", nullptr);
  root->AddComponent<Canvas>()->sortingOrder = 100;
  root->GetComponent<RectTransform>()->Stretch();
  GameObject* bar = CreateUIObject("bar", &root->transform());
  const float scale = root->GetComponent<Canvas>()->scaleFactor();
  bar->GetComponent<RectTransform>()->Place({0, 0}, {0, 0}, Vector2(200, 100) / scale, {0, 0});
  auto* image = bar->AddComponent<Image>();
  image->color = Color(0, 1, 0, 1);
  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Horizontal;
  image->fillAmount = 0.5f;
  GameObject::Create("Gui")->AddComponent<RedSquareGui>();
  Frames(2);

  int w = 0, h = 0;
  const std::vector<uint8_t> frame = front_->ReadFrame(w, h);
  auto at = [&](int x, int yFromTop) {
    const uint8_t* p = &frame[(static_cast<size_t>(h - 1 - yFromTop) * w + x) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
  };
  auto isRed = [](Color c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; };
  auto isGreen = [](Color c) { return c.g > 0.9f && c.r < 0.1f && c.b < 0.1f; };
  EXPECT_TRUE(isRed(at(40, 40)));          // inside the GUI square
  EXPECT_FALSE(isRed(at(40, 70)));         // below it
  EXPECT_TRUE(isGreen(at(50, h - 50)));    // the filled half of the bar
  EXPECT_FALSE(isGreen(at(150, h - 50)));  // its empty half
  EXPECT_FALSE(isGreen(at(50, h - 150)));  // above the bar
  for (GameObject* go : hidden) go->SetActive(true);
}

TEST_F(DesktopWindowTest, RenderTextureCamerasLeaveTheirPictureToReadBack) {
  // A camera looking straight up into a red sky draws into its texture.
  RenderSettings::skyTop = Color(1, 0, 0, 1);
  GameObject* eye = GameObject::Create("ReadBackCamera");
  eye->transform().setRotation(Quaternion::Euler(-90, 0, 0));
  Camera* camera = eye->AddComponent<Camera>();
  camera->targetTexture = std::make_shared<RenderTexture>(48, 32, "probe");
  camera->Render();  // the immediate path: read back at once
  const auto picture = camera->targetTexture->readback;
  RenderSettings::Reset();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), 48);
  EXPECT_EQ(picture->height(), 32);
  const Color centre = picture->GetPixel(24, 16);
  EXPECT_GT(centre.r, 0.8f);
  EXPECT_LT(centre.g, 0.3f);
  EXPECT_LT(centre.b, 0.3f);

  // Each frame's render replaces the picture.
  RenderSettings::skyTop = Color(0, 0, 1, 1);
  Frames(1);
  RenderSettings::Reset();
  EXPECT_GT(camera->targetTexture->readback->GetPixel(24, 16).b, 0.8f);
}

TEST_F(DesktopWindowTest, LedSignShowsItsTextOnItsBoard) {
  Frames(1);
  std::vector<GameObject*> hidden;
  for (Canvas* canvas : ActiveCanvases()) hidden.push_back(&canvas->gameObject());
  for (GameObject* go : hidden) go->SetActive(false);
  // A camera in front of the board, drawn over whatever the scene shows.
  GameObject* eye = GameObject::Create("SignCamera");
  eye->transform().setPosition({0, 3.6f, -7});
  Camera* camera = eye->AddComponent<Camera>();
  camera->depth = 100;
  GameObject* post = GameObject::Create("Sign");
  post->transform().setRotation(Quaternion::Euler(0, 180, 0));  // facing the camera
  LedSign* sign = post->AddComponent<LedSign>();
  sign->SetText("LAP|1/2");
  front_->RenderNow(engine());
  const std::vector<uint8_t> lit = Picture();
  if (const char* keep = std::getenv("VANTREL_KEEP_PICTURES")) {
    std::string error;
    EXPECT_TRUE(front_->SaveScreenshot(fs::path(keep) / "led_sign.png", error)) << error;
  }
  sign->SetText("");
  front_->RenderNow(engine());
  const std::vector<uint8_t> dark = Picture();
  for (GameObject* go : hidden) go->SetActive(true);
  EXPECT_GT(ChangedShare(lit, dark), 0.003) << "the sign's text does not show";
}

// ---------------------------------------------------------------- the command

int RunVantrel(const std::string& arguments) {
  const std::string command = std::string("\"") + VANTREL_BINARY + "\" " + arguments;
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesktopCommandTest, ScreenshotOptionSavesThePictureAndExits) {
  if (!DesktopFrontEnd::DisplayAvailable()) GTEST_SKIP() << "no display";
  const fs::path dir = WorkDir("screenshot-option");
  const fs::path shot = dir / "home.png";
  ASSERT_EQ(RunVantrel("--screenshot \"" + shot.string() + "\" --after 1.5 --data-dir \"" +
                       (dir / "data").string() + "\" --language en --screen 640x360"),
            0);
  const auto png = testing::ReadPngFile(shot.string());
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 360);
  EXPECT_GT(VariedShare(png.rgba), 0.05);
}

TEST(DesktopCommandTest, ScriptRunsInTheWindowWithItsOwnCommands) {
  if (!DesktopFrontEnd::DisplayAvailable()) GTEST_SKIP() << "no display";
  const fs::path dir = WorkDir("window-script");
  const fs::path shot = dir / "driving.png";
  {
    std::ofstream script(dir / "play.vds");
    script << "seconds 1.5\n"
              "expect scene MainMenu\n"
              "mouse click MainPanel/playBtn\n"
              "seconds 1.5\n"
              "expect scene GameScene\n"
              "keyboard Up down\n"
              "seconds 0.3\n"
              "screenshot \""
           << shot.string() << "\"\n";
  }
  ASSERT_EQ(RunVantrel("--script \"" + (dir / "play.vds").string() + "\" --data-dir \"" +
                       (dir / "data").string() + "\" --language en --screen 640x360 > \"" +
                       (dir / "out.txt").string() + "\""),
            0);
  const auto png = testing::ReadPngFile(shot.string());
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.width, 640);
  EXPECT_GT(VariedShare(png.rgba), 0.05);
}

// The home screen at 1920 x 1080, well over its 800 x 480 design: the PLAY
// button's rounded corner is drawn at that size, so along its arc every
// row's edge sits where a circle puts it, within a fraction of a pixel, with
// partly covered pixels on the way (a small picture stretched this far
// would show its pixels as steps, or as blurred blocks off the arc).
TEST(DesktopCommandTest, RoundedCornersAreSmoothAtFullHd) {
  if (!DesktopFrontEnd::DisplayAvailable()) GTEST_SKIP() << "no display";
  const fs::path dir = WorkDir("rounded-corners");
  const fs::path shot = dir / "home.png";
  {
    std::ofstream script(dir / "home.vds");
    script << "seconds 1.5\nscreenshot \"" << shot.string() << "\"\n";
  }
  ASSERT_EQ(RunVantrel("--script \"" + (dir / "home.vds").string() + "\" --data-dir \"" +
                       (dir / "data").string() + "\" --language en --screen 1920x1080 > \"" +
                       (dir / "out.txt").string() + "\""),
            0);
  const auto png = testing::ReadPngFile(shot.string());
  ASSERT_EQ(png.error, "");
  ASSERT_EQ(png.width, 1920);
  ASSERT_EQ(png.height, 1080);
  auto px = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * png.width + x) * 4;
    return Vector3(png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]);
  };
  // The PLAY button is the orange in the middle of the screen (the coin's
  // rim at the top is orange too): its box.
  int minX = png.width, minY = png.height, maxX = -1, maxY = -1;
  for (int y = png.height / 4; y < png.height * 3 / 4; ++y)
    for (int x = png.width / 4; x < png.width * 3 / 4; ++x) {
      const Vector3 c = px(x, y);
      if (c.x > 200 && c.y > 110 && c.y < 170 && c.z < 70) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
  ASSERT_GT(maxX - minX, 300) << "no PLAY button in the picture";
  const float height = static_cast<float>(maxY - minY + 1);
  const Vector3 fill = px((minX + maxX) / 2, (minY + maxY) / 2);
  // Each row of the top-left corner: how far the edge is from the box's
  // left side, from the share of each pixel the button covers.
  const int reach = static_cast<int>(height * 0.2f);
  std::vector<float> inset;
  int partial = 0;
  for (int y = minY; y < minY + reach; ++y) {
    const Vector3 back = px(minX - 3, y);  // the screen just left of the button
    const Vector3 span = fill - back;
    float uncovered = 0;
    for (int x = minX; x < minX + reach; ++x) {
      const float cover = std::clamp(
          Vector3::Dot(px(x, y) - back, span) / std::max(1.0f, span.sqrMagnitude()), 0.0f, 1.0f);
      uncovered += 1 - cover;
      if (cover > 0.15f && cover < 0.85f) ++partial;
    }
    inset.push_back(uncovered);
  }
  EXPECT_GE(partial, reach / 2) << "the corner's edge has no partly covered pixels";
  // The circle that fits the arc best, from the inset of rows across the
  // middle of the arc (where the edge runs between 30 and 60 degrees).
  float bestRadius = 0, bestError = Mathf::Infinity;
  for (float r = 4; r < reach; r += 0.05f) {
    float worst = 0;
    int rows = 0;
    for (int i = 0; i < static_cast<int>(inset.size()); ++i) {
      const float dy = r - (i + 0.5f);
      if (dy < r * 0.5f || dy > r * 0.87f) continue;
      worst = std::max(worst,
                       std::fabs(inset[static_cast<size_t>(i)] - (r - std::sqrt(r * r - dy * dy))));
      ++rows;
    }
    if (rows >= 4 && worst < bestError) bestError = worst, bestRadius = r;
  }
  ASSERT_GT(bestRadius, 0);
  EXPECT_GT(bestRadius, height * 0.08f) << "the corner is barely rounded";
  EXPECT_LT(bestError, 0.6f) << "the corner's edge strays from its arc: steps (radius "
                             << bestRadius << " px)";
}

// The window's drag commands in the showroom's paint view: a mouse drag and
// a finger drag each paint one stroke of a dab a frame on the car body.
TEST(DesktopCommandTest, ScriptDragsOfTheMouseAndAFingerPaintTheCar) {
  if (!DesktopFrontEnd::DisplayAvailable()) GTEST_SKIP() << "no display";
  const fs::path dir = WorkDir("window-script-paint");
  {
    std::ofstream script(dir / "paint.vds");
    script << "seconds 1.5\n"
              "mouse click MainPanel/shopBtn\n"
              "seconds 3\n"
              "mouse click GaragePanel/showroomBtn\n"
              "seconds 1\n"
              "expect scene Garage\n"
              "call CamGarage.CustumPaintBT\n"
              "seconds 1.5\n"
              "mouse down 425 100\n"
              "mouse move 427 101\n"
              "mouse move 429 102\n"
              "mouse up 429 102\n"
              "expect painter.allBrushes 3\n"
              "expect painter.lastNbBrushed 3\n"
              "finger down 9 280 200\n"
              "finger move 9 282 201\n"
              "finger up 9 282 201\n"
              "expect painter.allBrushes 5\n"
              "expect painter.lastNbBrushed 2\n"
              "expect painter.isPainting false\n";
  }
  const fs::path out = dir / "out.txt";
  EXPECT_EQ(RunVantrel("--script \"" + (dir / "paint.vds").string() + "\" --data-dir \"" +
                       (dir / "data").string() + "\" --language en --screen 640x360 > \"" +
                       out.string() + "\""),
            0);
  std::ifstream printed(out);
  const std::string text((std::istreambuf_iterator<char>(printed)),
                         std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("\"error\""), std::string::npos) << text;
}

// ---------------------------------------------------------------- two fingers

// Two fingers hold the forward and the right hold buttons at once, through
// SDL's touch events: the car both speeds up and steers. A finger lifted
// leaves its number to the next finger that goes down.
// On the desktop the touch buttons go while keys drive and come back with
// a press (of the mouse, anywhere).
TEST_F(DesktopWindowTest, HoldButtonsHideWhileKeysDriveAndShowOnAPress) {
  PlayFromHome();
  Seconds(0.5f);
  GamePanel* panel = GamePanel::Live();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->holdButtonsShown()) << "the click on Play was a press";
  GameObject* left = panel->leftBtn ? &panel->leftBtn->gameObject() : nullptr;
  ASSERT_NE(left, nullptr);
  EXPECT_FLOAT_EQ(GroupAlpha(*left), 1);

  PushKey(SDL_SCANCODE_W, true);
  Frames(2);
  PushKey(SDL_SCANCODE_W, false);
  Frames(2);
  EXPECT_FALSE(panel->holdButtonsShown());
  EXPECT_FLOAT_EQ(GroupAlpha(*left), 0) << "the left button still shows while a key drives";

  PushMouse(SDL_MOUSEBUTTONDOWN, {5, 5});
  Frames(1);
  PushMouse(SDL_MOUSEBUTTONUP, {5, 5});
  Frames(1);
  EXPECT_TRUE(panel->holdButtonsShown());
  EXPECT_FLOAT_EQ(GroupAlpha(*left), 1);
}

TEST_F(DesktopWindowTest, TwoFingersHoldForwardAndRightAtOnce) {
  PlayFromHome();
  Seconds(0.5f);
  ASSERT_TRUE(Config::myMissionManager);
  Config::myMissionManager->onClickAbortMission();  // free ride: the car waits
  Frames(2);
  ASSERT_EQ(Config::Step, Config::stepInGameButNotReady);
  GameObject* panel = PanelRoot("GamePanel");
  ASSERT_NE(panel, nullptr);
  auto centreOf = [&](const char* name) {
    GameObject* button = ui::FindDescendant(*panel, name);
    EXPECT_NE(button, nullptr) << name;
    return button ? button->GetComponent<RectTransform>()->ScreenCenter() : Vector2();
  };
  const Vector2 forward = centreOf("frontBtn"), right = centreOf("rightBtn");
  // SDL gives finger positions as 0..1 of the window, y from the top.
  auto pushFinger = [&](Uint32 type, SDL_FingerID finger, Vector2 pixel) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = pixel.x / static_cast<float>(front_->width());
    e.tfinger.y = 1 - pixel.y / static_cast<float>(front_->height());
    e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
    SDL_PushEvent(&e);
  };
  auto fingerIds = [&] {
    std::vector<int> ids;
    for (const Touch& t : engine().input().touches()) ids.push_back(t.fingerId);
    return ids;
  };

  // The first press only starts the run.
  pushFinger(SDL_FINGERDOWN, 501, forward);
  Frames(1);
  pushFinger(SDL_FINGERUP, 501, forward);
  Frames(2);
  ASSERT_EQ(Config::Step, Config::stepInGame);

  CarPhysics* car = Config::MyPlayer->carPhysics.get();
  ASSERT_NE(car, nullptr);
  auto* controller = car->gameObject().GetComponent<VehicleController>();
  ASSERT_NE(controller, nullptr);
  const float yaw0 = car->transform().eulerAngles().y;
  pushFinger(SDL_FINGERDOWN, 601, forward);
  pushFinger(SDL_FINGERDOWN, 602, right);
  Frames(1);
  EXPECT_EQ(fingerIds(), (std::vector<int>{1, 2}));
  Seconds(2);
  EXPECT_GT(car->Speed, 5) << "the forward finger gives throttle";
  EXPECT_GT(controller->steerInput(), 0.5f) << "the right finger steers";
  EXPECT_GT(std::fabs(Mathf::DeltaAngle(yaw0, car->transform().eulerAngles().y)), 5)
      << "the car turns";

  // The forward finger lifts; a new finger takes its number, and the
  // right finger still steers.
  pushFinger(SDL_FINGERUP, 601, forward);
  Frames(2);
  EXPECT_EQ(fingerIds(), (std::vector<int>{2}));
  pushFinger(SDL_FINGERDOWN, 603, forward);
  Frames(1);
  std::vector<int> ids = fingerIds();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{1, 2}));
  EXPECT_GT(controller->steerInput(), 0.5f);
  pushFinger(SDL_FINGERUP, 602, right);
  pushFinger(SDL_FINGERUP, 603, forward);
  Frames(2);
  EXPECT_TRUE(fingerIds().empty());
  EXPECT_EQ(controller->steerInput(), 0);
}

}  // namespace
}  // namespace vantrel
