#include "garage/texture_painter.h"

#include <algorithm>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/jpeg.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"
#include "state/config.h"

namespace vantrel {

namespace {
constexpr int kJpegQuality = 75;
// The paint cursor without a picture: a faint dab of the brush colour.
constexpr float kCursorOpacity = 0.45f;
}  // namespace

TexturePainter::TexturePainter() : canvas_(kCanvasSize, kCanvasSize) {
  Texture2D white(kCanvasSize, kCanvasSize);
  white.Fill(Color::white());
  canvas_.SetBase(white);
}

void TexturePainter::Init() {
  allBrushes.clear();
  nbBrushFromLastClick = 0;
}

void TexturePainter::SetBaseTexture(const Texture2D* picture) {
  if (picture) {
    canvas_.SetBase(*picture);
    return;
  }
  Texture2D white(kCanvasSize, kCanvasSize);
  white.Fill(Color::white());
  canvas_.SetBase(white);
}

void TexturePainter::SetBrushMode(Painter_BrushMode brushMode) {
  mode = brushMode;
  // The cursor's picture follows the mode; it shows only where the finger
  // is on the body.
  if (mode != Painter_BrushMode::PAINT && mode != Painter_BrushMode::DECAL) cursorShown_ = false;
}

void TexturePainter::SetBrushSize(float newBrushSize) { brushSize = newBrushSize; }

void TexturePainter::SetDecalSprite(std::shared_ptr<Sprite> s) { cursorDecal = std::move(s); }

void TexturePainter::SetDecalRotation(float newY) {
  decalRot = newY;
  RestyleNewestDecal();
}

void TexturePainter::SetDecalSize(float newSize) {
  decalSize = newSize * 0.1f;
  RestyleNewestDecal();
}

// A decal just stamped still follows the sliders until the next bake.
void TexturePainter::RestyleNewestDecal() {
  for (auto it = allBrushes.rbegin(); it != allBrushes.rend(); ++it) {
    if (!it->isDecal) continue;
    const auto* old = std::get_if<DecalStamp>(&canvas_.pending()[it->tBrush]);
    if (!old) return;
    DecalStamp stamp = *old;
    stamp.size = Texels(kDecalUnits * decalSize);
    stamp.rotation = -decalRot;
    canvas_.Replace(it->tBrush, stamp);
    return;
  }
}

void TexturePainter::UndoLastBrush() {
  if (allBrushes.empty()) return;
  const int n = allBrushes.back().nbBrushed;
  if (n <= 0 || static_cast<int>(allBrushes.size()) < n) return;
  allBrushes.erase(allBrushes.end() - n, allBrushes.end());
  canvas_.RemoveLast(static_cast<size_t>(n));
  brushCounter -= n;
}

void TexturePainter::ClearBrushes() {
  canvas_.RemoveLast(canvas_.pendingCount());
  allBrushes.clear();
  nbBrushFromLastClick = 0;
}

void TexturePainter::EndStroke() {
  isPainting = false;
  nbBrushFromLastClick = 0;
  cursorShown_ = false;
}

bool TexturePainter::SaveTexture(bool saveOnHdd, std::string* error) {
  if (allBrushes.empty() && !saveOnHdd) {
    // Nothing to flatten, but the count of actions toward the automatic
    // bake starts again all the same.
    brushCounter = 0;
    return true;
  }
  cursorShown_ = false;
  saving = true;
  brushCounter = 0;
  // Every pending action is drawn before the canvas is read; the cursor is
  // not part of it.
  canvas_.Bake();
  ClearBrushes();
  bool written = true;
  if (saveOnHdd) {
    if (Config::DEBUG) Debug::Log("Save texture : " + currentFilePath.string());
    std::string why;
    written = SaveJpegFile(*canvas_.base(), currentFilePath, kJpegQuality, &why);
    if (!written) {
      Debug::LogWarning("painting not saved: " + why);
      if (error) *error = why;
    }
  }
  Invoke(
      "ShowCursor", [this] { ShowCursor(); }, kShowCursorDelay);
  return written;
}

bool TexturePainter::SaveTextureOnHDD(const std::filesystem::path& filePath, std::string* error) {
  currentFilePath = filePath;
  return SaveTexture(true, error);
}

bool TexturePainter::HitTestUVPosition(Vector2 pointer, Vector3& uvWorldPosition) const {
  const Camera* camera = sceneCamera.get();
  if (!camera) return false;
  const Ray ray = camera->ScreenPointToRay(pointer);
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, hitLayerMask)) return false;
  const auto* body = dynamic_cast<const MeshCollider*>(hit.collider);
  if (!body || !body->hasMesh()) return false;
  // Another car's body (one hidden mid-swap) is not the one being painted.
  if (bodyCollider && body != bodyCollider.get()) return false;
  const Mesh& mesh = *body->sharedMesh();
  if (mesh.subMeshCount() > 1) {
    const SubMesh paint = mesh.GetSubMesh(paintSubMesh);
    const int first = static_cast<int>(paint.indexStart / 3);
    const int count = static_cast<int>(paint.indexCount / 3);
    if (hit.triangleIndex < first || hit.triangleIndex >= first + count) return false;
  }
  uvWorldPosition = {hit.textureCoord.x - canvasOrthoSize, hit.textureCoord.y - canvasOrthoSize, 0};
  return true;
}

PaintAction TexturePainter::MakeAction(Painter_BrushMode kind, Vector3 canvasPos,
                                       Color color) const {
  const Vector2 uv = CanvasToUv(canvasPos);
  switch (kind) {
    case Painter_BrushMode::DECAL:
      return DecalStamp{cursorDecal ? cursorDecal->texture : nullptr,
                        uv,
                        Texels(kDecalUnits * decalSize),
                        -decalRot,
                        Color::white(),
                        1};
    case Painter_BrushMode::REPAINT:
      return DecalStamp{nullptr, uv, Texels(kRepaintUnits * kRepaintScale), 0, color, 1};
    default:
      return BrushDab{uv, Texels(kBrushUnits * brushSize), color, false, 1};
  }
}

void TexturePainter::DoAction(Vector2 pointer) {
  if (saving) return;
  Vector3 at;
  if (HitTestUVPosition(pointer, at)) {
    canvas_.Add(MakeAction(mode, at, brushColor));
    // A colour picked with less than full alpha tints only the first dab.
    if (mode == Painter_BrushMode::PAINT) brushColor.a = 1;
    ++nbBrushFromLastClick;
    allBrushes.emplace_back(canvas_.pendingCount() - 1, nbBrushFromLastClick,
                            mode == Painter_BrushMode::DECAL);
  }
  // A miss counts toward the automatic bake too.
  if (++brushCounter >= MAX_BRUSH_COUNT) SaveTexture(false);
}

void TexturePainter::UpdateCursor(Vector2 pointer) {
  Vector3 at;
  cursorShown_ = !saving && HitTestUVPosition(pointer, at);
  if (cursorShown_) cursorPos_ = at;
}

void TexturePainter::Update() {
  if (mode == Painter_BrushMode::RENDER) {
    isPainting = false;
    return;
  }
  if (Input::touchCount() == 0) return;
  const Touch touch = Input::GetTouch(0);
  const bool down = touch.phase == TouchPhase::Began;
  const bool up = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  const Vector2 pointer = touch.position;
  // A press on a slider or button of the paint overlay is not a stroke.
  auto starts = [&] {
    const EventSystem* events = EventSystem::current();
    if (events && events->IsPointerOverInteractable(pointer)) return false;
    Vector3 at;
    return HitTestUVPosition(pointer, at);
  };
  switch (mode) {
    case Painter_BrushMode::PAINT:
      if (down && starts()) {
        nbBrushFromLastClick = 0;
        isPainting = true;
      }
      if (up && isPainting) {
        isPainting = false;
        cursorShown_ = false;
      }
      if (isPainting) {
        UpdateCursor(pointer);
        DoAction(pointer);
      }
      break;
    case Painter_BrushMode::DECAL:
      if (down && starts()) {
        nbBrushFromLastClick = 0;
        isPainting = true;
      }
      if (up && isPainting) {
        DoAction(pointer);
        isPainting = false;
        cursorShown_ = false;
      }
      if (isPainting) UpdateCursor(pointer);
      break;
    case Painter_BrushMode::REPAINT:
      if (down && starts()) {
        nbBrushFromLastClick = 0;
        isPainting = true;
        DoAction(pointer);
      }
      if (up && isPainting) isPainting = false;
      break;
    case Painter_BrushMode::RENDER:
      break;
  }
}

void TexturePainter::LateUpdate() {
  if (cursorShown_ && mode == Painter_BrushMode::PAINT) {
    if (cursorPaint && cursorPaint->texture)
      canvas_.SetCursor(DecalStamp{cursorPaint->texture, CanvasToUv(cursorPos_),
                                   Texels(kBrushUnits * brushSize), 0, Color::white(), 1});
    else
      canvas_.SetCursor(BrushDab{CanvasToUv(cursorPos_), Texels(kBrushUnits * brushSize),
                                 brushColor, false, kCursorOpacity});
  } else if (cursorShown_ && mode == Painter_BrushMode::DECAL) {
    canvas_.SetCursor(MakeAction(Painter_BrushMode::DECAL, cursorPos_, brushColor));
  } else {
    canvas_.HideCursor();
  }
  // The body shows the composite; bring it up to date once a frame.
  (void)canvas_.composite();
}

void TexturePainter::OnDisable() {
  // Leaving the paint view in the middle of a stroke or of the pause after
  // a bake must not leave the engine stuck the next time it opens.
  CancelInvoke("ShowCursor");
  saving = false;
  EndStroke();
  canvas_.HideCursor();
}

}  // namespace vantrel
