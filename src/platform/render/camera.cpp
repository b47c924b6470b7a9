/*
 * Turns a camera's pose, lens and target rectangle into matrices, point conversions, picking rays
 * and visibility tests. Sizes flow one way: target size gives the pixel rect, that gives the
 * aspect, and the aspect gives the half extents on which the projections and the sphere test rest.
 * Screen conversions go through viewport space, so both directions share the same formulas. Two
 * process-wide statics sit beside this: the list of live cameras, kept by constructor and
 * destructor, and the renderer behind immediate draws.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/application.h"

namespace vantrel {

namespace {
// Built on first call, so a camera constructed during static initialisation still finds the list
// ready. The pointers are not owned.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
std::function<void(Camera&)>& ImmediateRenderer() {
  static std::function<void(Camera&)> renderer;
  return renderer;
}
}  // namespace

// A width or height of zero or less becomes 1, so a texture never has an empty side.
RenderTexture::RenderTexture(int width, int height, const std::string& name_)
    : name(name_), width_(std::max(1, width)), height_(std::max(1, height)) {}

Camera::Camera() { Cameras().push_back(this); }
Camera::~Camera() { std::erase(Cameras(), this); }

const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::RenderOrder() {
  std::vector<Camera*> order;
  for (Camera* c : Cameras())
    if (c->isActiveAndEnabled()) order.push_back(c);
  // The sort must be stable: the list is in creation order, and equal depths have to keep it.
  std::stable_sort(order.begin(), order.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return order;
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const {
  return targetTexture ? targetTexture->height() : Screen::height();
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  // On an 800x600 target, a rect of {0.5, 0, 0.5, 1} gives {400, 0, 400, 600}.
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtent() const {
  const float halfHeight =
      orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  // With a 90 degree field of view and aspect 2, tan(45°) gives a half height of 1 and a half
  // width of 2.
  return {halfHeight * aspect(), halfHeight};
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::View(transform().position(), transform().rotation());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  // Unit scale keeps the object's own scale out of the matrix.
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    const Vector2 h = HalfExtent();
    return Matrix4x4::Ortho(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 v = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
  const Vector2 h = HalfExtent();
  float sx = h.x, sy = h.y;
  if (!orthographic) {
    // A point in the camera's plane has no projection; a tiny depth of the
    // right sign keeps the result finite and on the correct side.
    const float z = std::fabs(v.z) < 1e-7f ? std::copysign(1e-7f, v.z) : v.z;
    sx *= z;
    sy *= z;
  }
  // At 90 degrees and aspect 1, view point (1, 0, 2) has sx = 2 and lands at (0.75, 0.5). The
  // returned depth is the true one, negative behind the camera, so callers must check its sign.
  return {(v.x / sx + 1) * 0.5f, (v.y / sy + 1) * 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
  const Rect r = pixelRect();
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0,
          r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  const Vector2 h = HalfExtent();
  const float scale = orthographic ? 1.0f : vp.z;
  // Undoes the projection: (0.75, 0.5, 2) gives (0.5 * 1 * 2, 0, 2), the view point (1, 0, 2)
  // again. In perspective, depth 0 collapses to the eye.
  const Vector3 view((vp.x * 2 - 1) * h.x * scale, (vp.y * 2 - 1) * h.y * scale, vp.z);
  return transform().position() + transform().rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector2 vp) const {
  const Vector3 onNear = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
  if (orthographic) return Ray(onNear, transform().forward());
  // The direction runs from the eye to the near-plane point, so nearClipPlane must not be 0, where
  // the two coincide.
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(Vector2 pixel) const {
  const Vector3 vp = ScreenToViewportPoint({pixel.x, pixel.y, 0});
  return ViewportPointToRay({vp.x, vp.y});
}

bool Camera::SphereInFrustum(Vector3 center, float radius) const {
  const Vector3 c = Quaternion::Inverse(transform().rotation()) * (center - transform().position());
  if (c.z + radius < nearClipPlane || c.z - radius > farClipPlane) return false;
  const Vector2 h = HalfExtent();
  if (orthographic) return std::fabs(c.x) - h.x <= radius && std::fabs(c.y) - h.y <= radius;
  // Each side plane passes through the eye; its outward normal is
  // (±1, 0, -h.x) or (0, ±1, -h.y) before normalising.
  const float nx = std::sqrt(1 + h.x * h.x), ny = std::sqrt(1 + h.y * h.y);
  // The absolute values fold left onto right and bottom onto top, so two tests cover four planes.
  // With h.x = 1 and c = (3, 0, 2) the distance is 1 / 1.414, about 0.71: radius 1 passes, 0.5
  // fails.
  return (std::fabs(c.x) - h.x * c.z) / nx <= radius && (std::fabs(c.y) - h.y * c.z) / ny <= radius;
}

float Camera::CullDistance(int layer) const {
  if (layer >= 0 && layer < 32 && layerCullDistances[layer] > 0)
    return std::min(layerCullDistances[layer], farClipPlane);
  return farClipPlane;
}

bool Camera::WithinCullDistance(const Bounds& b, int layer) const {
  const float reach = CullDistance(layer);
  const Vector3 eye = transform().position();
  if (layerCullSpherical) return b.SqrDistance(eye) <= reach * reach;
  // The nearest depth of the box along the view axis.
  const Vector3 f = transform().forward();
  const Vector3 e = b.extents();
  // The subtracted sum is the box's half size along the view axis. Looking down +Z at a box 10 m
  // ahead with extents (1, 1, 2), nearest is 8. Boxes behind the eye come out negative and pass,
  // since this tests distance alone.
  const float nearest = Vector3::Dot(b.center - eye, f) -
                        (std::fabs(f.x) * e.x + std::fabs(f.y) * e.y + std::fabs(f.z) * e.z);
  return nearest <= reach;
}

void Camera::SetLayerCullDistances(const float (&distances)[32], bool spherical) {
  std::copy(std::begin(distances), std::end(distances), std::begin(layerCullDistances));
  layerCullSpherical = spherical;
}

void Camera::Render() {
  // Calling an empty std::function throws, hence the check.
  if (ImmediateRenderer()) ImmediateRenderer()(*this);
}

void Camera::SetImmediateRenderer(std::function<void(Camera&)> renderer) {
  // Replaces the previous renderer; an empty function makes Render() do nothing again.
  ImmediateRenderer() = std::move(renderer);
}

}  // namespace vantrel
