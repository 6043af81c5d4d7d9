#pragma once
// The engine's value types and math helpers, with the engine's conventions:
// left-handed space (+x right, +y up, +z forward), angles in degrees,
// single-precision floats, and the engine's approximate equality.
//
//   Vector2/3/4 ==   squared distance below 1e-10 (the engine's 1e-5 epsilon, squared)
//   Quaternion ==    Dot(a, b) above 1 - 1e-6 (the same orientation, sign included)
//   Color ==         as Vector4
//   Color32, Rect, Matrix4x4 ==   exact
//
// Text forms (core::FormatFixed: locale-independent, the shortest decimal rounded
// half away from zero, a value that rounds to zero prints without a sign):
//   Vector2/3/4 "(1.00, 2.00, 3.00)", Quaternion "(0.00000, 0.00000, 0.00000, 1.00000)",
//   Color "RGBA(1.000, 0.000, 0.000, 1.000)", Color32 "RGBA(255, 0, 0, 255)",
//   Rect "(x:0.00, y:0.00, width:1.00, height:1.00)", Matrix4x4 rows of F5 values
//   separated by tabs, one row a line.

#include <cstdint>
#include <limits>
#include <string>

namespace engine {

struct Vector3;
struct Vector4;

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal), as the engine defines it.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

// Below min gives min, else above max gives max (so min wins when min > max).
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float LerpAngle(float a, float b, float t);
float InverseLerp(float a, float b, float value);  // 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);
// Critically damped spring toward target; a deltaTime of zero or less changes nothing.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
float DeltaAngle(float current, float target);  // shortest signed difference, in (-180, 180]
float Repeat(float t, float length);             // t wrapped into [0, length]
float PingPong(float t, float length);
bool Approximately(float a, float b);
float Sign(float f);  // 1 for zero and positives, -1 for negatives

float Abs(float f);
int Abs(int i);
float Sqrt(float f);
float Pow(float f, float p);
float Exp(float f);
float Log(float f);
float Log(float f, float base);
float Log10(float f);
float Sin(float f);
float Cos(float f);
float Tan(float f);
float Asin(float f);
float Acos(float f);
float Atan(float f);
float Atan2(float y, float x);
float Floor(float f);
float Ceil(float f);
float Round(float f);  // half to even

// Float to integer: halves to even for RoundToInt; NaN gives 0 and out-of-range
// values saturate (as an ARM device converts).
int RoundToInt(float f);
int FloorToInt(float f);
int CeilToInt(float f);
int ToIntChecked(double d);  // truncation toward zero, NaN 0, saturating

float Min(float a, float b);
float Max(float a, float b);
int Min(int a, int b);
int Max(int a, int b);
template <class... T>
float Min(float a, float b, float c, T... rest) {
  return Min(Min(a, b), c, static_cast<float>(rest)...);
}
template <class... T>
float Max(float a, float b, float c, T... rest) {
  return Max(Max(a, b), c, static_cast<float>(rest)...);
}
inline float Min(float a) { return a; }
inline float Max(float a) { return a; }

bool IsPowerOfTwo(int value);
int NextPowerOfTwo(int value);
int ClosestPowerOfTwo(int value);
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  explicit Vector2(const Vector3& v);

  static const Vector2 zero, one, up, down, left, right;
  static constexpr float kEpsilon = 1e-5f;

  float& operator[](int i);
  float operator[](int i) const;

  float magnitude() const;
  float sqrMagnitude() const;
  Vector2 normalized() const;  // zero when the magnitude is 1e-5 or less
  void Normalize() { *this = normalized(); }
  std::string ToString() const;
  std::string ToString(int decimals) const;

  static float Dot(Vector2 a, Vector2 b);
  static float Distance(Vector2 a, Vector2 b);
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  static Vector2 Scale(Vector2 a, Vector2 b);
  static Vector2 Min(Vector2 a, Vector2 b);
  static Vector2 Max(Vector2 a, Vector2 b);
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  static Vector2 Perpendicular(Vector2 v);  // turned 90 degrees counter-clockwise
  static Vector2 Reflect(Vector2 direction, Vector2 normal);
  static float Angle(Vector2 from, Vector2 to);        // unsigned, degrees
  static float SignedAngle(Vector2 from, Vector2 to);  // counter-clockwise positive
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}
  Vector3(const Vector2& v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit, as the engine's
  explicit Vector3(const Vector4& v);

  static const Vector3 zero, one, up, down, left, right, forward, back;
  static constexpr float kEpsilon = 1e-5f;

  float& operator[](int i);
  float operator[](int i) const;

  float magnitude() const;
  float sqrMagnitude() const;
  Vector3 normalized() const;  // zero when the magnitude is 1e-5 or less
  void Normalize() { *this = normalized(); }
  std::string ToString() const;
  std::string ToString(int decimals) const;

  static float Dot(Vector3 a, Vector3 b);
  // The usual formula; in the left-handed engine space Cross(right, up) == forward.
  static Vector3 Cross(Vector3 a, Vector3 b);
  static float Distance(Vector3 a, Vector3 b);
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
  static Vector3 Slerp(Vector3 a, Vector3 b, float t);
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float deltaTime, float maxSpeed = Mathf::Infinity);
  static Vector3 Scale(Vector3 a, Vector3 b);
  static Vector3 Min(Vector3 a, Vector3 b);
  static Vector3 Max(Vector3 a, Vector3 b);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static Vector3 Reflect(Vector3 direction, Vector3 normal);
  static float Angle(Vector3 from, Vector3 to);  // unsigned, degrees; 0 when either is zero
  // Angle from `from` to `to`, positive when AngleAxis(angle, axis) turns `from` toward `to`
  // (so SignedAngle(forward, right, up) is +90).
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0) {}
  Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0) {}  // NOLINT: implicit, as the engine's
  Vector4(const Vector2& v) : x(v.x), y(v.y), z(0), w(0) {}    // NOLINT

  static const Vector4 zero, one;
  static constexpr float kEpsilon = 1e-5f;

  float& operator[](int i);
  float operator[](int i) const;

  float magnitude() const;
  float sqrMagnitude() const;
  Vector4 normalized() const;
  std::string ToString() const;
  std::string ToString(int decimals) const;

  static float Dot(Vector4 a, Vector4 b);
  static float Distance(Vector4 a, Vector4 b);
  static Vector4 Lerp(Vector4 a, Vector4 b, float t);
  static Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t);
  static Vector4 Scale(Vector4 a, Vector4 b);
};

Vector2 operator+(Vector2 a, Vector2 b);
Vector2 operator-(Vector2 a, Vector2 b);
Vector2 operator-(Vector2 a);
Vector2 operator*(Vector2 a, float d);
Vector2 operator*(float d, Vector2 a);
Vector2 operator*(Vector2 a, Vector2 b);  // component-wise
Vector2 operator/(Vector2 a, float d);
Vector2 operator/(Vector2 a, Vector2 b);
Vector2& operator+=(Vector2& a, Vector2 b);
Vector2& operator-=(Vector2& a, Vector2 b);
Vector2& operator*=(Vector2& a, float d);
Vector2& operator/=(Vector2& a, float d);
bool operator==(Vector2 a, Vector2 b);

Vector3 operator+(Vector3 a, Vector3 b);
Vector3 operator-(Vector3 a, Vector3 b);
Vector3 operator-(Vector3 a);
Vector3 operator*(Vector3 a, float d);
Vector3 operator*(float d, Vector3 a);
Vector3 operator/(Vector3 a, float d);
Vector3& operator+=(Vector3& a, Vector3 b);
Vector3& operator-=(Vector3& a, Vector3 b);
Vector3& operator*=(Vector3& a, float d);
Vector3& operator/=(Vector3& a, float d);
bool operator==(Vector3 a, Vector3 b);

Vector4 operator+(Vector4 a, Vector4 b);
Vector4 operator-(Vector4 a, Vector4 b);
Vector4 operator-(Vector4 a);
Vector4 operator*(Vector4 a, float d);
Vector4 operator*(float d, Vector4 a);
Vector4 operator/(Vector4 a, float d);
bool operator==(Vector4 a, Vector4 b);

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;
  static constexpr float kEpsilon = 1e-6f;

  float& operator[](int i);
  float operator[](int i) const;

  // Degrees, each in [0, 360): the z, x, y angles that Euler() would take to build
  // this rotation. Pitch in [-90, 90] maps to [0, 90] and [270, 360); at the poles
  // (pitch of +-90) z reads 0 and y carries the whole turn. Zero reads (0, 0, 0).
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 degrees) { *this = Euler(degrees); }
  Quaternion normalized() const;  // identity when the length is below the engine's epsilon
  void Normalize() { *this = normalized(); }
  void ToAngleAxis(float& angle, Vector3& axis) const;
  std::string ToString() const;
  std::string ToString(int decimals) const;

  // Applies z, then x, then y (degrees). +y turns forward toward right, +x turns
  // forward toward down, +z turns right toward up.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion AngleAxis(float angle, Vector3 axis);  // identity for a zero axis
  // Rotation whose forward is `forward` and whose up is as close to `up` as can be;
  // identity for a zero forward; when up is parallel to forward, the shortest turn
  // from the engine's forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Inverse(Quaternion q);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);  // t clamped, normalized
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
  static float Angle(Quaternion a, Quaternion b);  // degrees, in [0, 180]
  static float Dot(Quaternion a, Quaternion b);
  static Quaternion Normalize(Quaternion q) { return q.normalized(); }
};

Quaternion operator*(Quaternion lhs, Quaternion rhs);  // rhs first, then lhs
Vector3 operator*(Quaternion rotation, Vector3 point);
bool operator==(Quaternion a, Quaternion b);

struct Color32;

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1) {}
  Color(const Color32& c);  // NOLINT: implicit, as the engine's
  explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  explicit operator Vector4() const { return {r, g, b, a}; }

  static const Color red, green, blue, white, black, yellow, cyan, magenta, gray, grey, clear;

  float& operator[](int i);
  float operator[](int i) const;

  float grayscale() const;
  float maxColorComponent() const;
  std::string ToString() const;
  std::string ToString(int decimals) const;

  static Color Lerp(Color a, Color b, float t);
  static Color LerpUnclamped(Color a, Color b, float t);
};

Color operator+(Color a, Color b);
Color operator-(Color a, Color b);
Color operator*(Color a, Color b);
Color operator*(Color a, float d);
Color operator*(float d, Color a);
Color operator/(Color a, float d);
bool operator==(Color a, Color b);

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Each channel clamped to [0, 1], times 255, rounded.
  Color32(const Color& c);  // NOLINT: implicit, as the engine's

  std::string ToString() const;
  static Color32 Lerp(Color32 a, Color32 b, float t);
  static Color32 LerpUnclamped(Color32 a, Color32 b, float t);
  friend bool operator==(const Color32&, const Color32&) = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax);
  static const Rect zero;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  // Moving one edge keeps the opposite edge where it is.
  void SetXMin(float v);
  void SetYMin(float v);
  void SetXMax(float v) { width = v - x; }
  void SetYMax(float v) { height = v - y; }
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }
  void SetCenter(Vector2 c);

  // Min edges inclusive, max edges exclusive. With allowInverse, a negative width
  // or height counts as the same rect spanned the other way.
  bool Contains(Vector2 point) const;
  bool Contains(Vector3 point) const { return Contains(Vector2(point)); }
  bool Contains(Vector3 point, bool allowInverse) const;
  // Interiors intersect (touching edges do not overlap).
  bool Overlaps(const Rect& other) const;
  bool Overlaps(const Rect& other, bool allowInverse) const;

  std::string ToString() const;
  std::string ToString(int decimals) const;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Column-major 4x4 matrix, as the engine's: m[row + 4 * column], vectors as columns.
struct Matrix4x4 {
  float m[16] = {};

  static const Matrix4x4 identity, zero;

  float& operator()(int row, int column) { return m[row + 4 * column]; }
  float operator()(int row, int column) const { return m[row + 4 * column]; }

  Vector4 GetColumn(int i) const;
  Vector4 GetRow(int i) const;
  void SetColumn(int i, Vector4 v);
  void SetRow(int i, Vector4 v);

  Matrix4x4 inverse() const;  // zero for a singular matrix
  Matrix4x4 transpose() const;
  float determinant() const;
  bool isIdentity() const;
  Quaternion rotation() const;  // of a TRS matrix
  Vector3 lossyScale() const;   // column lengths (sign lost)

  Vector3 MultiplyPoint(Vector3 p) const;     // full, with the projective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine
  Vector3 MultiplyVector(Vector3 v) const;    // rotation and scale only

  // Translation * rotation * scale.
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 v);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 Scale(Vector3 v);
  // Clip-space projections in the engine's camera convention (view space looks down
  // -z, clip z in [-1, 1]); fov is the vertical angle in degrees.
  static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  static Matrix4x4 Frustum(float left, float right, float bottom, float top, float zNear, float zFar);
  // The object-to-world matrix of an object at `from` facing `to` (the engine's LookAt).
  static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
  // A camera's world-to-camera (view) matrix: the inverse of its TRS with z flipped,
  // so the camera's forward becomes -z in view space.
  static Matrix4x4 WorldToCamera(Vector3 position, Quaternion rotation);

  std::string ToString() const;
  std::string ToString(int decimals) const;
  friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);

}  // namespace engine
