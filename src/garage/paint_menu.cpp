/*
 * Runs a paint session from BeginPaint to SaveTexture. BeginPaint takes the current car from the
 * garage, copies its body texture into the painter's canvas and makes the body show that canvas,
 * so later strokes appear on the car directly. The slider, colour and decal handlers then pass
 * their values to the painter, while selectTool chooses the table row that sets its mode.
 * FilePathTexture, set when the session begins, decides whether the painting can be stored. A
 * successful save ends the session and returns to the car view.
 */
#include "garage/paint_menu.h"

#include <system_error>

#include "car/car_info_in_game.h"
#include "garage/cam_garage.h"
#include "garage/car_info.h"
#include "garage/one_decal.h"
#include "garage/texture_painter.h"
#include "garage/toast.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/schedule.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/render.h"
#include "platform/store/preferences.h"
#include "state/config.h"
#include "state/pref_keys.h"

namespace vantrel {

namespace {

struct ToolRow {
  const char* chinese;
  const char* english;
  Painter_BrushMode mode;
  bool wheel, left, right;
};
// Indexed by selectTool, in the same order as the panels array in SwitchTool, so a new tool must
// be added to both. The first and last rows hide the arrow that would step off the table.
constexpr ToolRow kToolRows[PaintMenu::kTools] = {
    {"喷漆", "Paint", Painter_BrushMode::PAINT, true, false, true},
    {"贴花", "Decals", Painter_BrushMode::DECAL, false, true, true},
    {"效果", "Effect", Painter_BrushMode::RENDER, false, true, true},
    {"重涂", "Repaint", Painter_BrushMode::REPAINT, true, true, false},
};

void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

float ValueOf(const Ref<Slider>& slider, float fallback) {
  const Slider* s = slider.get();
  return s ? s->value() : fallback;
}

void SetSlider(const Ref<Slider>& slider, float value) {
  if (Slider* s = slider.get()) s->setValue(value, false);
}

// The decal panel has only just been activated when this starts; a frame later SetCurrentDecal
// reads the first button's position to place the selection frame.
Routine ChooseFirstDecalNextFrame(PaintMenu* menu) {
  co_await NextFrame{};
  menu->SetCurrentDecal(0);
}

}  // namespace

std::shared_ptr<Material> PaintMenu::BodyMaterial(const CarInfo& car) {
  const Renderer* body = car.BodyRenderer.get();
  // Both ends of the range are checked before the cast: with two materials only 0 and 1 pass.
  if (!body || car.matIndex < 0 || car.matIndex >= static_cast<int>(body->materials.size()))
    return nullptr;
  return body->materials[static_cast<size_t>(car.matIndex)];
}

void PaintMenu::Start() { BuildDecalList(); }

// Start and BeginPaint both call this, and the flag lets only the first call build, so no button
// is added twice. Twelve decals make the area 12 * 50 = 600 high.
void PaintMenu::BuildDecalList() {
  if (decalListBuilt_) return;
  decalListBuilt_ = true;
  // The scrolled area is as tall as its rows.
  if (RectTransform* area = ScrollContentSize.get())
    area->sizeDelta = {area->sizeDelta.x, static_cast<float>(allDecals.size()) * kDecalPitch};
  Transform* parent = ScrollContent.get();
  if (!parent || !decalTemplate) return;
  for (size_t i = 0; i < allDecals.size(); ++i) {
    OneDecal* button = decalTemplate(parent, static_cast<int>(i));
    if (!button) continue;
    button->ID = static_cast<int>(i);
    if (Image* img = button->imgDecal.get()) img->sprite = allDecals[i];
    allRectDecal.push_back(button->GetComponent<RectTransform>());
  }
}

void PaintMenu::BeginPaint() {
  BuildDecalList();
  selectTool = 0;
  SwitchTool();
  Show(flecheLeft, true);
  Show(flecheRight, true);

  TexturePainter* painter = myTexturePainter.get();
  if (painter) {
    painter->gameObject().SetActive(true);
    painter->Init();
  }
  CamGarage* garage = myGarage.get();
  infoCar = garage ? garage->CurrentInfo() : nullptr;
  CarInfo* car = infoCar.get();
  // An empty path marks a painting that cannot be stored, and SaveTexture and ResetTexture both
  // test for it. Clearing first keeps the previous car's path from being reused; "Car7" gives
  // Car7.jpg.
  FilePathTexture.clear();
  if (car && CarInfoInGame::IsSafeId(car->ID))
    FilePathTexture = Application::persistentDataPath() / (car->ID + ".jpg");

  if (car && painter) {
    // The canvas starts from what the body shows now (the saved painting or
    // the stock texture), and the body shows the live canvas from here on.
    if (std::shared_ptr<Material> body = BodyMaterial(*car)) {
      // The copy must come before the next assignment, after which the body's main texture is the
      // canvas itself and the old picture is no longer reachable through it.
      painter->SetBaseTexture(body->mainTexture.get());
      body->mainTexture = painter->canvasTexture();
    }
    // These two limit the painter's hit test to this car's collider and, on a mesh with several
    // submeshes, to the triangles of the painted one.
    painter->bodyCollider = car->gameObject().GetComponentInChildren<MeshCollider>(true);
    painter->paintSubMesh = car->matIndex;
  }

  SetSlider(BrushSize, defautlBrushSize);
  SetSlider(DecalSize, defautlDecalSize);
  SetSlider(DecalRotation, 0);
  // The handlers are called here so the painter takes the reset values. A decal slider at 0.2
  // becomes 0.02 there, since the painter scales it by 0.1.
  OnDecalSizeChanged();
  OnDecalRotationChanged();
  OnBrushSizeChanged();
}

void PaintMenu::OnClickSelectTool(int sens) {
  selectTool += sens;
  if (selectTool >= 0 && selectTool < kTools) {
    SwitchTool();
    return;
  }
  // A step past either end is put back without switching: -1 becomes 0 and 4 becomes 3. BeginPaint
  // shows both arrows, so a left press on the first tool does get here.
  selectTool = selectTool < 0 ? 0 : kTools - 1;
}

void PaintMenu::SwitchTool() {
  if (CamGarage* garage = myGarage.get()) garage->PlayClick();
  for (const Ref<GameObject>* panel : {&toolPaint, &toolDecal, &toolRender, &toolRepaint})
    Show(*panel, false);
  Show(ColorPicker, false);
  TexturePainter* painter = myTexturePainter.get();
  if (painter) {
    // A stroke never carries over into another tool.
    painter->EndStroke();
    // Passing false bakes the pending strokes into the canvas without writing a file. From then on
    // undo cannot remove them and the decal sliders no longer restyle them.
    painter->SaveTexture(false);
  }
  Show(flecheLeft, false);
  Show(flecheRight, false);

  const ToolRow& row = kToolRows[selectTool];
  const Ref<GameObject>* panels[kTools] = {&toolPaint, &toolDecal, &toolRender, &toolRepaint};
  Show(*panels[selectTool], true);
  Show(ColorPicker, row.wheel);
  Show(flecheLeft, row.left);
  Show(flecheRight, row.right);
  if (Text* title = txtSelectTool.get()) title->text = GarageText(row.chinese, row.english);
  if (painter) painter->SetBrushMode(row.mode);
  if (row.mode == Painter_BrushMode::DECAL) SetCursorPos();
}

void PaintMenu::SetCursorPos() { StartCoroutine(ChooseFirstDecalNextFrame(this)); }

void PaintMenu::SetColorPick(Color c) {
  if (Image* swatch = BrushColor.get()) swatch->color = c;
  if (Image* swatch = RepaintColor.get()) swatch->color = c;
  if (TexturePainter* painter = myTexturePainter.get()) painter->SetBrushColor(c);
}

void PaintMenu::OnBrushSizeChanged() {
  if (TexturePainter* painter = myTexturePainter.get())
    painter->SetBrushSize(ValueOf(BrushSize, defautlBrushSize));
}

void PaintMenu::OnDecalRotationChanged() {
  if (TexturePainter* painter = myTexturePainter.get())
    painter->SetDecalRotation(ValueOf(DecalRotation, 0));
}

void PaintMenu::OnDecalSizeChanged() {
  if (TexturePainter* painter = myTexturePainter.get())
    painter->SetDecalSize(ValueOf(DecalSize, defautlDecalSize));
}

void PaintMenu::SetCurrentDecal(int id) {
  // An empty list or an unknown decal chooses nothing.
  if (id < 0 || id >= static_cast<int>(allDecals.size())) return;
  // The button list can be shorter than the decal list, for example without a template; the decal
  // is then still chosen but the frame stays where it was.
  if (id < static_cast<int>(allRectDecal.size()))
    if (RectTransform* frame = SelectSprite.get())
      if (const RectTransform* button = allRectDecal[static_cast<size_t>(id)].get())
        frame->anchoredPosition = button->anchoredPosition;
  if (TexturePainter* painter = myTexturePainter.get())
    painter->SetDecalSprite(allDecals[static_cast<size_t>(id)]);
}

void PaintMenu::OnUndo() {
  TexturePainter* painter = myTexturePainter.get();
  if (!painter) return;
  // A finger still on the car would go on adding to the stroke being
  // taken back.
  painter->EndStroke();
  // Removes the latest stroke still pending, as a whole: if its last dab is number 12, twelve dabs
  // go. Baked strokes stay.
  painter->UndoLastBrush();
}

void PaintMenu::ResetTexture() {
  TexturePainter* painter = myTexturePainter.get();
  CarInfo* car = infoCar.get();
  if (painter) {
    // Pending strokes are dropped before the base changes, or they would be drawn over the fresh
    // picture. With no stock texture the painter falls back to a white canvas.
    painter->ClearBrushes();
    painter->SetBaseTexture(car && car->MainTexture ? car->MainTexture->mainTexture.get()
                                                    : nullptr);
  }
  if (FilePathTexture.empty()) {
    ShowToast(GarageText("这辆车的喷漆无法保存", "This car's painting cannot be stored"));
    return;
  }
  std::error_code ec;
  // A car with no saved painting has nothing to delete, so it gets no failure toast.
  if (std::filesystem::exists(FilePathTexture, ec)) {
    std::filesystem::remove(FilePathTexture, ec);
    if (ec) {
      Debug::LogWarning("painting not deleted: " + FilePathTexture.string() + ": " + ec.message());
      ShowToast(GarageText("旧喷漆未能删除", "The old painting could not be deleted"));
    }
  }
  if (Config::DEBUG) Debug::Log("Reset texture");
}

void PaintMenu::OnCickRenderMaterial(int effect) {
  CarInfo* car = infoCar.get();
  if (!car || effect < 0 || effect >= kEffects) return;
  if (std::shared_ptr<Material> body = BodyMaterial(*car))
    body->SetCubemap("_Cube",
                     Resources::Load<Cubemap>("renderer/cuberenderer" + std::to_string(effect)));
  // The effect is stored under the car's ID at once, independently of whether the painting is
  // saved later.
  PlayerPrefs::SetInt(PrefKeys::Renderer(car->ID), effect);
  PlayerPrefs::Save();
}

void PaintMenu::SaveTexture() {
  TexturePainter* painter = myTexturePainter.get();
  if (!painter) return;
  if (FilePathTexture.empty()) {
    ShowToast(GarageText("这辆车的喷漆无法保存", "This car's painting cannot be stored"));
    return;
  }
  std::string error;
  // The painter bakes its pending strokes before writing, so even after a failed write they are
  // part of the canvas and can no longer be undone.
  if (!painter->SaveTextureOnHDD(FilePathTexture, &error)) {
    // The old file is untouched; the painting stays on screen to try again.
    ShowToast(GarageText("喷漆未能保存", "The painting could not be saved"));
    return;
  }
  // Deactivating the painter runs its OnDisable, which cancels the delayed cursor call and clears
  // the saving flag that would otherwise block strokes in the next session.
  painter->gameObject().SetActive(false);
  if (CamGarage* garage = myGarage.get()) garage->SelectCustumView(CamGarage::kCarView);
}

}  // namespace vantrel
