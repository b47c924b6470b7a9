#include "desktop/shadow_map.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

bool ShadowFit::Covers(const Bounds& bounds) const {
  const Vector3 p = lightView.MultiplyPoint3x4(bounds.center);
  const float reach = bounds.extents().magnitude();
  return std::fabs(p.x) <= radius + reach && std::fabs(p.y) <= radius + reach && p.z >= -reach &&
         p.z <= depthRange + reach;
}

ShadowFit FitSunShadow(Vector3 eye, Vector3 forward, float fovDegrees, float aspect,
                       float nearPlane, float distance, Vector3 sunDirection, int size) {
  ShadowFit fit;
  const float n = std::max(nearPlane, 0.01f);
  const float d = std::max(distance, n + 0.1f);
  // Half the diagonal of the frustum's section at depth 1.
  const float tanY = std::tan(fovDegrees * 0.5f * Mathf::Deg2Rad);
  const float k = tanY * std::sqrt(1 + aspect * aspect);
  const float rn = n * k, rf = d * k;
  // The sphere through the corners of both the near and the far section,
  // centred on the view axis; a wide lens puts the centre at the far
  // section itself.
  float z = (d * d + rf * rf - n * n - rn * rn) / (2 * (d - n));
  z = std::clamp(z, n, d);
  const float radius =
      std::max(std::sqrt((d - z) * (d - z) + rf * rf), std::sqrt((z - n) * (z - n) + rn * rn));

  Vector3 sun = sunDirection.sqrMagnitude() > 1e-8f ? sunDirection.normalized() : Vector3::down();
  const Vector3 up = std::fabs(sun.y) > 0.99f ? Vector3::forward() : Vector3::up();
  const Quaternion rotation = Quaternion::LookRotation(sun, up);
  const int texels = std::max(1, size);
  const float texel = 2 * radius / static_cast<float>(texels);

  // The centre moves across the sun's view in whole texels.
  const Vector3 onAxis = eye + forward.normalized() * z;
  Vector3 local = Quaternion::Inverse(rotation) * onAxis;
  local.x = std::floor(local.x / texel + 0.5f) * texel;
  local.y = std::floor(local.y / texel + 0.5f) * texel;
  const Vector3 centre = rotation * local;

  fit.centre = centre;
  fit.radius = radius;
  fit.depthRange = kShadowCasterReach + 2 * radius;
  fit.texelSize = texel;
  fit.distance = d;
  const Vector3 sunEye = centre - sun * (kShadowCasterReach + radius);
  fit.lightView = Matrix4x4::View(sunEye, rotation);
  const Matrix4x4 projection =
      Matrix4x4::Ortho(-radius, radius, -radius, radius, 0, fit.depthRange);
  fit.viewProjection = projection * fit.lightView;
  fit.toTexture = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f}) *
                  fit.viewProjection;
  return fit;
}

ShadowMap::~ShadowMap() { Release(); }

void ShadowMap::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  size_ = 0;
}

bool ShadowMap::Ensure(int size) {
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  // Past 4096 texels a side the map costs more memory (64 MiB there) than
  // the view near the car gains from it.
  const int wanted = std::clamp(size, 256, std::clamp(static_cast<int>(largest), 256, 4096));
  if (fbo_ && size_ == wanted) return true;
  if (wanted == refusedSize_) return false;
  Release();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, wanted, wanted, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Filtered comparison: each lookup blends the tests of four texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!complete || glGetError() != GL_NO_ERROR) {
    Release();
    refusedSize_ = wanted;
    return false;
  }
  size_ = wanted;
  return true;
}

void ShadowMap::BeginCasters() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Both sides cast: many of the city's meshes are open shells (walls,
  // roofs, signs). The slope-scaled offset keeps faces lit by the sun from
  // shading themselves; the receivers' normal offset does the rest.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

void ShadowMap::EndCasters() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace vantrel
