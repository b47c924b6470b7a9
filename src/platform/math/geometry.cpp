/*
 * Implements the box, ray and matrix arithmetic declared in the header. Boxes are stored as centre
 * and size, so the box tests first derive the two corners, and growing a box goes back through
 * SetMinMax. Matrices are mostly built by filling in an identity, and TRS, LookAt and View all
 * rest on Rotate. Failure is reported in the result, as a false return or a zero matrix, not by an
 * exception.
 */
#include "platform/math/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrel {

// ---------------------------------------------------------------------------
// Bounds

void Bounds::SetMinMax(Vector3 lo, Vector3 hi) {
  center = (lo + hi) * 0.5f;
  size = hi - lo;
}

bool Bounds::Contains(Vector3 p) const {
  const Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::Encapsulate(Vector3 p) {
  const Vector3 lo = min(), hi = max();
  // Both old corners were copied out above, since SetMinMax overwrites the centre and size they
  // derive from.
  SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
            {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
}

void Bounds::Encapsulate(const Bounds& other) {
  // Two opposite corners are enough, because the box is axis-aligned and each axis is widened on
  // its own.
  Encapsulate(other.min());
  Encapsulate(other.max());
}

// The centre stays put: size 2 expanded by 1 becomes 3, so each face moves out by 0.5.
void Bounds::Expand(float amount) { size += Vector3(amount, amount, amount); }

bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  // Boxes overlap only if their ranges overlap on all three axes. Touching faces count.
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
         a1.z >= b0.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
  const Vector3 lo = min(), hi = max();
  // std::clamp requires lo <= hi, so the size must not be negative on any axis.
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
  const float lo[3] = {min().x, min().y, min().z};
  const float hi[3] = {max().x, max().y, max().z};
  const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  // The ray is inside the box between tNear and tFar, and each axis narrows that interval.
  // Starting tNear at 0 discards whatever lies behind the origin.
  float tNear = 0, tFar = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them, and dividing by d[i] would give
    // infinity or NaN. It misses unless its origin already lies between them.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - o[i]) / d[i], t1 = (hi[i] - o[i]) / d[i];
    // A ray going in the negative direction meets the hi face first. With faces at 1 and 3, origin
    // 5 and direction -1, t0 = 4 and t1 = 2 are swapped to enter at 2 and leave at 4.
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  // On a miss the function has already returned, so the caller's value is left untouched.
  if (distance) *distance = tNear;
  return true;
}

// ---------------------------------------------------------------------------
// Matrix4x4

Matrix4x4::Matrix4x4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

Matrix4x4 Matrix4x4::zero() {
  Matrix4x4 r;
  // The default constructor makes an identity, so its diagonal has to be cleared too.
  std::fill(std::begin(r.m), std::end(r.m), 0.0f);
  return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  Matrix4x4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // The columns are the images of the three axes.
  const Vector3 cols[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
  // Starting from the identity leaves the last row and column as 0, 0, 0, 1, so the result is
  // affine with no translation.
  Matrix4x4 r;
  for (int c = 0; c < 3; ++c) {
    r(0, c) = cols[c].x;
    r(1, c) = cols[c].y;
    r(2, c) = cols[c].z;
  }
  return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
  Matrix4x4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 r = Rotate(rotation);
  const float s[3] = {scale.x, scale.y, scale.z};
  // Scaling column c by s[c] equals Rotate * Scale without a full product. It must come before the
  // translation is written, which is not scaled.
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r(row, c) *= s[c];
  r(0, 3) = position.x;
  r(1, 3) = position.y;
  r(2, 3) = position.z;
  return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  // When `from` equals `to`, LookRotation gets a zero vector and returns the identity, leaving
  // only the translation.
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::View(Vector3 eye, Quaternion rotation) {
  // The inverse of a rigid motion: transposed rotation, rotated-back translation.
  const Matrix4x4 rot = Rotate(rotation);
  Matrix4x4 r;
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) r(row, c) = rot(c, row);
  // r holds only the transposed rotation at this point, so this is the eye position in view axes.
  // Negating it moves the eye to the origin: an unrotated eye at z = -10 sees the world origin at
  // depth 10.
  const Vector3 t = r.MultiplyVector(eye);
  r(0, 3) = -t.x;
  r(1, 3) = -t.y;
  r(2, 3) = -t.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  // The cotangent of half the angle: 90 degrees gives f = 1, so a point as high as it is deep
  // lands on the top edge.
  const float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 r = zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // With near 1 and far 3 these two terms are 2 and -3. Depth 1 gives (2 - 3) / 1 = -1 and depth 3
  // gives (6 - 3) / 3 = 1. The planes must differ, or the division is by zero.
  r(2, 2) = (zFar + zNear) / (zFar - zNear);
  r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  r(3, 2) = 1.0f;  // clip w = view depth (+Z forward)
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  // The identity's bottom row keeps clip w at 1, so there is no perspective. For left 0 and right
  // 10 the x scale is 0.2 and the offset -1, which maps 0 to -1 and 10 to 1.
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = 2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
  return r;
}

namespace {
// Cofactor expansion of a 4x4 stored in 16 floats. The formula holds for
// either storage order, since inverting commutes with transposing.
bool Invert(const float* a, float* out, float* det) {
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // The determinant reuses the cofactors already computed for the first column of the inverse.
  const float d = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  if (det) *det = d;
  // Without an output array the caller wants only the determinant, which is already stored.
  if (!out) return d != 0;
  // Only an exact zero counts as singular, so a nearly singular matrix is still inverted, with
  // large elements. An overflowed or NaN determinant is refused as well.
  if (d == 0 || !std::isfinite(d)) return false;
  for (int i = 0; i < 16; ++i) out[i] = inv[i] / d;
  return true;
}
}  // namespace

Matrix4x4 Matrix4x4::inverse() const {
  Matrix4x4 r;
  if (!Invert(m, r.m, nullptr)) return zero();
  return r;
}

float Matrix4x4::determinant() const {
  float d = 0;
  // The return value can be ignored, because d is written before any check.
  Invert(m, nullptr, &d);
  return d;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 v = *this * Vector4(p.x, p.y, p.z, 1);
  // A w of 0 has no finite projection, so the coordinates are returned undivided.
  const float w = v.w == 0 ? 1.0f : v.w;
  return {v.x / w, v.y / w, v.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r = Matrix4x4::zero();
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, c);
      // r is a separate matrix, so a and b stay intact while their elements are still being read.
      r(row, c) = s;
    }
  return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
          a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix) {
  // The extents of a transformed box are the absolute matrix times the
  // extents: each world axis gathers the largest reach of every local axis.
  const Vector3 e = local.extents();
  Vector3 we;
  float* out[3] = {&we.x, &we.y, &we.z};
  for (int row = 0; row < 3; ++row)
    *out[row] = std::fabs(matrix(row, 0)) * e.x + std::fabs(matrix(row, 1)) * e.y +
                std::fabs(matrix(row, 2)) * e.z;
  // The doubling turns extents back into the full size Bounds expects. Extents (1, 2, 3) turned 90
  // degrees about z become (2, 1, 3), giving size (4, 2, 6).
  return Bounds(matrix.MultiplyPoint3x4(local.center), we * 2.0f);
}

}  // namespace vantrel
