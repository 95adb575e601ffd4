// Small vector, quaternion and matrix types for the scene. Right-handed math, left-handed scene
// convention as the game's content expects: x right, y up, z away from the camera. Angles at the
// API are degrees; Euler angles apply about z, then x, then y.
#pragma once

#include <cmath>

namespace gunsim {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2, Vec2) = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend constexpr Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend constexpr bool operator==(Vec3, Vec3) = default;
  Vec3& operator+=(Vec3 b) { return *this = *this + b; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const {
    float l = length();
    return l > 0 ? *this / l : Vec3{};
  }
};

inline constexpr float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline constexpr float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend constexpr bool operator==(Vec4, Vec4) = default;
};

// RGBA with components nominally in 0..1; values outside are kept (tints may overbright).
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend constexpr bool operator==(Color, Color) = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color yellow() { return {1, 0.9215686f, 0.0156863f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};
inline constexpr Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  friend constexpr bool operator==(Quat, Quat) = default;

  static Quat axisAngle(Vec3 axis, float degrees);
  // Rotation about z, then x, then y (degrees).
  static Quat euler(Vec3 degrees);
  static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
  // Back to Euler degrees, each in [0, 360).
  Vec3 eulerAngles() const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  friend Quat operator*(Quat a, Quat b);
  friend Vec3 operator*(Quat q, Vec3 v);
};

// Spherical interpolation, t in 0..1 (not clamped).
Quat slerp(Quat a, Quat b, float t);
// Angle between two rotations, degrees.
float angleBetween(Quat a, Quat b);

// Column-major 4×4 matrix: m[col * 4 + row].
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  friend bool operator==(const Mat4&, const Mat4&) = default;

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t);
  static Mat4 scale(Vec3 s);
  static Mat4 rotation(Quat q);
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  // Projections map view space (camera looks down −z) to clip space with depth in −1..1.
  static Mat4 orthographic(float left, float right, float bottom, float top, float near, float far);
  static Mat4 perspective(float fovYDegrees, float aspect, float near, float far);

  Mat4 inverse() const;
  Vec3 transformPoint(Vec3 p) const;      // w = 1, divides by the resulting w
  Vec3 transformDirection(Vec3 d) const;  // w = 0
  Vec4 transform(Vec4 v) const;
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // normalized
};

// A rectangle in pixels or texture space: x, y is its lower-left (or top-left in the overlay).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend constexpr bool operator==(Rect, Rect) = default;
  bool contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
};

}  // namespace gunsim
