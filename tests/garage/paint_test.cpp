// The paint view of the showroom, played through touches on the real scene:
// strokes, undo, the automatic bake, decals, repaint, effects, tool changes,
// saving (and failing to), reset, leaving without saving and a second visit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/content.h"
#include "frontend/ui_builder.h"
#include "garage/cam_garage.h"
#include "garage/car_info.h"
#include "garage/paint_menu.h"
#include "garage/texture_painter.h"
#include "garage/toast.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/render/camera.h"
#include "platform/render/jpeg.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/store/preferences.h"
#include "platform/ui/ui.h"
#include "state/config.h"
#include "state/pref_keys.h"
#include "support/engine_fixture.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

class PaintTest : public EngineFixture {
 protected:
  void SetUp() override {
    dataDir = fs::temp_directory_path() /
              ("vantrel-paint-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    Application::setPersistentDataPath(dataDir);
    RegisterContent();
    ASSERT_TRUE(engine.LoadSceneNow("Garage"));
    RunFrames(2);
    garage = FindObjectOfType<CamGarage>();
    ASSERT_NE(garage, nullptr);
    OpenPaintView();
  }

  void OpenPaintView() {
    garage->CustumPaintBT();
    RunSeconds(1);
    menu = garage->myPainter.get();
    ASSERT_NE(menu, nullptr);
    painter = menu->myTexturePainter.get();
    ASSERT_NE(painter, nullptr);
    ASSERT_TRUE(painter->gameObject().activeInHierarchy());
  }

  // Screen pixels on the painted body, found by scanning the screen.
  std::vector<Vector2> OnBody(size_t count) const {
    std::vector<Vector2> found;
    Vector3 at;
    for (float y = 120; y < 600 && found.size() < count; y += 37)
      for (float x = 300; x < 1000 && found.size() < count; x += 41)
        if (painter->HitTestUVPosition({x, y}, at)) found.push_back({x, y});
    return found;
  }
  Vector2 OnCar() const {
    const auto pixels = OnBody(1);
    return pixels.empty() ? Vector2{0, 0} : pixels[0];
  }
  static Vector2 OffCar() { return {5, 5}; }

  void Touch(TouchPhase phase, Vector2 at, int frames = 1) {
    engine.input().InjectTouch(0, phase, at);
    RunFrames(frames);
  }
  // A press held for `frames` frames in place, then lifted.
  void Hold(Vector2 at, int frames) {
    Touch(TouchPhase::Began, at, frames);
    Touch(TouchPhase::Ended, at);
  }

  std::shared_ptr<Material> Body() const { return PaintMenu::BodyMaterial(*garage->CurrentInfo()); }
  fs::path File() const { return Application::persistentDataPath() / "Car1.jpg"; }
  std::string ToastText() const {
    Toast* toast = Config::myToast.get();
    return toast && toast->toastText ? toast->toastText->text : "";
  }

  // Texels that differ between two pictures of the same size.
  static int Changed(const Texture2D& a, const Texture2D& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.pixels().size(); i += 4)
      for (int k = 0; k < 3; ++k)
        if (std::abs(int{a.pixels()[i + k]} - int{b.pixels()[i + k]}) > 8) {
          ++n;
          break;
        }
    return n;
  }
  static Texture2D Copy(const Texture2D& t) { return t; }

  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }

  fs::path dataDir;
  CamGarage* garage = nullptr;
  PaintMenu* menu = nullptr;
  TexturePainter* painter = nullptr;
};

TEST_F(PaintTest, TheBodyShowsTheCanvasAndATouchOnItHitsTheBody) {
  EXPECT_EQ(Body()->mainTexture, painter->canvasTexture());
  Vector3 at;
  EXPECT_TRUE(painter->HitTestUVPosition(OnCar(), at));
  EXPECT_GE(at.x, -0.5f);
  EXPECT_LE(at.x, 0.5f);
  EXPECT_FALSE(painter->HitTestUVPosition(OffCar(), at));
  EXPECT_FLOAT_EQ(painter->brushSize, 0.35f);
  EXPECT_FLOAT_EQ(painter->decalSize, 0.02f);
}

TEST_F(PaintTest, HoldingOnTheCarPlacesADabAFrameAndOneUndoTakesTheStrokeBack) {
  const Texture2D before = Copy(*painter->canvasTexture());
  Hold(OnCar(), 60);
  ASSERT_EQ(painter->allBrushes.size(), 60u);
  EXPECT_EQ(painter->allBrushes.back().nbBrushed, 60);
  EXPECT_EQ(painter->brushCounter, 60);
  EXPECT_FALSE(painter->isPainting);
  EXPECT_GT(Changed(before, *painter->canvasTexture()), 100);

  // A second stroke, then undo twice: each takes back one whole stroke.
  Hold(OnBody(3).back(), 5);
  ASSERT_EQ(painter->allBrushes.size(), 65u);
  menu->OnUndo();
  EXPECT_EQ(painter->allBrushes.size(), 60u);
  menu->OnUndo();
  EXPECT_EQ(painter->allBrushes.size(), 0u);
  EXPECT_EQ(painter->brushCounter, 0);
  EXPECT_EQ(Changed(before, *painter->canvasTexture()), 0);
  menu->OnUndo();  // nothing left: nothing happens
  EXPECT_EQ(painter->brushCounter, 0);
}

TEST_F(PaintTest, OnlyAPressOnTheBodyStartsAStrokeAndMissesStillCount) {
  struct Case {
    const char* what;
    Vector2 at;
    size_t records;
  };
  // The undo button is over the screen's lower right; glass is not paint.
  GameObject* undo = ui::FindDescendant(menu->gameObject(), "undoBtn");
  ASSERT_NE(undo, nullptr);
  for (const Case& c : {Case{"sky", OffCar(), 0},
                        Case{"a button", undo->GetComponent<RectTransform>()->ScreenCenter(), 0}}) {
    SCOPED_TRACE(c.what);
    Hold(c.at, 10);
    EXPECT_EQ(painter->allBrushes.size(), c.records);
    EXPECT_EQ(painter->brushCounter, 0) << "no stroke, no placing";
  }
  // A stroke that leaves the car: the frames off it place nothing but count.
  Touch(TouchPhase::Began, OnCar(), 3);
  Touch(TouchPhase::Moved, OffCar(), 4);
  Touch(TouchPhase::Ended, OffCar());
  EXPECT_EQ(painter->allBrushes.size(), 3u);
  EXPECT_EQ(painter->brushCounter, 7);
}

TEST_F(PaintTest, TheThousandthActionBakesInMidStrokeAndUndoStopsThere) {
  const Vector2 at = OnCar();
  Touch(TouchPhase::Began, at, 999);
  EXPECT_EQ(painter->allBrushes.size(), 999u) << "999 actions: no bake yet";
  EXPECT_FALSE(painter->saving);
  const Texture2D before = Copy(*painter->bakedTexture());
  RunFrames(1);
  EXPECT_TRUE(painter->allBrushes.empty()) << "the 1000th action bakes";
  EXPECT_EQ(painter->brushCounter, 0);
  EXPECT_TRUE(painter->saving);
  EXPECT_GT(Changed(before, *painter->bakedTexture()), 100) << "the dabs are in the bake";
  // For 0.1 s nothing is placed or counted; then the stroke goes on from 1.
  RunFrames(3);
  EXPECT_TRUE(painter->allBrushes.empty());
  EXPECT_EQ(painter->brushCounter, 0);
  RunSeconds(0.2f);
  EXPECT_FALSE(painter->saving);
  Touch(TouchPhase::Ended, at);
  ASSERT_FALSE(painter->allBrushes.empty());
  EXPECT_EQ(painter->allBrushes.front().nbBrushed, 1);
  const Texture2D baked = Copy(*painter->bakedTexture());
  menu->OnUndo();
  EXPECT_TRUE(painter->allBrushes.empty());
  EXPECT_EQ(Changed(baked, *painter->canvasTexture()), 0) << "undo stops at the bake";
}

TEST_F(PaintTest, UndoEndsTheStrokeInProgress) {
  const Vector2 at = OnCar();
  Touch(TouchPhase::Began, at, 10);
  menu->OnUndo();
  EXPECT_FALSE(painter->isPainting);
  EXPECT_TRUE(painter->allBrushes.empty());
  RunFrames(10);  // the finger is still down
  EXPECT_TRUE(painter->allBrushes.empty());
  Touch(TouchPhase::Ended, at);
}

TEST_F(PaintTest, ABrushColourWithLowAlphaTintsOnlyTheFirstDab) {
  menu->SetColorPick({1, 0, 0, 0.25f});
  EXPECT_EQ(menu->BrushColor->color.r, 1);
  Hold(OnCar(), 3);
  ASSERT_EQ(painter->canvas().pending().size(), 3u);
  EXPECT_FLOAT_EQ(std::get<BrushDab>(painter->canvas().pending()[0]).color.a, 0.25f);
  EXPECT_FLOAT_EQ(std::get<BrushDab>(painter->canvas().pending()[1]).color.a, 1);
  EXPECT_FLOAT_EQ(painter->brushColor.a, 1);
}

TEST_F(PaintTest, ADecalIsStampedOnLiftAndFollowsTheSlidersUntilTheBake) {
  menu->OnClickSelectTool(1);
  EXPECT_EQ(painter->mode, Painter_BrushMode::DECAL);
  RunFrames(2);  // decal 0 is chosen a frame later
  ASSERT_FALSE(menu->allDecals.empty());
  EXPECT_EQ(painter->cursorDecal, menu->allDecals[0]);
  menu->SetCurrentDecal(2);
  EXPECT_EQ(painter->cursorDecal, menu->allDecals[2]);
  for (int id : {-1, static_cast<int>(menu->allDecals.size())}) {
    menu->SetCurrentDecal(id);
    EXPECT_EQ(painter->cursorDecal, menu->allDecals[2]) << "unknown decal " << id << " ignored";
  }

  const Vector2 at = OnCar();
  Touch(TouchPhase::Began, at, 20);
  EXPECT_TRUE(painter->allBrushes.empty()) << "nothing stamped while the finger is down";
  Touch(TouchPhase::Ended, at);
  ASSERT_EQ(painter->allBrushes.size(), 1u);
  EXPECT_TRUE(painter->allBrushes[0].isDecal);
  const auto stamp = [&] { return std::get<DecalStamp>(painter->canvas().pending()[0]); };
  EXPECT_EQ(stamp().decal, menu->allDecals[2]->texture);
  const float size = stamp().size;
  menu->DecalSize->setValue(0.4f);  // twice the opening 0.2
  menu->DecalRotation->setValue(90);
  EXPECT_NEAR(stamp().size, 2 * size, 1e-3f);
  EXPECT_FLOAT_EQ(stamp().rotation, -90);
  EXPECT_FLOAT_EQ(painter->decalRot, 90);

  // A tool change bakes: the stamp is fixed, the sliders reach it no more.
  menu->OnClickSelectTool(1);
  EXPECT_TRUE(painter->allBrushes.empty());
  EXPECT_EQ(painter->mode, Painter_BrushMode::RENDER);
}

TEST_F(PaintTest, ARepaintIsOneSheetOverTheWholeBody) {
  for (int i = 0; i < 3; ++i) menu->OnClickSelectTool(1);
  ASSERT_EQ(painter->mode, Painter_BrushMode::REPAINT);
  const Color green{0, 1, 0, 1};
  menu->SetColorPick(green);
  EXPECT_EQ(menu->RepaintColor->color.g, 1);
  Hold(OnCar(), 30);
  ASSERT_EQ(painter->allBrushes.size(), 1u);
  menu->OnClickSelectTool(-1);  // bakes
  const Texture2D& baked = *painter->bakedTexture();
  for (Vector2 uv : {Vector2{0.02f, 0.02f}, Vector2{0.5f, 0.5f}, Vector2{0.98f, 0.98f}})
    EXPECT_EQ(baked
                  .GetPixel(static_cast<int>(uv.x * baked.width()),
                            static_cast<int>(uv.y * baked.height()))
                  .g,
              1);
}

TEST_F(PaintTest, TheEffectToolIgnoresTouchesAndStoresTheChoiceAtOnce) {
  menu->OnClickSelectTool(1);
  menu->OnClickSelectTool(1);
  ASSERT_EQ(painter->mode, Painter_BrushMode::RENDER);
  Hold(OnCar(), 10);
  EXPECT_TRUE(painter->allBrushes.empty());
  EXPECT_EQ(painter->brushCounter, 0);
  menu->OnCickRenderMaterial(2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Renderer("Car1"), -1), 2);
  // Left by back without saving: the choice stays.
  garage->clickBack();
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Renderer("Car1"), -1), 2);
  EXPECT_EQ(Config::RENDERER, 2);
}

TEST_F(PaintTest, TheArrowsStopAtTheEndsAndAChangeBakesOnlyWhatWasPlaced) {
  EXPECT_EQ(menu->selectTool, 0);
  menu->OnClickSelectTool(-1);
  EXPECT_EQ(menu->selectTool, 0);
  EXPECT_EQ(menu->txtSelectTool->text, "Paint");
  // Nothing placed: the change does not bake (no pause after it).
  menu->OnClickSelectTool(1);
  EXPECT_FALSE(painter->saving);
  EXPECT_EQ(menu->txtSelectTool->text, "Decals");
  EXPECT_TRUE(menu->toolDecal->activeSelf());
  EXPECT_FALSE(menu->ColorPicker->activeSelf());
  EXPECT_TRUE(menu->flecheLeft->activeSelf());
  menu->OnClickSelectTool(1);
  menu->OnClickSelectTool(1);
  EXPECT_EQ(menu->txtSelectTool->text, "Repaint");
  EXPECT_FALSE(menu->flecheRight->activeSelf());
  EXPECT_TRUE(menu->ColorPicker->activeSelf());
  menu->OnClickSelectTool(1);
  EXPECT_EQ(menu->selectTool, 3) << "past the last tool: clamped, nothing else";
  EXPECT_EQ(menu->txtSelectTool->text, "Repaint");
}

TEST_F(PaintTest, SavingWritesTheCanvasAndTheCarViewShowsTheFile) {
  menu->SetColorPick({1, 0, 0, 1});
  Hold(OnCar(), 20);
  menu->SaveTexture();
  EXPECT_FALSE(painter->gameObject().activeSelf());
  EXPECT_EQ(garage->StepView, CamGarage::kCarView);
  JpegResult saved = LoadJpegFile(File());
  ASSERT_NE(saved.texture, nullptr) << saved.error;
  EXPECT_EQ(saved.texture->width(), TexturePainter::kCanvasSize);
  // The body shows the file now, not the canvas; the paint is in both.
  ASSERT_NE(Body()->mainTexture, nullptr);
  EXPECT_NE(Body()->mainTexture, painter->canvasTexture());
  EXPECT_LT(Changed(*saved.texture, *painter->bakedTexture()), 20000) << "JPEG noise only";
  const Texture2D& stock = *garage->CurrentInfo()->MainTexture->mainTexture;
  EXPECT_GT(Changed(*saved.texture, stock), 200);

  // A second visit starts from the saved painting; saving with nothing new
  // writes the same picture again.
  OpenPaintView();
  EXPECT_TRUE(painter->allBrushes.empty());
  EXPECT_LT(Changed(*painter->bakedTexture(), *saved.texture), 10);
  fs::remove(File());
  menu->SaveTexture();
  ASSERT_TRUE(fs::exists(File()));
}

TEST_F(PaintTest, BackDropsTheUnsavedPaintingAndResetDeletesTheFile) {
  Hold(OnCar(), 10);
  garage->clickBack();
  EXPECT_FALSE(painter->gameObject().activeSelf()) << "leaving the view stops the engine";
  EXPECT_FALSE(fs::exists(File()));
  const auto stock = garage->CurrentInfo()->MainTexture->mainTexture;
  EXPECT_EQ(Body()->mainTexture, stock);

  OpenPaintView();
  EXPECT_TRUE(painter->allBrushes.empty()) << "the dropped strokes are gone";
  Hold(OnCar(), 10);
  menu->SaveTexture();
  ASSERT_TRUE(fs::exists(File()));
  OpenPaintView();
  menu->ResetTexture();
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(Changed(*painter->canvasTexture(), *stock), 0) << "the canvas shows the stock paint";
  menu->ResetTexture();  // no file: only clears
  garage->clickBack();
  EXPECT_EQ(Body()->mainTexture, stock);
}

TEST_F(PaintTest, AFailedSaveKeepsTheOldPaintingAndTheViewAndSaysSo) {
  Hold(OnCar(), 10);
  menu->SaveTexture();
  const JpegResult old = LoadJpegFile(File());
  ASSERT_NE(old.texture, nullptr);
  OpenPaintView();
  menu->SetColorPick({0, 0, 1, 1});
  for (int i = 0; i < 3; ++i) Hold(OnBody(3)[static_cast<size_t>(i)], 10);
  // The temporary file cannot be made: a directory (with a file in it) has
  // its name, which stops even a process running as root.
  const fs::path tmp = File().string() + ".tmp";
  fs::create_directories(tmp);
  std::ofstream(tmp / "keep") << "x";
  menu->SaveTexture();
  EXPECT_EQ(ToastText(), "The painting could not be saved");
  EXPECT_EQ(garage->StepView, CamGarage::kPaintView);
  EXPECT_TRUE(painter->gameObject().activeSelf());
  const JpegResult still = LoadJpegFile(File());
  ASSERT_NE(still.texture, nullptr);
  EXPECT_EQ(still.texture->pixels(), old.texture->pixels());
  // The painting is still on screen, and saves once the way is clear.
  fs::remove_all(tmp);
  RunSeconds(0.2f);
  menu->SaveTexture();
  EXPECT_EQ(garage->StepView, CamGarage::kCarView);
  const JpegResult now = LoadJpegFile(File());
  ASSERT_NE(now.texture, nullptr);
  EXPECT_GT(Changed(*now.texture, *old.texture), 100);
}

TEST_F(PaintTest, AnIdThatCannotNameAFileIsNeverTurnedIntoAPath) {
  garage->clickBack();
  garage->CurrentInfo()->ID = "../Car1";
  const fs::path outside = dataDir.parent_path() / "Car1.jpg";
  fs::remove(outside);
  std::ofstream(File()) << "not touched";
  OpenPaintView();
  EXPECT_TRUE(menu->FilePathTexture.empty());
  Hold(OnCar(), 5);
  menu->SaveTexture();
  EXPECT_EQ(ToastText(), "This car's painting cannot be stored");
  EXPECT_FALSE(fs::exists(outside));
  menu->ResetTexture();
  EXPECT_TRUE(fs::exists(File())) << "nothing deleted";
}

}  // namespace
}  // namespace vantrel
