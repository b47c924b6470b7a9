// PaintMenu: the menu of the showroom's paint view. It connects the car on
// the turntable to the paint engine, switches between the four tools
// (paint, decals, effect, repaint) with the arrows, passes the sliders and
// the picked colour on, chooses decals, and saves or resets the painting.
//
// The painting is one JPEG per car in the data folder, named by the car's
// ID. A save that fails (disk full, folder not writable) keeps the old file
// and the paint view open and says so in a toast; an ID that cannot name a
// file is never turned into a path.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/ui/ui.h"

namespace vantrel {

class CamGarage;
class CarInfo;
class Material;
class OneDecal;
struct Sprite;
class TexturePainter;

class PaintMenu : public Component {
 public:
  static constexpr int kTools = 4;
  static constexpr int kEffects = 4;                // reflection cube maps 0 .. kEffects - 1
  static constexpr float kDecalPitch = 100 * 0.5f;  // height of one decal row

  Ref<TexturePainter> myTexturePainter;
  Ref<CamGarage> myGarage;
  Ref<GameObject> ColorPicker;
  Ref<GameObject> flecheLeft, flecheRight;
  Ref<CarInfo> infoCar;
  std::filesystem::path FilePathTexture;
  std::vector<Ref<RectTransform>> allRectDecal;
  Ref<GameObject> toolPaint, toolDecal, toolRender, toolRepaint;
  Ref<Text> txtSelectTool;
  float defautlBrushSize = 0.35f;
  Ref<Image> BrushColor;
  Ref<Slider> BrushSize;
  Ref<Image> RepaintColor;
  float defautlDecalSize = 0.2f;
  std::vector<std::shared_ptr<Sprite>> allDecals;
  Ref<Transform> ScrollContent;
  Ref<RectTransform> ScrollContentSize;
  // Makes one decal button under the scrolled area (the template); the menu
  // sets its ID and picture.
  std::function<OneDecal*(Transform* parent, int index)> decalTemplate;
  Ref<RectTransform> SelectSprite;
  Ref<Slider> DecalRotation, DecalSize;
  int selectTool = 0;

  void BeginPaint();
  void OnClickSelectTool(int sens);
  void SwitchTool();
  void SetColorPick(Color c);
  void OnBrushSizeChanged();
  void OnDecalRotationChanged();
  void OnDecalSizeChanged();
  void SetCurrentDecal(int id);
  void SetCursorPos();
  void OnUndo();
  void ResetTexture();
  void OnCickRenderMaterial(int effect);
  void SaveTexture();

  // The body material the paint shows on: the car's BodyRenderer material
  // matIndex, or null.
  static std::shared_ptr<Material> BodyMaterial(const CarInfo& car);

  void Start() override;

 private:
  void BuildDecalList();
  bool decalListBuilt_ = false;
};

}  // namespace vantrel
