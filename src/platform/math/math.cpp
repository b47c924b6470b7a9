#include "platform/math/math.h"

#include <algorithm>
#include <climits>

namespace vantrel {

namespace {

// Shorter than this, a vector has no usable direction.
constexpr float kNormalizeEpsilon = 1e-5f;
// Above this |dot|, two unit quaternions count as the same rotation; it hides
// the rounding left by a chain of products.
constexpr float kQuaternionDotEqual = 1.0f - 1e-6f;

// Converts a double to int with saturation, so that a huge or NaN input never
// reaches the undefined float-to-int conversion.
int SaturateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// Nearest integer with halves going to the even neighbour. Done by hand rather
// than with rint() so that it does not depend on the floating-point rounding
// mode. Every float is exact as a double, and so is v - floor(v).
double RoundHalfToEven(double v) {
  const double lower = std::floor(v);
  const double diff = v - lower;
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1.0;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  double ax = a.x, ay = a.y, az = a.z, aw = a.w;
  double bx = b.x, by = b.y, bz = b.z, bw = b.w;
  const double na = std::sqrt(ax * ax + ay * ay + az * az + aw * aw);
  const double nb = std::sqrt(bx * bx + by * by + bz * bz + bw * bw);
  if (na < Mathf::Epsilon || nb < Mathf::Epsilon) return Quaternion::identity();
  ax /= na, ay /= na, az /= na, aw /= na;
  bx /= nb, by /= nb, bz /= nb, bw /= nb;
  double dot = ax * bx + ay * by + az * bz + aw * bw;
  // q and -q are the same rotation; flipping b takes the short way round.
  if (dot < 0) {
    bx = -bx, by = -by, bz = -bz, bw = -bw;
    dot = -dot;
  }
  double wa, wb;
  if (dot > 0.9999995) {
    // Nearly equal: sin(theta) would vanish, and a normalised lerp is exact
    // to float precision here.
    wa = 1.0 - t;
    wb = t;
  } else {
    const double theta = std::acos(std::min(dot, 1.0));
    const double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  const Quaternion r(static_cast<float>(wa * ax + wb * bx), static_cast<float>(wa * ay + wb * by),
                     static_cast<float>(wa * az + wb * bz), static_cast<float>(wa * aw + wb * bw));
  return r.normalized();
}

// Wraps degrees into [0, 360); rounding can push a value just below 0 up to
// exactly 360, which is folded back to 0.
float WrapDegrees(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  float f = static_cast<float>(r);
  if (f >= 360.0f) f = 0.0f;
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------
// Vector2

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
  const float m = magnitude();
  return m > kNormalizeEpsilon ? *this / m : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  t = Mathf::Clamp01(t);
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  const Vector2 to = target - current;
  const float sqr = to.sqrMagnitude();
  if (sqr == 0 || (maxDelta >= 0 && sqr <= maxDelta * maxDelta)) return target;
  return current + to / std::sqrt(sqr) * maxDelta;
}

// ---------------------------------------------------------------------------
// Vector3

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
  const float m = magnitude();
  return m > kNormalizeEpsilon ? *this / m : zero();
}

Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  const Vector3 to = target - current;
  const float sqr = to.sqrMagnitude();
  if (sqr == 0 || (maxDelta >= 0 && sqr <= maxDelta * maxDelta)) return target;
  return current + to / std::sqrt(sqr) * maxDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqr = Dot(onNormal, onNormal);
  if (sqr < Mathf::Epsilon) return zero();
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  const float sqr = Dot(planeNormal, planeNormal);
  if (sqr < Mathf::Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  // atan2 of |cross| and dot stays accurate for tiny and near-180 angles,
  // where acos of the cosine loses most of its digits.
  const double fx = from.x, fy = from.y, fz = from.z;
  const double tx = to.x, ty = to.y, tz = to.z;
  const double lengths = std::sqrt((fx * fx + fy * fy + fz * fz) * (tx * tx + ty * ty + tz * tz));
  if (lengths < 1e-15) return 0;
  const double cx = fy * tz - fz * ty, cy = fz * tx - fx * tz, cz = fx * ty - fy * tx;
  const double sine = std::sqrt(cx * cx + cy * cy + cz * cz);
  const double cosine = fx * tx + fy * ty + fz * tz;
  return static_cast<float>(std::atan2(sine, cosine) * (180.0 / Mathf::kPi));
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
  return v;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // The critically damped spring of Game Programming Gems 4 (8.1), with the
  // exponential approximated by a polynomial that is stable for any step.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vector3 change = current - target;
  const Vector3 originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float sqr = change.sqrMagnitude();
  if (sqr > maxChange * maxChange) change = change / std::sqrt(sqr) * maxChange;
  target = current - change;

  const Vector3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = target + (change + temp) * decay;

  // Landing past the target means the spring would swing back; stop there.
  if (Dot(originalTarget - current, output - originalTarget) > 0) {
    output = originalTarget;
    velocity = zero();
  }
  return output;
}

// ---------------------------------------------------------------------------
// Quaternion

Quaternion Quaternion::Euler(float x, float y, float z) {
  // Closed form of AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
  const double h = 0.5 * Mathf::kPi / 180.0;
  const double cx = std::cos(x * h), sx = std::sin(x * h);
  const double cy = std::cos(y * h), sy = std::sin(y * h);
  const double cz = std::cos(z * h), sz = std::sin(z * h);
  return {static_cast<float>(sx * cy * cz + cx * sy * sz),
          static_cast<float>(cx * sy * cz - sx * cy * sz),
          static_cast<float>(cx * cy * sz - sx * sy * cz),
          static_cast<float>(cx * cy * cz + sx * sy * sz)};
}

Vector3 Quaternion::eulerAngles() const {
  // With half angles a = x/2, b = y/2, c = z/2, the product qY * qX * qZ gives
  //   w + x = (cos a + sin a) cos(b - c),  y - z = (cos a + sin a) sin(b - c),
  //   w - x = (cos a - sin a) cos(b + c),  y + z = (cos a - sin a) sin(b + c).
  // Taking the pitch in [-90, 90] makes both factors non-negative, so each
  // pair yields its angle with atan2. This stays well conditioned right up to
  // the gimbal lock at +-90 degrees pitch, where one pair becomes (0, 0) and
  // atan2 quietly puts the whole turn into yaw.
  double qx = x, qy = y, qz = z, qw = w;
  const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (n < Mathf::Epsilon) return Vector3::zero();
  qx /= n, qy /= n, qz /= n, qw /= n;
  const double plus = std::hypot(qw + qx, qy - qz);   // cos a + sin a
  const double minus = std::hypot(qw - qx, qy + qz);  // cos a - sin a
  const double pi = Mathf::kPi;
  const double pitch = 2.0 * std::atan2(plus, minus) - pi / 2;
  // Below this a factor is float noise. Its angle is then undefined, and is
  // chosen to give zero roll, so a locked rotation reads back as pure yaw.
  constexpr double kLocked = 1e-6;
  double difference = 0, sum = 0;  // b - c and b + c
  if (plus > kLocked) difference = std::atan2(qy - qz, qw + qx);
  if (minus > kLocked) sum = std::atan2(qy + qz, qw - qx);
  if (minus <= kLocked) sum = difference;
  if (plus <= kLocked) difference = sum;
  const double yaw = sum + difference;
  const double roll = sum - difference;
  const double toDegrees = 180.0 / pi;
  return {WrapDegrees(pitch * toDegrees), WrapDegrees(yaw * toDegrees),
          WrapDegrees(roll * toDegrees)};
}

Quaternion Quaternion::normalized() const {
  const float m = std::sqrt(Dot(*this, *this));
  if (m < Mathf::Epsilon) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  const double half = degrees * (0.5 * Mathf::kPi / 180.0);
  const float s = static_cast<float>(std::sin(half));
  return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r == Vector3::zero()) {
    // Up is parallel to forward (or zero): any roll is as good as another,
    // so take the shortest turn from +Z.
    return FromToRotation(Vector3::forward(), f);
  }
  const Vector3 u = Vector3::Cross(f, r);
  // The rotation matrix has the columns right, up, forward.
  const double m00 = r.x, m01 = u.x, m02 = f.x;
  const double m10 = r.y, m11 = u.y, m12 = f.y;
  const double m20 = r.z, m21 = u.z, m22 = f.z;
  const double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  // Divide by the largest of the four candidate components to stay accurate.
  if (trace > 0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                    static_cast<float>(qw))
      .normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  const float d = Vector3::Dot(a, b);
  if (d < -0.999999f) {
    // Opposite directions: turn half way round about any perpendicular axis.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  // (a x b, 1 + a.b) is the half-way quaternion scaled by 2 cos(theta / 2).
  const Vector3 c = Vector3::Cross(a, b);
  return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Inverse(Quaternion q) {
  const float n = Dot(q, q);
  if (n == 0) return {-q.x, -q.y, -q.z, q.w};
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  const float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  const float u = 1.0f - t;
  const float v = t * sign;
  return Quaternion(u * a.x + v * b.x, u * a.y + v * b.y, u * a.z + v * b.z, u * a.w + v * b.w)
      .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0) return to;
  const float t = maxDegrees / angle;
  // Arriving returns `to` itself, so callers can compare against it.
  if (t >= 1) return to;
  return SlerpUnclamped(from, to, t);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const double na = Dot(a, a), nb = Dot(b, b);
  if (na <= 0 || nb <= 0) return 0;
  const double dot = std::min(std::fabs(Dot(a, b) / std::sqrt(na * nb)), 1.0);
  if (dot > kQuaternionDotEqual) return 0;
  return static_cast<float>(std::acos(dot) * 2.0 * (180.0 / Mathf::kPi));
}

Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
  // The rotation matrix of q applied to v, without building q * v * q^-1.
  const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

// ---------------------------------------------------------------------------
// Color

Color Color::Lerp(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
  if (s == 0) return {v, v, v, 1};
  if (v == 0) return black();
  // Hue wraps, so 1 is red again like 0.
  const float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
  const float i = std::floor(sector);
  const float f = sector - i;
  const float p = v * (1 - s);
  const float q = v * (1 - s * f);
  const float t = v * (1 - s * (1 - f));
  switch (static_cast<int>(i)) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  // The dominant channel picks the sixth of the hue circle; the other two
  // place the hue inside it.
  float offset, dominant, c1, c2;
  if (c.b > c.g && c.b > c.r) {
    offset = 4, dominant = c.b, c1 = c.r, c2 = c.g;
  } else if (c.g > c.r) {
    offset = 2, dominant = c.g, c1 = c.b, c2 = c.r;
  } else {
    offset = 0, dominant = c.r, c1 = c.g, c2 = c.b;
  }
  v = dominant;
  if (v == 0) {
    h = 0;
    s = 0;
    return;
  }
  const float range = v - std::min(c1, c2);
  if (range != 0) {
    s = range / v;
    h = offset + (c1 - c2) / range;
  } else {
    s = 0;
    h = offset + (c1 - c2);
  }
  h /= 6;
  if (h < 0) h += 1;
}

// ---------------------------------------------------------------------------
// Mathf

namespace Mathf {

float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

int Clamp(int v, int lo, int hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0;
  return Clamp01((v - a) / (b - a));
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // The same spring as Vector3::SmoothDamp, on one axis.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;

  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;

  // Landing past the target means the spring would swing back; stop there.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed,
                    deltaTime);
}

float Repeat(float t, float length) {
  // Clamped because rounding can land a hair outside; a result equal to
  // `length` is the same place as 0 and is reported as 0.
  const float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
  return r >= length ? 0.0f : r;
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

int RoundToInt(float v) { return SaturateToInt(RoundHalfToEven(v)); }

float Round(float v) { return static_cast<float>(RoundHalfToEven(v)); }

int FloorToInt(float v) { return SaturateToInt(std::floor(static_cast<double>(v))); }

int CeilToInt(float v) { return SaturateToInt(std::ceil(static_cast<double>(v))); }

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

}  // namespace Mathf

}  // namespace vantrel
