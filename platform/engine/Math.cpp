#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/Numbers.h"

namespace engine {

using core::FormatFixed;

// ---- text ---------------------------------------------------------------------

namespace {

std::string Join(const float* v, int n, int decimals, const char* open = "(", const char* close = ")") {
  std::string out = open;
  for (int i = 0; i < n; ++i) {
    if (i) out += ", ";
    out += FormatFixed(v[i], decimals);
  }
  out += close;
  return out;
}

float Wrap360(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  float f = static_cast<float>(r);
  if (!(f < 360.0f) || f == 0.0f) f = 0.0f;  // rounding up to 360, and -0
  return f;
}

struct DQuat {
  double x, y, z, w;
};

DQuat Mul(const DQuat& a, const DQuat& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotation matrix (row, column) to quaternion; w >= 0 whenever the trace is positive.
Quaternion FromMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                      double m21, double m22) {
  double trace = m00 + m11 + m22;
  double x, y, z, w;
  if (trace > 0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    w = 0.25 * s;
    x = (m21 - m12) / s;
    y = (m02 - m20) / s;
    z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    w = (m21 - m12) / s;
    x = 0.25 * s;
    y = (m01 + m10) / s;
    z = (m02 + m20) / s;
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    w = (m02 - m20) / s;
    x = (m01 + m10) / s;
    y = 0.25 * s;
    z = (m12 + m21) / s;
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    w = (m10 - m01) / s;
    x = (m02 + m20) / s;
    y = (m12 + m21) / s;
    z = 0.25 * s;
  }
  double n = std::sqrt(x * x + y * y + z * z + w * w);
  return Quaternion(static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
                    static_cast<float>(w / n));
}

}  // namespace

// ---- Mathf --------------------------------------------------------------------

namespace Mathf {

float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}
float InverseLerp(float a, float b, float value) {
  if (a != b) return Clamp01((value - a) / (b - a));
  return 0.0f;
}
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}
float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = (output - originalTo) / deltaTime;
  }
  return output;
}
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
bool Approximately(float a, float b) {
  return std::fabs(b - a) < Max(0.000001f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}
float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

float Abs(float f) { return std::fabs(f); }
int Abs(int i) { return i < 0 ? (i == std::numeric_limits<int>::min() ? i : -i) : i; }
float Sqrt(float f) { return std::sqrt(f); }
float Pow(float f, float p) { return std::pow(f, p); }
float Exp(float f) { return std::exp(f); }
float Log(float f) { return std::log(f); }
float Log(float f, float base) { return std::log(f) / std::log(base); }
float Log10(float f) { return std::log10(f); }
float Sin(float f) { return std::sin(f); }
float Cos(float f) { return std::cos(f); }
float Tan(float f) { return std::tan(f); }
float Asin(float f) { return std::asin(f); }
float Acos(float f) { return std::acos(f); }
float Atan(float f) { return std::atan(f); }
float Atan2(float y, float x) { return std::atan2(y, x); }
float Floor(float f) { return std::floor(f); }
float Ceil(float f) { return std::ceil(f); }
float Round(float f) {
  // Independent of the floating-point rounding mode.
  if (!std::isfinite(f)) return f;
  float lo = std::floor(f);
  float diff = f - lo;  // exact for floats
  if (diff < 0.5f) return lo;
  if (diff > 0.5f) return lo + 1.0f;
  return std::fmod(lo, 2.0f) == 0.0f ? lo : lo + 1.0f;
}

int ToIntChecked(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 2147483648.0) return std::numeric_limits<int>::max();
  if (d <= -2147483649.0) return std::numeric_limits<int>::min();
  return static_cast<int>(d);
}
int RoundToInt(float f) { return ToIntChecked(Round(f)); }
int FloorToInt(float f) { return ToIntChecked(std::floor(f)); }
int CeilToInt(float f) { return ToIntChecked(std::ceil(f)); }

float Min(float a, float b) { return a < b ? a : b; }
float Max(float a, float b) { return a > b ? a : b; }
int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
int NextPowerOfTwo(int value) {
  if (value <= 0) return 0;
  std::uint32_t v = static_cast<std::uint32_t>(value) - 1;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  ++v;
  return v > 0x40000000u ? 0x40000000 : static_cast<int>(v);
}
int ClosestPowerOfTwo(int value) {
  int next = NextPowerOfTwo(value);
  int prev = next >> 1;
  if (value - prev < next - value) return prev;
  return next;
}

}  // namespace Mathf

// ---- Vector2 ------------------------------------------------------------------

const Vector2 Vector2::zero{0, 0}, Vector2::one{1, 1}, Vector2::up{0, 1}, Vector2::down{0, -1},
    Vector2::left{-1, 0}, Vector2::right{1, 0};

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
float& Vector2::operator[](int i) { return i == 0 ? x : y; }
float Vector2::operator[](int i) const { return i == 0 ? x : y; }
float Vector2::sqrMagnitude() const { return x * x + y * y; }
float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector2 Vector2::normalized() const {
  float mag = magnitude();
  return mag > kEpsilon ? *this / mag : zero;
}
std::string Vector2::ToString() const { return ToString(2); }
std::string Vector2::ToString(int decimals) const {
  float v[] = {x, y};
  return Join(v, 2, decimals);
}
float Vector2::Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  Vector2 d = target - current;
  float sq = d.sqrMagnitude();
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + d / std::sqrt(sq) * maxDistanceDelta;
}
Vector2 Vector2::Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Vector2::Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
Vector2 Vector2::Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}
Vector2 Vector2::Perpendicular(Vector2 v) { return {-v.y, v.x}; }
Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) { return direction - 2.0f * Dot(direction, normal) * normal; }
float Vector2::Angle(Vector2 from, Vector2 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
Vector2& operator/=(Vector2& a, float d) { return a = a / d; }
bool operator==(Vector2 a, Vector2 b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy < Vector2::kEpsilon * Vector2::kEpsilon;
}

// ---- Vector3 ------------------------------------------------------------------

const Vector3 Vector3::zero{0, 0, 0}, Vector3::one{1, 1, 1}, Vector3::up{0, 1, 0}, Vector3::down{0, -1, 0},
    Vector3::left{-1, 0, 0}, Vector3::right{1, 0, 0}, Vector3::forward{0, 0, 1}, Vector3::back{0, 0, -1};

Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}
float& Vector3::operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
float Vector3::operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
float Vector3::sqrMagnitude() const { return x * x + y * y + z * z; }
float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector3 Vector3::normalized() const {
  float mag = magnitude();
  return mag > kEpsilon ? *this / mag : zero;
}
std::string Vector3::ToString() const { return ToString(2); }
std::string Vector3::ToString(int decimals) const {
  float v[] = {x, y, z};
  return Join(v, 3, decimals);
}
float Vector3::Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float la = a.magnitude(), lb = b.magnitude();
  if (la <= kEpsilon || lb <= kEpsilon) return LerpUnclamped(a, b, t);
  Vector3 na = a / la, nb = b / lb;
  float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(dot) * t;
  Vector3 rel = nb - na * dot;
  if (rel.magnitude() <= kEpsilon) {
    if (dot > 0) return LerpUnclamped(a, b, t);
    // Opposite: turn about any axis perpendicular to a.
    Vector3 axis = Cross(na, Vector3::right);
    if (axis.magnitude() <= kEpsilon) axis = Cross(na, Vector3::up);
    rel = Cross(axis.normalized(), na);
  }
  rel = rel.normalized();
  Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
  return dir * (la + (lb - la) * t);
}
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  Vector3 d = target - current;
  float sq = d.sqrMagnitude();
  if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + d / std::sqrt(sq) * maxDistanceDelta;
}
Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
  float la = current.magnitude(), lb = target.magnitude();
  if (la <= kEpsilon || lb <= kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
  float len = Mathf::MoveTowards(la, lb, maxMagnitudeDelta);
  Vector3 na = current / la, nb = target / lb;
  float angle = std::acos(Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f));
  if (angle <= maxRadiansDelta) return nb * len;
  Vector3 dir = Slerp(na, nb, maxRadiansDelta / angle).normalized();
  return dir * len;
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
  Vector3 out;
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = current - target;
  Vector3 originalTo = target;
  change = ClampMagnitude(change, maxSpeed * smoothTime);
  target = current - change;
  Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  out = target + (change + temp) * decay;
  if (Dot(originalTo - current, out - originalTo) > 0.0f) {
    out = originalTo;
    currentVelocity = zero;
  }
  return out;
}
Vector3 Vector3::Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector3 Vector3::Min(Vector3 a, Vector3 b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
Vector3 Vector3::Max(Vector3 a, Vector3 b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}
Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  float sq = Dot(onNormal, onNormal);
  if (sq < Mathf::Epsilon) return zero;
  return onNormal * (Dot(v, onNormal) / sq);
}
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  float sq = Dot(planeNormal, planeNormal);
  if (sq < Mathf::Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sq);
}
Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) { return direction - 2.0f * Dot(direction, normal) * normal; }
float Vector3::Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
Vector3& operator*=(Vector3& a, float d) { return a = a * d; }
Vector3& operator/=(Vector3& a, float d) { return a = a / d; }
bool operator==(Vector3 a, Vector3 b) {
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < Vector3::kEpsilon * Vector3::kEpsilon;
}

// ---- Vector4 ------------------------------------------------------------------

const Vector4 Vector4::zero{0, 0, 0, 0}, Vector4::one{1, 1, 1, 1};

float& Vector4::operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
float Vector4::operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
float Vector4::sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector4 Vector4::normalized() const {
  float mag = magnitude();
  return mag > kEpsilon ? *this / mag : zero;
}
std::string Vector4::ToString() const { return ToString(2); }
std::string Vector4::ToString(int decimals) const {
  float v[] = {x, y, z, w};
  return Join(v, 4, decimals);
}
float Vector4::Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
Vector4 Vector4::Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
Vector4 operator*(float d, Vector4 a) { return a * d; }
Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon; }

// ---- Quaternion ---------------------------------------------------------------

const Quaternion Quaternion::identity{0, 0, 0, 1};

float& Quaternion::operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
float Quaternion::operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  const double k = 3.14159265358979323846 / 360.0;  // degrees to half-angle radians
  DQuat qx{std::sin(ex * k), 0, 0, std::cos(ex * k)};
  DQuat qy{0, std::sin(ey * k), 0, std::cos(ey * k)};
  DQuat qz{0, 0, std::sin(ez * k), std::cos(ez * k)};
  DQuat q = Mul(Mul(qy, qx), qz);  // z first, then x, then y
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

Vector3 Quaternion::eulerAngles() const {
  double qx = x, qy = y, qz = z, qw = w;
  double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
  if (!(n > 0) || !std::isfinite(n)) return Vector3::zero;
  qx /= n, qy /= n, qz /= n, qw /= n;
  // M = Ry * Rx * Rz: m12 = -sin(x), m02 / m22 = tan(y), m10 / m11 = tan(z).
  double m00 = 1 - 2 * (qy * qy + qz * qz), m01 = 2 * (qx * qy - qw * qz), m02 = 2 * (qx * qz + qw * qy);
  double m10 = 2 * (qx * qy + qw * qz), m11 = 1 - 2 * (qx * qx + qz * qz);
  double m12 = 2 * (qy * qz - qw * qx), m22 = 1 - 2 * (qx * qx + qy * qy);
  double sx = std::clamp(-m12, -1.0, 1.0);
  const double r2d = 180.0 / 3.14159265358979323846;
  double ax = std::asin(sx) * r2d, ay, az;
  if (std::fabs(sx) < 0.999999) {
    ay = std::atan2(m02, m22) * r2d;
    az = std::atan2(m10, m11) * r2d;
  } else {
    // At a pole only y - z (looking down) or y + z (looking up) is defined: z reads 0.
    az = 0;
    ay = (sx > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00)) * r2d;
  }
  return {Wrap360(ax), Wrap360(ay), Wrap360(az)};
}

Quaternion Quaternion::normalized() const {
  float mag = std::sqrt(Dot(*this, *this));
  if (!(mag >= Mathf::Epsilon) || !std::isfinite(mag)) return identity;
  return {x / mag, y / mag, z / mag, w / mag};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  Quaternion q = normalized();
  double w = std::clamp(static_cast<double>(q.w), -1.0, 1.0);
  double a = 2.0 * std::acos(w);
  double s = std::sqrt(1.0 - w * w);
  angle = static_cast<float>(a * 180.0 / 3.14159265358979323846);
  if (s < 1e-6) {
    axis = Vector3::right;
  } else {
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
  }
}

std::string Quaternion::ToString() const { return ToString(5); }
std::string Quaternion::ToString(int decimals) const {
  float v[] = {x, y, z, w};
  return Join(v, 4, decimals);
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
  double ax = axis.x, ay = axis.y, az = axis.z;
  double len = std::sqrt(ax * ax + ay * ay + az * az);
  if (len < 1e-6 || !std::isfinite(len)) return identity;
  double half = angle * 3.14159265358979323846 / 360.0;
  double s = std::sin(half) / len;
  return {static_cast<float>(ax * s), static_cast<float>(ay * s), static_cast<float>(az * s),
          static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity;
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0.0f) return FromToRotation(Vector3::forward, f);
  Vector3 u = Vector3::Cross(f, r);
  // Columns are the images of right, up and forward.
  return FromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity;
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    if (axis.magnitude() < 1e-3f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  if (!(n > 0.0f)) return {0, 0, 0, 0};
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  double c = Dot(a, b);
  double bx = b.x, by = b.y, bz = b.z, bw = b.w;
  if (c < 0) {  // the short way round
    c = -c;
    bx = -bx, by = -by, bz = -bz, bw = -bw;
  }
  double wa, wb;
  if (c > 0.9995) {
    wa = 1.0 - t;
    wb = t;
  } else {
    double theta = std::acos(std::min(c, 1.0));
    double s = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  Quaternion q(static_cast<float>(wa * a.x + wb * bx), static_cast<float>(wa * a.y + wb * by),
               static_cast<float>(wa * a.z + wb * bz), static_cast<float>(wa * a.w + wb * bw));
  return q.normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  float sb = Dot(a, b) < 0.0f ? -t : t;
  float sa = 1.0f - t;
  return Quaternion(a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb).normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  if (d > 1.0f - kEpsilon) return 0.0f;
  return std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

float Quaternion::Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 p) {
  float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  return {(1 - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
          (xy + wz) * p.x + (1 - (xx + zz)) * p.y + (yz - wx) * p.z,
          (xz - wy) * p.x + (yz + wx) * p.y + (1 - (xx + yy)) * p.z};
}

bool operator==(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon; }

// ---- Color, Color32 -----------------------------------------------------------

const Color Color::red{1, 0, 0, 1}, Color::green{0, 1, 0, 1}, Color::blue{0, 0, 1, 1}, Color::white{1, 1, 1, 1},
    Color::black{0, 0, 0, 1}, Color::yellow{1, 0.921568632f, 0.0156862754f, 1}, Color::cyan{0, 1, 1, 1},
    Color::magenta{1, 0, 1, 1}, Color::gray{0.5f, 0.5f, 0.5f, 1}, Color::grey{0.5f, 0.5f, 0.5f, 1},
    Color::clear{0, 0, 0, 0};

Color::Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
float& Color::operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
float Color::operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
float Color::grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
float Color::maxColorComponent() const { return Mathf::Max(r, g, b); }
std::string Color::ToString() const { return ToString(3); }
std::string Color::ToString(int decimals) const {
  float v[] = {r, g, b, a};
  return Join(v, 4, decimals, "RGBA(", ")");
}
Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Color Color::LerpUnclamped(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color operator*(Color a, float d) { return {a.r * d, a.g * d, a.b * d, a.a * d}; }
Color operator*(float d, Color a) { return a * d; }
Color operator/(Color a, float d) { return {a.r / d, a.g / d, a.b / d, a.a / d}; }
bool operator==(Color a, Color b) { return Vector4(a) == Vector4(b); }

namespace {
std::uint8_t ToByte(float f) { return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(f) * 255.0f)); }
// A byte cast as the engine's language does it: truncate, then keep the low 8 bits.
std::uint8_t WrapByte(float f) { return static_cast<std::uint8_t>(Mathf::ToIntChecked(f) & 0xFF); }
}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
std::string Color32::ToString() const {
  return "RGBA(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ", " +
         std::to_string(a) + ")";
}
Color32 Color32::Lerp(Color32 a, Color32 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Color32 Color32::LerpUnclamped(Color32 a, Color32 b, float t) {
  auto ch = [t](std::uint8_t x, std::uint8_t y) { return WrapByte(x + (y - x) * t); };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

// ---- Rect ---------------------------------------------------------------------

const Rect Rect::zero{0, 0, 0, 0};

Rect Rect::MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }
void Rect::SetXMin(float v) {
  float oldMax = xMax();
  x = v;
  width = oldMax - x;
}
void Rect::SetYMin(float v) {
  float oldMax = yMax();
  y = v;
  height = oldMax - y;
}
void Rect::SetCenter(Vector2 c) {
  x = c.x - width / 2.0f;
  y = c.y - height / 2.0f;
}
bool Rect::Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
namespace {
Rect OrderedRect(const Rect& r) {
  Rect o = r;
  if (o.width < 0) {
    o.x += o.width;
    o.width = -o.width;
  }
  if (o.height < 0) {
    o.y += o.height;
    o.height = -o.height;
  }
  return o;
}
}  // namespace
bool Rect::Contains(Vector3 point, bool allowInverse) const {
  if (!allowInverse) return Contains(point);
  return OrderedRect(*this).Contains(point);
}
bool Rect::Overlaps(const Rect& o) const {
  return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}
bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
  if (!allowInverse) return Overlaps(other);
  return OrderedRect(*this).Overlaps(OrderedRect(other));
}
std::string Rect::ToString() const { return ToString(2); }
std::string Rect::ToString(int decimals) const {
  return "(x:" + FormatFixed(x, decimals) + ", y:" + FormatFixed(y, decimals) + ", width:" +
         FormatFixed(width, decimals) + ", height:" + FormatFixed(height, decimals) + ")";
}

// ---- Matrix4x4 ----------------------------------------------------------------

const Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
const Matrix4x4 Matrix4x4::zero{};

Vector4 Matrix4x4::GetColumn(int i) const { return {m[4 * i], m[4 * i + 1], m[4 * i + 2], m[4 * i + 3]}; }
Vector4 Matrix4x4::GetRow(int i) const { return {m[i], m[i + 4], m[i + 8], m[i + 12]}; }
void Matrix4x4::SetColumn(int i, Vector4 v) {
  for (int r = 0; r < 4; ++r) (*this)(r, i) = v[r];
}
void Matrix4x4::SetRow(int i, Vector4 v) {
  for (int c = 0; c < 4; ++c) (*this)(i, c) = v[c];
}

Matrix4x4 Matrix4x4::inverse() const {
  glm::dmat4 g;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) g[c][r] = (*this)(r, c);
  double det = glm::determinant(g);
  if (det == 0.0 || !std::isfinite(det)) return zero;
  glm::dmat4 inv = glm::inverse(g);
  Matrix4x4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out(r, c) = static_cast<float>(inv[c][r]);
  return out;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out(c, r) = (*this)(r, c);
  return out;
}

float Matrix4x4::determinant() const {
  glm::dmat4 g;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) g[c][r] = (*this)(r, c);
  return static_cast<float>(glm::determinant(g));
}

bool Matrix4x4::isIdentity() const { return *this == identity; }

Vector3 Matrix4x4::lossyScale() const {
  return {Vector3(GetColumn(0)).magnitude(), Vector3(GetColumn(1)).magnitude(), Vector3(GetColumn(2)).magnitude()};
}

Quaternion Matrix4x4::rotation() const {
  Vector3 s = lossyScale();
  if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return Quaternion::identity;
  const Matrix4x4& a = *this;
  return FromMatrix(a(0, 0) / s.x, a(0, 1) / s.y, a(0, 2) / s.z, a(1, 0) / s.x, a(1, 1) / s.y, a(1, 2) / s.z,
                    a(2, 0) / s.x, a(2, 1) / s.y, a(2, 2) / s.z);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Matrix4x4& a = *this;
  float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
  float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
  float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
  float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  float inv = 1.0f / w;
  return {x * inv, y * inv, z * inv};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4x4 out = Rotate(rotation);
  for (int r = 0; r < 3; ++r) {
    out(r, 0) *= scale.x;
    out(r, 1) *= scale.y;
    out(r, 2) *= scale.z;
  }
  out(0, 3) = position.x;
  out(1, 3) = position.y;
  out(2, 3) = position.z;
  return out;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
  Matrix4x4 out = identity;
  out(0, 3) = v.x;
  out(1, 3) = v.y;
  out(2, 3) = v.z;
  return out;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  Matrix4x4 out = identity;
  // The columns are the rotated axes.
  Vector3 cx = q * Vector3::right, cy = q * Vector3::up, cz = q * Vector3::forward;
  out.SetColumn(0, Vector4(cx.x, cx.y, cx.z, 0));
  out.SetColumn(1, Vector4(cy.x, cy.y, cy.z, 0));
  out.SetColumn(2, Vector4(cz.x, cz.y, cz.z, 0));
  return out;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
  Matrix4x4 out;
  out(0, 0) = v.x;
  out(1, 1) = v.y;
  out(2, 2) = v.z;
  out(3, 3) = 1.0f;
  return out;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  double f = 1.0 / std::tan(fov * 3.14159265358979323846 / 360.0);
  double depth = static_cast<double>(zNear) - zFar;
  Matrix4x4 out;
  out(0, 0) = static_cast<float>(f / aspect);
  out(1, 1) = static_cast<float>(f);
  out(2, 2) = static_cast<float>((static_cast<double>(zFar) + zNear) / depth);
  out(2, 3) = static_cast<float>(2.0 * zFar * zNear / depth);
  out(3, 2) = -1.0f;
  return out;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 out = identity;
  out(0, 0) = 2.0f / (right - left);
  out(1, 1) = 2.0f / (top - bottom);
  out(2, 2) = -2.0f / (zFar - zNear);
  out(0, 3) = -(right + left) / (right - left);
  out(1, 3) = -(top + bottom) / (top - bottom);
  out(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return out;
}

Matrix4x4 Matrix4x4::Frustum(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 out;
  out(0, 0) = 2.0f * zNear / (right - left);
  out(0, 2) = (right + left) / (right - left);
  out(1, 1) = 2.0f * zNear / (top - bottom);
  out(1, 2) = (top + bottom) / (top - bottom);
  out(2, 2) = -(zFar + zNear) / (zFar - zNear);
  out(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
  out(3, 2) = -1.0f;
  return out;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

Matrix4x4 Matrix4x4::WorldToCamera(Vector3 position, Quaternion rotation) {
  // Inverse of a rigid transform: transposed rotation, rotated negated position.
  Matrix4x4 r = Rotate(rotation).transpose();
  Vector3 t = r.MultiplyVector(-position);
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  for (int c = 0; c < 4; ++c) r(2, c) = -r(2, c);
  return r;
}

std::string Matrix4x4::ToString() const { return ToString(5); }
std::string Matrix4x4::ToString(int decimals) const {
  std::string out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (c) out += '\t';
      out += FormatFixed((*this)(r, c), decimals);
    }
    out += '\n';
  }
  return out;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a(r, k) * b(k, c);
      out(r, c) = s;
    }
  return out;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
  Vector4 out;
  for (int r = 0; r < 4; ++r) out[r] = a(r, 0) * v.x + a(r, 1) * v.y + a(r, 2) * v.z + a(r, 3) * v.w;
  return out;
}

}  // namespace engine
