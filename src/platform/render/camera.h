// Cameras and the render textures they can draw into.
//
// A camera looks along its transform's +Z with +Y up; its scale is ignored.
// Screen points are pixels with the origin at the bottom left of the camera's
// target (the window, or its render texture), z being the distance in front
// of the camera along its forward axis. Viewport points are the same within
// the camera's own rect, 0..1 on each side. geometry.h describes the view and
// projection matrices.
//
// Threading: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/geometry.h"
#include "platform/render/texture.h"

namespace vantrel {

// An off-screen picture a camera draws into. The back end renders it and,
// after each render, leaves what it drew in `readback` (rows from the
// bottom). Without a back end (headless) readback stays null.
class RenderTexture {
 public:
  RenderTexture(int width, int height, const std::string& name = "");

  std::string name;
  int width() const { return width_; }
  int height() const { return height_; }
  std::shared_ptr<Texture2D> readback;

 private:
  int width_, height_;
};

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in metres, when orthographic
  // Bit n set: objects on layer n are drawn.
  int cullingMask = ~0;
  // Per layer, the distance beyond which its objects are not drawn; 0 uses
  // the far plane. A distance beyond the far plane has no effect. It is
  // measured to the nearest point of an object's bounds: straight from the
  // camera when layerCullSpherical, else along the view axis (as the far
  // plane is), so that turning the camera never pops distant objects.
  float layerCullDistances[32] = {};
  bool layerCullSpherical = false;
  // Cleared to the sky (RenderSettings) when clearSky, else to this colour.
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
  bool clearSky = true;
  // Cameras draw in increasing depth, each over the previous ones.
  float depth = 0;
  // Null: the window.
  std::shared_ptr<RenderTexture> targetTexture;
  // The part of the target drawn into, 0..1 on each side from the bottom left.
  Rect rect{0, 0, 1, 1};
  // Per-vertex lighting is the cheap mode of the low quality level.
  enum class RenderingPath { VertexLit, Forward };
  RenderingPath renderingPath = RenderingPath::Forward;
  // Sun shadows in this camera's view: the side of the shadow map in
  // texels (0: no shadows), which the quality level chooses, and how far
  // from the camera they reach, in metres. A back end may draw a smaller
  // map where its graphics driver offers no larger one.
  int shadowMapSize = 2048;
  float shadowDistance = 80;

  // The first enabled camera of an active object tagged "MainCamera", in
  // creation order; null when there is none. Scenes name that object
  // "Main Camera" and must also give it the tag.
  static Camera* main();
  // Every live camera in creation order, enabled or not.
  static const std::vector<Camera*>& allCameras();
  // The enabled cameras of active objects in drawing order (by depth; equal
  // depths in creation order).
  static std::vector<Camera*> RenderOrder();

  // The target's size in pixels (the render texture, else the screen).
  int targetWidth() const;
  int targetHeight() const;
  // The camera's rect in target pixels.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the pixel rect (1 when it is empty).
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // z is the distance along forward at which the point lies.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point (perspective), or along forward
  // from the point on the near plane (orthographic).
  Ray ViewportPointToRay(Vector2 viewport) const;
  Ray ScreenPointToRay(Vector2 pixel) const;

  // A conservative test against the six frustum planes.
  bool SphereInFrustum(Vector3 center, float radius) const;
  // The distance at which objects on `layer` stop being drawn.
  float CullDistance(int layer) const;
  // Whether bounds `b` lie within CullDistance(layer), measured as
  // layerCullSpherical says.
  bool WithinCullDistance(const Bounds& b, int layer) const;
  // Gives every layer its distance at once (0: the far plane) and the way
  // of measuring it.
  void SetLayerCullDistances(const float (&distances)[32], bool spherical);

  // Draws this camera into its target now, outside the frame's normal
  // rendering, so that a caller can read targetTexture->readback right
  // away. Does nothing until a back end installs its renderer.
  void Render();
  static void SetImmediateRenderer(std::function<void(Camera&)> renderer);

 private:
  // Half the view's width and height at one metre in front (perspective),
  // or in metres (orthographic).
  Vector2 HalfExtent() const;
};

}  // namespace vantrel
