#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Math.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual.ToString(5) << " is not " << expected.ToString(5);
}

// The same rotation, either sign.
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tolDegrees = 0.01f) {
  float angle = Quaternion::Angle(a, b);
  if (angle <= tolDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.ToString() << " and " << b.ToString() << " differ by " << angle
                                       << " degrees";
}

// Each of the 0/360 pair counts as the same angle.
::testing::AssertionResult NearAngles(Vector3 actual, Vector3 expected, float tol = 1e-3f) {
  for (int i = 0; i < 3; ++i) {
    if (!(actual[i] >= 0.0f && actual[i] < 360.0f))
      return ::testing::AssertionFailure() << actual.ToString(5) << " has a component outside [0, 360)";
    if (std::fabs(Mathf::DeltaAngle(actual[i], expected[i])) > tol)
      return ::testing::AssertionFailure() << actual.ToString(5) << " is not " << expected.ToString(5);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

// ---- Mathf --------------------------------------------------------------------

TEST(Mathf, ScalarTable) {
  struct Case {
    const char* what;
    float actual, expected;
  };
  const Case cases[] = {
      {"Clamp min wins when min > max", Mathf::Clamp(5.0f, 10.0f, 0.0f), 10},
      {"Clamp above max", Mathf::Clamp(5.0f, 0.0f, 3.0f), 3},
      {"Clamp inside", Mathf::Clamp(2.5f, 0.0f, 3.0f), 2.5f},
      {"Clamp01 below", Mathf::Clamp01(-0.5f), 0},
      {"Clamp01 above", Mathf::Clamp01(1.5f), 1},
      {"Lerp clamps t", Mathf::Lerp(0, 10, 2), 10},
      {"Lerp clamps negative t", Mathf::Lerp(0, 10, -1), 0},
      {"LerpUnclamped", Mathf::LerpUnclamped(0, 10, 2), 20},
      {"InverseLerp", Mathf::InverseLerp(0, 10, 5), 0.5f},
      {"InverseLerp clamps", Mathf::InverseLerp(0, 10, 15), 1},
      {"InverseLerp reversed", Mathf::InverseLerp(10, 0, 2.5f), 0.75f},
      {"InverseLerp of an empty range", Mathf::InverseLerp(5, 5, 7), 0},
      {"MoveTowards step", Mathf::MoveTowards(0, 10, 3), 3},
      {"MoveTowards arrives", Mathf::MoveTowards(9, 10, 3), 10},
      {"MoveTowards down", Mathf::MoveTowards(0, -10, 3), -3},
      {"Repeat negative", Mathf::Repeat(-1, 3), 2},
      {"Repeat above", Mathf::Repeat(7, 3), 1},
      {"Repeat exact multiple", Mathf::Repeat(6, 3), 0},
      {"PingPong rising", Mathf::PingPong(2, 3), 2},
      {"PingPong falling", Mathf::PingPong(4, 3), 2},
      {"PingPong second lap", Mathf::PingPong(7, 3), 1},
      {"DeltaAngle across 0", Mathf::DeltaAngle(350, 10), 20},
      {"DeltaAngle back across 0", Mathf::DeltaAngle(10, 350), -20},
      {"DeltaAngle half turn", Mathf::DeltaAngle(0, 180), 180},
      {"DeltaAngle half turn the other way", Mathf::DeltaAngle(0, -180), 180},
      {"DeltaAngle several turns", Mathf::DeltaAngle(720, 30), 30},
      {"LerpAngle across 0", Mathf::LerpAngle(350, 10, 0.5f), 360},
      {"MoveTowardsAngle across 0", Mathf::MoveTowardsAngle(350, 10, 5), 355},
      {"MoveTowardsAngle arrives", Mathf::MoveTowardsAngle(350, 10, 30), 10},
      {"SmoothStep middle", Mathf::SmoothStep(0, 10, 0.5f), 5},
      {"SmoothStep quarter", Mathf::SmoothStep(0, 1, 0.25f), 0.15625f},
      {"Sign zero", Mathf::Sign(0), 1},
      {"Sign negative zero", Mathf::Sign(-0.0f), 1},
      {"Sign negative", Mathf::Sign(-2), -1},
      {"Min of several", Mathf::Min(3, -1, 2, 5), -1},
      {"Max of several", Mathf::Max(3, -1, 2, 5), 5},
      {"Round half to even down", Mathf::Round(2.5f), 2},
      {"Round half to even up", Mathf::Round(3.5f), 4},
      {"Round negative half", Mathf::Round(-2.5f), -2},
      {"Log with base", Mathf::Log(8, 2), 3},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.what;
  EXPECT_EQ(Mathf::Clamp(5, 10, 0), 10);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_TRUE(std::isnan(Mathf::Clamp(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f)));
}

TEST(Mathf, FloatToIntRoundsHalfToEvenAndNeverOverflows) {
  struct Case {
    float in;
    int round, floor, ceil;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
  const Case cases[] = {
      {2.5f, 2, 2, 3},
      {3.5f, 4, 3, 4},
      {0.5f, 0, 0, 1},
      {1.5f, 2, 1, 2},
      {-0.5f, 0, -1, 0},
      {-2.5f, -2, -3, -2},
      {-3.5f, -4, -4, -3},
      {2.4999998f, 2, 2, 3},
      {-7.0f, -7, -7, -7},
      {nan, 0, 0, 0},
      {1e10f, big, big, big},
      {-1e10f, small, small, small},
      {Mathf::Infinity, big, big, big},
      {Mathf::NegativeInfinity, small, small, small},
      {2147483648.0f, big, big, big},  // the first float past int's range
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.in;
    EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
    EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
  }
  EXPECT_EQ(Mathf::ToIntChecked(-2.9), -2);  // toward zero
}

TEST(Mathf, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));  // tiny values: an absolute floor
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));  // large values: relative
  EXPECT_FALSE(Mathf::Approximately(1.0f, -1.0f));
}

TEST(Mathf, SmoothDampArrivesWithoutOvershoot) {
  float x = 0, v = 0;
  float last = 0;
  for (int i = 0; i < 600; ++i) {
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60.0f);
    ASSERT_LE(x, 10.0f) << "step " << i;
    ASSERT_GE(x, last) << "step " << i;
    last = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);

  // A speed limit bounds each step.
  x = 0, v = 0;
  float next = Mathf::SmoothDamp(x, 1000, v, 0.1f, 0.1f, 5.0f);
  EXPECT_LE(next, 5.0f * 0.1f + 1e-4f);

  // No time passing changes nothing and never divides by zero.
  v = 3;
  EXPECT_EQ(Mathf::SmoothDamp(2, 10, v, 0.3f, 0.0f), 2.0f);
  EXPECT_EQ(v, 3.0f);
}

TEST(Mathf, PowersOfTwo) {
  EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
  EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(-8));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(6));
  EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
  EXPECT_EQ(Mathf::NextPowerOfTwo(8), 8);
  EXPECT_EQ(Mathf::NextPowerOfTwo(0), 0);
  EXPECT_EQ(Mathf::NextPowerOfTwo(std::numeric_limits<int>::max()), 1 << 30);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(6), 8);  // a tie goes up
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
}

// ---- vectors ------------------------------------------------------------------

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back);
  EXPECT_EQ(Vector3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
}

TEST(Vector3, Constants) {
  EXPECT_EQ(Vector3::zero, Vector3(0, 0, 0));
  EXPECT_EQ(Vector3::one, Vector3(1, 1, 1));
  EXPECT_EQ(Vector3::up, Vector3(0, 1, 0));
  EXPECT_EQ(Vector3::down, Vector3(0, -1, 0));
  EXPECT_EQ(Vector3::left, Vector3(-1, 0, 0));
  EXPECT_EQ(Vector3::right, Vector3(1, 0, 0));
  EXPECT_EQ(Vector3::forward, Vector3(0, 0, 1));
  EXPECT_EQ(Vector3::back, Vector3(0, 0, -1));
  EXPECT_EQ(Vector2::left, Vector2(-1, 0));
  EXPECT_EQ(Vector2::up, Vector2(0, 1));
}

TEST(Vector3, EqualityIsApproximateBySquaredDistance) {
  // Squared distance below 1e-10, i.e. a distance below 1e-5.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 5e-6f, 2, 3));
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1 + 2e-5f, 2, 3));
  EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(6e-6f, 6e-6f, 0));   // 7.2e-11
  EXPECT_FALSE(Vector3(0, 0, 0) == Vector3(6e-6f, 6e-6f, 6e-6f));  // 1.08e-10
  EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 4));
  EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2 + 5e-6f));
  EXPECT_FALSE(Vector2(1, 2) == Vector2(1, 2 + 2e-5f));
}

TEST(Vector3, MagnitudeAndNormalized) {
  EXPECT_FLOAT_EQ(Vector3(3, 4, 0).magnitude(), 5);
  EXPECT_FLOAT_EQ(Vector3(3, 4, 0).sqrMagnitude(), 25);
  EXPECT_TRUE(Near(Vector3(3, 4, 0).normalized(), {0.6f, 0.8f, 0}));
  EXPECT_EQ(Vector3::zero.normalized(), Vector3::zero);
  // Tiny vectors normalize to zero, not to a unit vector or NaN.
  Vector3 tiny = Vector3(1e-6f, 0, 0).normalized();
  EXPECT_EQ(tiny.x, 0.0f);
  EXPECT_FALSE(std::isnan(tiny.x));
  EXPECT_NEAR(Vector3(2e-5f, 0, 0).normalized().x, 1.0f, 1e-6f);
  EXPECT_EQ(Vector2(1e-6f, 0).normalized().x, 0.0f);
  Vector3 v(0, 0, 7);
  v.Normalize();
  EXPECT_EQ(v, Vector3::forward);
}

TEST(Vector3, Table) {
  struct Case {
    const char* what;
    Vector3 actual, expected;
  };
  const Case cases[] = {
      {"operators", Vector3(1, 2, 3) + Vector3(1, 1, 1) * 2 - Vector3(0, 0, 1) / 0.5f, Vector3(3, 4, 3)},
      {"negate", -Vector3(1, -2, 3), Vector3(-1, 2, -3)},
      {"Scale", Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12)},
      {"Lerp clamps", Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 1.5f), Vector3(10, 20, 30)},
      {"Lerp", Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), Vector3(5, 10, 15)},
      {"LerpUnclamped", Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, -1), Vector3(-10, -20, -30)},
      {"ProjectOnPlane", Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), Vector3(1, 0, 3)},
      {"ProjectOnPlane zero normal", Vector3::ProjectOnPlane({1, 2, 3}, Vector3::zero), Vector3(1, 2, 3)},
      {"Project", Vector3::Project({1, 2, 3}, {0, 0, 2}), Vector3(0, 0, 3)},
      {"Project onto zero", Vector3::Project({1, 2, 3}, Vector3::zero), Vector3::zero},
      {"Reflect", Vector3::Reflect({1, -1, 0}, Vector3::up), Vector3(1, 1, 0)},
      {"MoveTowards step", Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), Vector3(0, 0, 4)},
      {"MoveTowards arrives", Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 6), Vector3(0, 3, 4)},
      {"ClampMagnitude", Vector3::ClampMagnitude({0, 3, 4}, 2.5f), Vector3(0, 1.5f, 2)},
      {"Min", Vector3::Min({1, 5, 3}, {4, 2, 6}), Vector3(1, 2, 3)},
      {"Max", Vector3::Max({1, 5, 3}, {4, 2, 6}), Vector3(4, 5, 6)},
      {"Slerp a quarter turn halfway", Vector3::Slerp(Vector3::forward, Vector3::right * 3, 0.5f),
       Vector3(0.70710678f, 0, 0.70710678f) * 2},
      {"RotateTowards", Vector3::RotateTowards(Vector3::forward, Vector3::right, Mathf::PI / 6, 0),
       Vector3(0.5f, 0, 0.8660254f)},
      {"from Vector2", Vector3(Vector2(1, 2)), Vector3(1, 2, 0)},
  };
  for (const auto& c : cases) EXPECT_TRUE(Near(c.actual, c.expected)) << c.what;
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5);
  EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12);
}

TEST(Vector3, Angles) {
  EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::up), 90, 1e-4);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back), 180, 1e-4);
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45, 1e-4);
  // Parallel vectors whose dot rounds past 1 give 0, not NaN.
  EXPECT_NEAR(Vector3::Angle({1, 1, 1}, {3, 3, 3}), 0, 0.05);
  EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90, 1e-4);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90, 1e-4);
  EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 2}), 90, 1e-4);
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90, 1e-4);
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90, 1e-4);
  EXPECT_EQ(Vector2::Perpendicular({1, 0}), Vector2(0, 1));
}

TEST(Vector4, BasicsAndEquality) {
  Vector4 v(1, 2, 3, 4);
  EXPECT_FLOAT_EQ(Vector4::Dot(v, v), 30);
  EXPECT_TRUE(v == Vector4(1, 2, 3, 4 + 5e-6f));
  EXPECT_FALSE(v == Vector4(1, 2, 3, 4 + 2e-5f));
  EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
  EXPECT_EQ(Vector4::Lerp({0, 0, 0, 0}, {2, 4, 6, 8}, 0.5f), Vector4(1, 2, 3, 4));
  EXPECT_EQ(Vector4::zero.normalized(), Vector4::zero);
}

// ---- quaternions --------------------------------------------------------------

TEST(Quaternion, EulerRotatesByTheEngineConvention) {
  struct Case {
    Vector3 euler, in, out;
  };
  const Case cases[] = {
      {{30, 0, 0}, Vector3::forward, {0, -0.5f, 0.8660254f}},  // +x pitches forward down
      {{0, 90, 0}, Vector3::forward, {1, 0, 0}},                // +y yaws forward to the right
      {{0, 0, 90}, Vector3::right, {0, 1, 0}},                  // +z rolls right to up
      {{0, 90, 0}, Vector3::right, {0, 0, -1}},
      {{90, 0, 0}, Vector3::forward, {0, -1, 0}},
      {{-90, 0, 0}, Vector3::forward, {0, 1, 0}},
      {{0, 0, 90}, Vector3::up, {-1, 0, 0}},
      {{0, 180, 0}, Vector3::forward, {0, 0, -1}},
      // Order: x before y (y first would give up).
      {{90, 90, 0}, Vector3::right, {0, 0, -1}},
      // Order: z before x (x first would leave right, then roll it up).
      {{90, 0, 90}, Vector3::right, {0, 0, 1}},
      // z, then x, then y all at once.
      {{0, 90, 90}, Vector3::right, {0, 1, 0}},
      {{45, 90, 0}, Vector3::forward, {0.70710678f, -0.70710678f, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << "Euler" << c.euler.ToString();
    // The same as applying the three axis turns in order z, x, y.
    Quaternion composed = Quaternion::AngleAxis(c.euler.y, Vector3::up) *
                          Quaternion::AngleAxis(c.euler.x, Vector3::right) *
                          Quaternion::AngleAxis(c.euler.z, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(c.euler), composed)) << c.euler.ToString();
  }
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  };
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, -45}, {0, 0, 315}},
      {{370, 0, 0}, {10, 0, 0}},
      {{45, 400, -30}, {45, 40, 330}},
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 180, 0}, {0, 180, 0}},
      {{100, 0, 0}, {80, 180, 180}},  // past the pole reads back the other way round
      {{-60, 200, 170}, {300, 200, 170}},
      {{89, 20, 30}, {89, 20, 30}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(NearAngles(Quaternion::Euler(c.in).eulerAngles(), c.out, 2e-3f)) << "Euler" << c.in.ToString();
}

TEST(Quaternion, EulerAnglesAtThePolesPutTheTurnInY) {
  struct Case {
    Vector3 in, out;
  };
  const Case cases[] = {
      {{90, 20, 30}, {90, 350, 0}},   // looking down: only y - z is defined
      {{90, 0, 0}, {90, 0, 0}},
      {{-90, 20, 30}, {270, 50, 0}},  // looking up: only y + z is defined
      {{270, 10, 0}, {270, 10, 0}},
  };
  for (const auto& c : cases) {
    Quaternion q = Quaternion::Euler(c.in);
    Vector3 e = q.eulerAngles();
    EXPECT_TRUE(NearAngles(e, c.out, 0.1f)) << "Euler" << c.in.ToString();
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.1f)) << "Euler" << c.in.ToString();
  }
}

TEST(Quaternion, EulerAnglesRebuildTheSameRotationEverywhere) {
  // Including angles near and at the poles, where the read-back differs from the input.
  const float angles[] = {-180, -135, -91, -90, -89.9f, -45, -1, 0, 0.5f, 30, 89.9f, 90, 90.1f, 135, 179, 270};
  for (float x : angles)
    for (float y : angles)
      for (float z : angles) {
        Quaternion q = Quaternion::Euler(x, y, z);
        Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(e[i] >= 0 && e[i] < 360) << e.ToString();
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.05f)) << "Euler(" << x << ", " << y << ", " << z << ")";
      }
}

TEST(Quaternion, DegenerateQuaternionsNeverGiveNaN) {
  Vector3 e = Quaternion(0, 0, 0, 0).eulerAngles();
  EXPECT_EQ(e.x, 0.0f);
  EXPECT_EQ(e.y, 0.0f);
  EXPECT_EQ(e.z, 0.0f);
  // An unnormalized quaternion reads as its normalized rotation.
  Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_TRUE(NearAngles(Quaternion(q.x * 3, q.y * 3, q.z * 3, q.w * 3).eulerAngles(), {10, 20, 30}));
  EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity);
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(Quaternion, LookRotation) {
  struct Case {
    Vector3 forward, up;
    Vector3 euler;
  };
  const Case cases[] = {
      {{1, 0, 0}, Vector3::up, {0, 90, 0}},
      {{0, 0, 1}, Vector3::up, {0, 0, 0}},
      {{0, 0, -1}, Vector3::up, {0, 180, 0}},
      {{-1, 0, 0}, Vector3::up, {0, 270, 0}},
      {{0, -1, 1}, Vector3::up, {45, 0, 0}},
      {{0, 0, 5}, Vector3::right, {0, 0, 270}},  // rolled so up points right
      {{1, 0, 0}, {0, 7, 0}, {0, 90, 0}},          // up need not be unit length
  };
  for (const auto& c : cases)
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(c.forward, c.up), Quaternion::Euler(c.euler)))
        << c.forward.ToString();
  EXPECT_TRUE(Quaternion::LookRotation({1, 0, 0}) == Quaternion::Euler(0, 90, 0));

  // Forward is met exactly; up is kept as close as it can be.
  Vector3 f(1, 2, 3), up(0.3f, 1, 0);
  Quaternion q = Quaternion::LookRotation(f, up);
  EXPECT_TRUE(Near(q * Vector3::forward, f.normalized()));
  EXPECT_NEAR(Vector3::Dot(q * Vector3::up, f), 0, 1e-5);
  EXPECT_GT(Vector3::Dot(q * Vector3::up, up), 0);
  EXPECT_NEAR(Vector3::Dot(q * Vector3::right, up), 0, 1e-5);

  // Up parallel to forward: forward still met.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up));
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::down) * Vector3::forward, Vector3::down));
}

TEST(Quaternion, AngleAxisFromToAndComposition) {
  EXPECT_TRUE(Quaternion::AngleAxis(90, Vector3::up) == Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Quaternion::AngleAxis(30, {5, 0, 0}) == Quaternion::Euler(30, 0, 0));

  struct FromTo {
    Vector3 from, to;
  };
  const FromTo pairs[] = {
      {Vector3::forward, Vector3::right}, {Vector3::up, {1, 1, 0}},       {{1, 2, 3}, {-3, 1, 0.5f}},
      {Vector3::forward, Vector3::back},  {Vector3::right, Vector3::left}, {Vector3::up, Vector3::down},
      {Vector3::up, Vector3::up},
  };
  for (const auto& p : pairs)
    EXPECT_TRUE(Near(Quaternion::FromToRotation(p.from, p.to) * p.from.normalized(), p.to.normalized()))
        << p.from.ToString() << " -> " << p.to.ToString();

  Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 5, 70);
  Vector3 v(1, -2, 0.5f);
  EXPECT_TRUE(Near((a * b) * v, a * (b * v)));  // b applies first
  EXPECT_TRUE((Quaternion::Inverse(a) * a) == Quaternion::identity);
  EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
  EXPECT_TRUE(Near(Quaternion::identity * v, v));

  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(70, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70, 1e-3);
  EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));
}

TEST(Quaternion, EqualityAngleAndDot) {
  Quaternion q = Quaternion::Euler(10, 20, 30);
  Quaternion neg(-q.x, -q.y, -q.z, -q.w);
  EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.0001f));
  EXPECT_FALSE(q == Quaternion::Euler(10, 20, 31));
  // Equality compares by dot, so the negated quaternion (the same rotation) differs...
  EXPECT_FALSE(q == neg);
  // ...while the angle between them is zero.
  EXPECT_EQ(Quaternion::Angle(q, neg), 0.0f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90, 1e-3);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 270, 0)), 90, 1e-3);
  EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-6);
}

TEST(Quaternion, Interpolation) {
  Quaternion from = Quaternion::identity, to = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 2), to));  // clamped
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(from, to, 2), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_NEAR(Quaternion::Dot(Quaternion::Lerp(from, to, 0.3f), Quaternion::Lerp(from, to, 0.3f)), 1, 1e-5);

  // The short way round, even when the target is stored with the other sign.
  Quaternion toNeg(-to.x, -to.y, -to.z, -to.w);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, toNeg, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, toNeg, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Nearly equal rotations do not divide by a vanishing sine.
  Quaternion close = Quaternion::Euler(0, 0.001f, 0);
  Quaternion mid = Quaternion::Slerp(from, close, 0.5f);
  EXPECT_FALSE(std::isnan(mid.w));

  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
  EXPECT_TRUE(Quaternion::RotateTowards(from, to, 120) == to);
  EXPECT_TRUE(Quaternion::RotateTowards(to, to, 5) == to);
}

// ---- matrices -----------------------------------------------------------------

TEST(Matrix4x4, TRSAppliesScaleThenRotationThenTranslation) {
  struct Case {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
      {{-5, 0, 2}, {30, 45, 60}, {2, 3, 4}}, {{0, 1, 0}, {90, 0, 0}, {-1, 1, 0.5f}},
  };
  const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, -2, 3}};
  for (const auto& c : cases) {
    Quaternion r = Quaternion::Euler(c.euler);
    Matrix4x4 m = Matrix4x4::TRS(c.position, r, c.scale);
    Matrix4x4 composed = Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(c.scale);
    for (const Vector3& p : points) {
      Vector3 expected = r * Vector3::Scale(c.scale, p) + c.position;
      EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected)) << c.euler.ToString();
      EXPECT_TRUE(Near(m.MultiplyPoint(p), expected)) << c.euler.ToString();
      EXPECT_TRUE(Near(composed.MultiplyPoint3x4(p), expected)) << c.euler.ToString();
      EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(c.scale, p))) << c.euler.ToString();
    }
  }
}

TEST(Matrix4x4, LayoutIsColumnMajor) {
  Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
  EXPECT_EQ(t.m[12], 1);
  EXPECT_EQ(t.m[13], 2);
  EXPECT_EQ(t.m[14], 3);
  EXPECT_EQ(t(0, 3), 1);
  EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
  Matrix4x4 m;
  m.SetRow(1, {5, 6, 7, 8});
  EXPECT_EQ(m(1, 2), 7);
  EXPECT_EQ(m.m[1 + 4 * 2], 7);
  EXPECT_EQ(m.transpose().GetColumn(1), Vector4(5, 6, 7, 8));
  EXPECT_TRUE(Matrix4x4::identity.isIdentity());
  EXPECT_EQ(Matrix4x4::identity * t, t);
}

TEST(Matrix4x4, InverseRoundTrips) {
  Matrix4x4 ms[] = {
      Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 3}),
      Matrix4x4::TRS({-4, 0, 9}, Quaternion::Euler(-80, 170, 5), {-1, 1, 1}),
      Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
      Matrix4x4::Ortho(-2, 3, -1, 4, 0.1f, 50),
  };
  for (const auto& m : ms) {
    Matrix4x4 inv = m.inverse();
    Matrix4x4 product = inv * m;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], Matrix4x4::identity.m[i], 1e-4) << i;
    Vector3 p(0.3f, -0.2f, -5);
    EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f));
  }
  EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero);  // singular
  EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).determinant(), 24, 1e-5);
}

TEST(Matrix4x4, RotationAndScaleOfATRS) {
  Quaternion r = Quaternion::Euler(15, 250, -40);
  Matrix4x4 m = Matrix4x4::TRS({3, 2, 1}, r, {2, 3, 4});
  EXPECT_TRUE(SameRotation(m.rotation(), r));
  EXPECT_TRUE(Near(m.lossyScale(), {2, 3, 4}));
}

TEST(Matrix4x4, Projections) {
  const float n = 0.5f, f = 100, fov = 60, aspect = 2;
  Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
  float h = n * std::tan(fov * Mathf::Deg2Rad / 2);
  // View space looks down -z; near maps to -1, far to +1.
  EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -n}), {0, 0, -1}));
  EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -f}), {0, 0, 1}, 1e-3f));
  EXPECT_TRUE(Near(p.MultiplyPoint({0, h, -n}), {0, 1, -1}));
  EXPECT_TRUE(Near(p.MultiplyPoint({h * aspect, 0, -n}), {1, 0, -1}));
  // A symmetric frustum is the same projection.
  Matrix4x4 fr = Matrix4x4::Frustum(-h * aspect, h * aspect, -h, h, n, f);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(fr.m[i], p.m[i], 1e-4) << i;

  Matrix4x4 o = Matrix4x4::Ortho(0, 800, 0, 600, -1, 1);
  EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 0}), {-1, -1, 0}));
  EXPECT_TRUE(Near(o.MultiplyPoint({800, 600, 0}), {1, 1, 0}));
  EXPECT_TRUE(Near(o.MultiplyPoint({400, 300, 1}), {0, 0, -1}));
}

TEST(Matrix4x4, LookAtAndWorldToCamera) {
  Vector3 from(1, 2, 3), to(4, 2, 3);  // looking along +x
  Matrix4x4 look = Matrix4x4::LookAt(from, to, Vector3::up);
  EXPECT_TRUE(Near(look.MultiplyPoint3x4(Vector3::forward), from + Vector3::right));
  EXPECT_TRUE(Near(look.MultiplyVector(Vector3::up), Vector3::up));

  Quaternion rot = Quaternion::Euler(20, 70, 0);
  Vector3 pos(5, -1, 2);
  Matrix4x4 view = Matrix4x4::WorldToCamera(pos, rot);
  // Five units in front of the camera is -5 in view z; the camera's right stays +x.
  EXPECT_TRUE(Near(view.MultiplyPoint3x4(pos + rot * Vector3::forward * 5), {0, 0, -5}));
  EXPECT_TRUE(Near(view.MultiplyPoint3x4(pos + rot * Vector3::right * 2), {2, 0, 0}));
  EXPECT_TRUE(Near(view.MultiplyPoint3x4(pos + rot * Vector3::up), {0, 1, 0}));
  // Through the projection, a point in front of the camera lands inside the clip cube.
  Vector3 clip = (Matrix4x4::Perspective(60, 1, 0.3f, 100) * view).MultiplyPoint(pos + rot * Vector3::forward * 5);
  EXPECT_NEAR(clip.x, 0, 1e-4);
  EXPECT_GT(clip.z, -1);
  EXPECT_LT(clip.z, 1);
}

// ---- colors, rects ------------------------------------------------------------

TEST(Color, ConversionsAndArithmetic) {
  struct Case {
    Color in;
    Color32 out;
  };
  const Case cases[] = {
      {{1, 0, 0, 1}, {255, 0, 0, 255}},
      {{0.5f, 0.5f, 0.5f, 0.5f}, {128, 128, 128, 128}},  // 127.5 rounds half to even
      {{2, -1, 0.2f, 1}, {255, 0, 51, 255}},             // clamped first
      {{0.003f, 0.001f, 0.998f, 0}, {1, 0, 254, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Color32(c.in), c.out) << c.in.ToString();
  Color back = Color32(255, 51, 0, 128);
  EXPECT_TRUE(back == Color(1, 0.2f, 0, 128 / 255.0f));
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 0.5f), Color32(127, 50, 5, 127));  // truncated
  EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 2) == Color::white);
  EXPECT_TRUE(Color::red * 0.5f + Color::blue * 0.5f == Color(0.5f, 0, 0.5f, 1));
  EXPECT_TRUE(Color(0.1f, 0.2f, 0.3f, 1) == Color(0.1f, 0.2f, 0.3f + 5e-6f, 1));
  EXPECT_FALSE(Color::red == Color(1, 0, 0, 0.99f));
  EXPECT_NEAR(Color::white.grayscale(), 1, 1e-6);
  EXPECT_EQ(Color(0.25f, 0.75f, 0.5f).a, 1.0f);
}

TEST(Rect, EdgesContainsAndOverlaps) {
  Rect r(0, 0, 10, 20);
  EXPECT_EQ(r.xMax(), 10);
  EXPECT_EQ(r.yMax(), 20);
  EXPECT_EQ(r.center(), Vector2(5, 10));
  struct Point {
    Vector2 p;
    bool inside;
  };
  const Point points[] = {
      {{0, 0}, true},  {{9.99f, 19.99f}, true}, {{10, 5}, false},  // max edges exclusive
      {{5, 20}, false}, {{-0.01f, 5}, false},    {{5, 10}, true},
  };
  for (const auto& c : points) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.ToString();

  struct Pair {
    Rect other;
    bool overlaps;
  };
  const Pair pairs[] = {
      {{5, 5, 10, 10}, true},  {{10, 0, 5, 5}, false},  // touching edges
      {{-5, -5, 5, 5}, false}, {{2, 2, 1, 1}, true},    {{-1, -1, 100, 100}, true}, {{11, 0, 1, 1}, false},
  };
  for (const auto& c : pairs) {
    EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other.ToString();
    EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other.ToString();
  }

  Rect inverted(10, 20, -10, -20);  // the same area, spanned backwards
  EXPECT_FALSE(inverted.Contains(Vector2(5, 5)));
  EXPECT_TRUE(inverted.Contains(Vector3(5, 5, 0), true));
  EXPECT_FALSE(inverted.Overlaps(Rect(2, 2, 1, 1)));
  EXPECT_TRUE(inverted.Overlaps(Rect(2, 2, 1, 1), true));

  Rect e = Rect::MinMaxRect(1, 2, 4, 6);
  EXPECT_EQ(e, Rect(1, 2, 3, 4));
  e.SetXMin(0);  // keeps xMax
  EXPECT_EQ(e, Rect(0, 2, 4, 4));
  e.SetYMax(10);
  EXPECT_EQ(e, Rect(0, 2, 4, 8));
  e.SetCenter({0, 0});
  EXPECT_EQ(e, Rect(-2, -4, 4, 8));
}

// ---- text ---------------------------------------------------------------------

TEST(MathText, EngineDefaultFormats) {
  struct Case {
    std::string actual, expected;
  };
  const Case cases[] = {
      {Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)"},
      {Vector3(-0.001f, 0.125f, 2.675f).ToString(), "(0.00, 0.13, 2.68)"},  // half away from zero, no "-0.00"
      {Vector3(-1.005f, 1e6f, -0.5f).ToString(), "(-1.01, 1000000.00, -0.50)"},
      {Vector3(1, 2, 3).ToString(1), "(1.0, 2.0, 3.0)"},
      {Vector2(0.5f, -1.5f).ToString(), "(0.50, -1.50)"},
      {Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)"},
      {Quaternion::identity.ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)"},
      {Color::red.ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)"},
      {Color(0.0005f, 0.25f, 1.0f / 3.0f, 1).ToString(), "RGBA(0.001, 0.250, 0.333, 1.000)"},
      {Color32(255, 0, 7, 255).ToString(), "RGBA(255, 0, 7, 255)"},
      {Rect(1, 2, 3, 4.5f).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.50)"},
      {Matrix4x4::Translate({1, 2, 3}).ToString(),
       "1.00000\t0.00000\t0.00000\t1.00000\n0.00000\t1.00000\t0.00000\t2.00000\n"
       "0.00000\t0.00000\t1.00000\t3.00000\n0.00000\t0.00000\t0.00000\t1.00000\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}
