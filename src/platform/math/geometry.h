// Geometry shared by rendering and picking: axis-aligned boxes, rays and
// 4x4 matrices.
//
// Matrix4x4 is column-major (element at row r, column c is m[c * 4 + r]), so
// data() goes to glUniformMatrix4fv without transposing. Points are column
// vectors: M * p, and A * B applies B first.
//
// The camera matrices keep the world's left-handed convention all the way
// down. View space has the camera at the origin looking along +Z with +X
// right and +Y up. Perspective() and Ortho() map it to OpenGL clip space:
// clip w is the view depth, and normalised depth runs from -1 at the near
// plane to +1 at the far plane (glDepthFunc(GL_LESS), the default
// glClipControl). Because view space and OpenGL's normalised device space are
// both left-handed, no mirror happens on the way: a face that is clockwise
// seen from outside in the world is clockwise on screen, so the renderer sets
// glFrontFace(GL_CW) and culls GL_BACK.
//
// Threading: plain values, no shared state.
#pragma once

#include "platform/math/math.h"

namespace vantrel {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length

  Ray() = default;
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box given by its centre and its full size.
struct Bounds {
  Vector3 center;
  Vector3 size;

  Bounds() = default;
  Bounds(Vector3 center_, Vector3 size_) : center(center_), size(size_) {}

  Vector3 extents() const { return size * 0.5f; }
  Vector3 min() const { return center - extents(); }
  Vector3 max() const { return center + extents(); }
  void SetMinMax(Vector3 min, Vector3 max);

  // Faces count as inside.
  bool Contains(Vector3 point) const;
  // Grows the box to hold the point or box. As in the engine the game was
  // written for, a default box (zero size at the origin) keeps the origin, so
  // start from Bounds(firstPoint, zero) when that matters.
  void Encapsulate(Vector3 point);
  void Encapsulate(const Bounds& other);
  // Grows the size by `amount` on every axis (half on each side).
  void Expand(float amount);
  bool Intersects(const Bounds& other) const;
  Vector3 ClosestPoint(Vector3 point) const;
  // Squared distance from the point to the box; 0 inside.
  float SqrDistance(Vector3 point) const;
  // Slab test. On a hit, `distance` (if given) is where the ray enters the
  // box, 0 when the origin is inside.
  bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
};

struct Matrix4x4 {
  float m[16];

  // The identity (unlike the engine the game was written for, whose default
  // is all zeros: a zero matrix is never what a caller here wants).
  Matrix4x4();
  static Matrix4x4 identity() { return Matrix4x4(); }
  static Matrix4x4 zero();

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  const float* data() const { return m; }

  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 s);
  // Scale first, then rotation, then translation: a Transform's local matrix.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  // An object-to-world matrix at `from` whose +Z looks at `to`.
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up = Vector3::up());
  // The world-to-view matrix of a camera at `eye` turned by `rotation`.
  static Matrix4x4 View(Vector3 eye, Quaternion rotation);
  // Vertical field of view in degrees; see the file comment for the depth range.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  // The zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;

  // With the perspective divide (for projections).
  Vector3 MultiplyPoint(Vector3 p) const;
  // Affine: ignores the bottom row (for object and view matrices).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // Direction: no translation.
  Vector3 MultiplyVector(Vector3 v) const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
};

// The box around `local` once transformed by the affine `matrix`.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& matrix);

}  // namespace vantrel
