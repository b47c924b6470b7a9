// TexturePainter: the paint engine of the showroom's paint view. A touch on
// the car body becomes a texture coordinate (a ray from the showroom camera
// onto the body's mesh collider), and the engine places brush dabs, decals
// and repaint sheets there on a PaintCanvas. The canvas is the body's live
// texture while the view is open; every 1000 placing actions, on a tool
// change and on save it is baked (flattened into its base), which also
// bounds how much an undo can take back.
//
// Canvas geometry: the canvas is seen as by an orthographic camera of size
// canvasOrthoSize, so texture point (u, v) lies at canvas position
// (u - s, v - s) and the canvas is 2s units across. Instance sizes are in
// those units: a brush dab at scale 1 is kBrushUnits across, a decal
// kDecalUnits wide and a repaint sheet kRepaintUnits (at scale 5 it covers
// the whole canvas from any point).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/render/paint_canvas.h"

namespace vantrel {

class Camera;
class MeshCollider;
struct Sprite;
class Texture2D;

enum class Painter_BrushMode { PAINT = 0, DECAL = 1, REPAINT = 2, RENDER = 3 };

// One placed instance: its action on the canvas, its 1-based number in its
// stroke and whether it is a decal (the sliders still turn and resize the
// newest one).
struct SaveBrushAndNb {
  size_t tBrush = 0;  // index of the action among the canvas's pending ones
  int nbBrushed = 0;
  bool isDecal = false;
  SaveBrushAndNb(size_t t, int nb, bool isdecal) : tBrush(t), nbBrushed(nb), isDecal(isdecal) {}
};

class TexturePainter : public Component {
 public:
  static constexpr int kCanvasSize = 1024;
  static constexpr float kBrushUnits = 0.2f;
  static constexpr float kDecalUnits = 10.0f;
  static constexpr float kRepaintUnits = 0.4f;
  static constexpr float kRepaintScale = 5.0f;
  static constexpr float kRayLength = 200;
  static constexpr float kShowCursorDelay = 0.1f;

  Ref<Camera> sceneCamera;
  // The collider a stroke must hit: the body of the car being painted.
  Ref<MeshCollider> bodyCollider;
  // The sub-mesh of the collider's mesh that carries the paint (the body
  // material's slot); a touch on another one (glass, lights) paints nothing.
  int paintSubMesh = 0;
  // Layers the touch ray is cast against (the body colliders' layer).
  int hitLayerMask = ~0;
  float canvasOrthoSize = 0.5f;
  std::shared_ptr<Sprite> cursorPaint;
  std::shared_ptr<Sprite> cursorDecal;
  Painter_BrushMode mode = Painter_BrushMode::PAINT;
  float brushSize = 1;
  Color brushColor{75 / 255.0f, 150 / 255.0f, 1, 1};
  int brushCounter = 0;
  int MAX_BRUSH_COUNT = 1000;
  float decalSize = 0.1f;
  float decalRot = 0;
  bool saving = false;
  bool isPainting = false;
  std::vector<SaveBrushAndNb> allBrushes;
  int nbBrushFromLastClick = 0;
  std::filesystem::path currentFilePath;

  TexturePainter();

  void Init();
  void SetBrushMode(Painter_BrushMode brushMode);
  void SetBrushSize(float newBrushSize);
  void SetBrushColor(Color c) { brushColor = c; }
  void SetDecalSprite(std::shared_ptr<Sprite> s);
  void SetDecalRotation(float newY);
  void SetDecalSize(float newSize);
  void UndoLastBrush();
  void ClearBrushes();
  // Bakes the canvas and, with saveOnHdd, writes it to currentFilePath as a
  // JPEG. False (with `error`) when the file could not be written; the old
  // file is then untouched.
  bool SaveTexture(bool saveOnHdd, std::string* error = nullptr);
  bool SaveTextureOnHDD(const std::filesystem::path& filePath, std::string* error = nullptr);
  void ShowCursor() { saving = false; }
  // The canvas position under a screen pixel (origin bottom left), when the
  // ray from the showroom camera hits the painted body's mesh collider.
  bool HitTestUVPosition(Vector2 pointer, Vector3& uvWorldPosition) const;
  // Ends the stroke in progress (an undo or a tool change in mid-stroke).
  void EndStroke();

  // The live texture the body shows while painting.
  const std::shared_ptr<Texture2D>& canvasTexture() { return canvas_.composite(); }
  // The texture baked so far (what a save writes).
  const std::shared_ptr<Texture2D>& bakedTexture() const { return canvas_.base(); }
  // The picture the canvas starts from (the saved or the stock texture).
  void SetBaseTexture(const Texture2D* picture);
  const PaintCanvas& canvas() const { return canvas_; }

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void DoAction(Vector2 pointer);
  void UpdateCursor(Vector2 pointer);
  PaintAction MakeAction(Painter_BrushMode kind, Vector3 canvasPos, Color color) const;
  void RestyleNewestDecal();
  float Texels(float units) const { return canvas_.CanvasUnitsToTexels(units, canvasOrthoSize); }
  Vector2 CanvasToUv(Vector3 canvasPos) const {
    return {canvasPos.x + canvasOrthoSize, canvasPos.y + canvasOrthoSize};
  }

  PaintCanvas canvas_;
  bool cursorShown_ = false;
  Vector3 cursorPos_;
};

}  // namespace vantrel
