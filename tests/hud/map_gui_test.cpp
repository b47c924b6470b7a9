// The minimap: its sizes and windows by screen, the projection shared with
// the whole map, the open and close animation, what each step draws, and
// the hold link that the overlay's map button calls.
#include "hud/map_gui.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/hud_layer.h"
#include "platform/core/application.h"
#include "platform/ui/gui.h"
#include "state/config.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

TEST(MapGuiSizes, FollowTheMapButtonAndTheScreen) {
  struct Case {
    float mini, screenHeight;
    float whole;
  } cases[] = {
      {138.6f, 480, 457.38f},  // phone layout at ratio 1: 3.3 minimap sides
      {221.76f, 720, 720},     // ratio 1.6 on 1280 x 720: capped at the screen's height
      {100, 1080, 330},
      {200, 300, 300},  // a screen shorter than 3.3 minimap sides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mini);
    const MapGui::Sizes s = MapGui::ComputeSizes(c.mini, c.screenHeight);
    EXPECT_FLOAT_EQ(s.wMiniMap, c.mini);
    EXPECT_NEAR(s.wWholeMap, c.whole, 1e-3);
    EXPECT_FLOAT_EQ(s.wMiniPlayer, 0.1f * c.mini);
    EXPECT_FLOAT_EQ(s.wWholePlayer, 0.05f * s.wWholeMap);
    EXPECT_FLOAT_EQ(s.wWholeLevel, 0.05f * s.wWholeMap);
    EXPECT_FLOAT_EQ(s.wStar, 0.6f * s.wWholeLevel);
    EXPECT_FLOAT_EQ(s.ratioMap2D3D, s.wWholeMap / 3400);
  }
}

TEST(MapGuiSizes, MinimapWindowIsCentredOnTheCar) {
  const MapGui::Sizes s = MapGui::ComputeSizes(221.76f, 720);
  struct Case {
    Vector3 car;
    Rect window;
  } cases[] = {
      {{0, 0, 0}, {0.35f, 0.35f, 0.3f, 0.3f}},
      {{1700, 0, 0}, {0.85f, 0.35f, 0.3f, 0.3f}},  // reaches 0.15 beyond the right edge
      {{0, 40, -1700}, {0.35f, -0.15f, 0.3f, 0.3f}},
      {{-340, 0, 680}, {0.25f, 0.55f, 0.3f, 0.3f}},
  };
  for (const Case& c : cases) {
    const Rect w = MapGui::MiniWindow(c.car, s, 0.3f);
    EXPECT_NEAR(w.x, c.window.x, 1e-5);
    EXPECT_NEAR(w.y, c.window.y, 1e-5);
    EXPECT_FLOAT_EQ(w.width, 0.3f);
    EXPECT_FLOAT_EQ(w.height, 0.3f);
  }
}

class MapGuiTest : public EngineFixture {
 protected:
  void SetUp() override {
    engine.service<GuiSystem>();
    Screen::SetResolution(1280, 720, 160);
    Config::WidthRatio = 1.6f;
    Config::HeightRatio = 1.5f;
    EnsureHudStyles();
    car = GameObject::Create("Player");
    GameObject* missions = GameObject::Create("Missions");
    for (int id = 1; id <= 3; ++id) {
      GameObject* spot = GameObject::Create("Spot", &missions->transform());
      spot->transform().setPosition({-500.0f + 500 * (id - 1), 0, 300.0f * (id - 1)});
      spot->AddComponent<StartMission>()->ID = id;
    }
    map = GameObject::Create("MapButton")->AddComponent<MapGui>();
    map->txtPlayer = std::make_shared<Texture2D>(4, 4, "arrow");
    map->txtLevel = std::make_shared<Texture2D>(4, 4, "spot");
    RunFrames(1);
  }

  int CountTextures(const std::shared_ptr<Texture2D>& texture) {
    int n = 0;
    for (const GuiDrawCommand& c : engine.service<GuiSystem>().LastPassDrawList())
      if (c.kind == GuiDrawCommand::Texture && c.texture == texture) ++n;
    return n;
  }

  GameObject* car = nullptr;
  MapGui* map = nullptr;
};

TEST_F(MapGuiTest, SetUpPlacesTheMinimapInTheTopRightCorner) {
  const float side = MapGui::kDefaultButtonSide * 1.6f;
  EXPECT_EQ(map->Step, MapGui::kStepMini);
  EXPECT_FLOAT_EQ(map->wMiniMap, side);
  EXPECT_FLOAT_EQ(map->wWholeMap, 720);  // 3.3 sides would not fit the screen's height
  EXPECT_EQ(map->rectMap, Rect(1280 - side, 0, side, side));
  EXPECT_EQ(map->rectMiniPlayer.center(), map->rectMap.center());
  EXPECT_FLOAT_EQ(map->rectMiniPlayer.width, 0.1f * side);
  EXPECT_EQ(map->allLevelPositions.size(), 3u);
  // Headless, the stand-in picture carries the same window as the window's map.
  EXPECT_NE(map->txtMap, nullptr);
  EXPECT_NEAR(map->rectMiniMap.x, 0.35f, 1e-5);
  EXPECT_EQ(CountTextures(map->txtMap), 1);
  EXPECT_EQ(CountTextures(map->txtPlayer), 1);
  EXPECT_EQ(CountTextures(map->txtLevel), 0);
}

TEST_F(MapGuiTest, OpensInATenthOfASecondAndOnlyThenShowsSpotsAndCar) {
  map->wholemapShow();
  RunFrames(1);
  EXPECT_EQ(map->Step, MapGui::kStepOpening);
  EXPECT_EQ(CountTextures(map->txtLevel), 0);
  EXPECT_EQ(CountTextures(map->txtPlayer), 0);
  RunFrames(4);  // 5 frames: 0.083 s
  EXPECT_EQ(map->Step, MapGui::kStepOpening);
  EXPECT_GT(map->currentW, map->wMiniMap);
  EXPECT_LT(map->currentW, map->wWholeMap);
  EXPECT_FLOAT_EQ(map->rectMap.xMax(), 1280);  // anchored to the corner as it grows
  EXPECT_FLOAT_EQ(map->rectMap.y, 0);
  RunFrames(2);
  EXPECT_EQ(map->Step, MapGui::kStepWhole);
  EXPECT_EQ(map->rectMap, Rect(1280 - 720, 0, 720, 720));
  EXPECT_EQ(CountTextures(map->txtLevel), 3);
  EXPECT_EQ(CountTextures(map->txtPlayer), 1);

  map->wholemapHide();
  RunFrames(7);
  EXPECT_EQ(map->Step, MapGui::kStepMini);
  EXPECT_FLOAT_EQ(map->currentW, map->wMiniMap);
}

TEST_F(MapGuiTest, WholeMapPlacesSpotsAndTheCarByTheSharedProjection) {
  car->transform().setPosition({1700, 0, 0});
  map->wholemapShow();
  RunFrames(8);
  // The car on the right edge, half way down.
  const Rect arrow = map->WholePlayerBox(car->transform().position());
  EXPECT_NEAR(arrow.center().x, 1280, 1e-3);
  EXPECT_NEAR(arrow.center().y, 360, 1e-3);
  EXPECT_FLOAT_EQ(map->ProjectionMap(0), 360);
  // Spot 3 at (500, 600): right of and above the centre.
  const Rect spot = map->MarkerBox({500, 0, 600});
  EXPECT_NEAR(spot.center().x, 560 + 360 + 500 * 720.0f / 3400, 1e-3);
  EXPECT_NEAR(spot.center().y, 360 - 600 * 720.0f / 3400, 1e-3);
  std::vector<std::string> numbers;
  for (const GuiDrawCommand& c : engine.service<GuiSystem>().LastPassDrawList())
    if (c.kind == GuiDrawCommand::Label) numbers.push_back(c.text);
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(MapGuiTest, ANewWindowSizeLaysTheMapOutAgain) {
  map->wholemapShow();
  RunFrames(8);
  Screen::SetResolution(800, 480, 160);
  Config::WidthRatio = 1;
  RunFrames(1);
  EXPECT_EQ(map->Step, MapGui::kStepMini);
  EXPECT_EQ(map->rectMap, Rect(800 - MapGui::kDefaultButtonSide, 0, MapGui::kDefaultButtonSide,
                               MapGui::kDefaultButtonSide));
  EXPECT_NEAR(map->wWholeMap, 3.3f * MapGui::kDefaultButtonSide, 1e-3);
}

TEST_F(MapGuiTest, HoldLinkOpensOnceWhileHeldAndClosesOnRelease) {
  const auto hold = WholeMapLink();
  for (int f = 0; f < 10; ++f) {
    hold(true);  // the overlay says it every frame the button is held
    RunFrames(1);
  }
  EXPECT_EQ(map->Step, MapGui::kStepWhole);
  hold(false);
  EXPECT_EQ(map->Step, MapGui::kStepClosing);
  hold(false);
  RunFrames(7);
  EXPECT_EQ(map->Step, MapGui::kStepMini);
  // An inactive map neither draws nor opens.
  map->isActive = false;
  hold(true);
  RunFrames(1);
  EXPECT_EQ(map->Step, MapGui::kStepMini);
  EXPECT_EQ(CountTextures(map->txtMap), 0);
}

}  // namespace
}  // namespace vantrel
