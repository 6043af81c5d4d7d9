// The engine's input: touches frame by frame, tap counts, the mouse and named buttons.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

using namespace engine;

namespace {

struct InputTest : ::testing::Test {
  EngineScope scope;
  static void Frame(float dt = 1.0f / 60.0f) { Engine::Step(dt); }
  // "id:phase" of every touch of the frame.
  static std::string Touches() {
    std::string out;
    for (const Touch& t : Input::touches()) {
      if (!out.empty()) out += " ";
      out += std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase));
    }
    return out;
  }
};

TEST_F(InputTest, AFingerGoesDownStandsMovesAndIsGoneAfterItsEnd) {
  Input::FeedTouch(3, TouchPhase::Began, {100, 200});
  EXPECT_EQ(Input::touchCount(), 0);  // fed input waits for the next frame
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
  EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
  Frame();
  EXPECT_EQ(Touches(), "3:2");  // stationary
  Input::FeedTouch(3, TouchPhase::Moved, {110, 190});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, -10));
  EXPECT_EQ(Input::GetTouch(0).rawPosition, Vector2(100, 200));
  EXPECT_NEAR(Input::GetTouch(0).deltaTime, 2.0f / 60.0f, 1e-5f);
  Frame();
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero);
  Input::FeedTouch(3, TouchPhase::Ended, {110, 190});
  Frame();
  EXPECT_EQ(Touches(), "3:3");
  Frame();
  EXPECT_EQ(Touches(), "");
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, EachFingerTakesOneChangeAFrameAndMisfitsAreDropped) {
  // A tap within one frame is spread over two; the other finger is not held up.
  Input::FeedTouch(0, TouchPhase::Began, {10, 10});
  Input::FeedTouch(0, TouchPhase::Ended, {12, 10});
  Input::FeedTouch(1, TouchPhase::Began, {50, 50});
  Frame();
  EXPECT_EQ(Touches(), "0:0 1:0");
  Frame();
  EXPECT_EQ(Touches(), "0:3 1:2");
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(12, 10));

  // Misfits: a second Began while down, a move or an end while up.
  Input::FeedTouch(1, TouchPhase::Began, {60, 60});
  Input::FeedTouch(7, TouchPhase::Moved, {1, 1});
  Input::FeedTouch(8, TouchPhase::Ended, {1, 1});
  Frame();
  EXPECT_EQ(Touches(), "1:2");
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 50));
  Input::FeedTouch(1, TouchPhase::Canceled, {50, 50});
  Frame();
  EXPECT_EQ(Touches(), "1:4");
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapCountsGrowForQuickTapsAtOnePlace) {
  struct Case {
    int waitFrames;
    Vector2 at;
    int tapCount;
  } cases[] = {
      {5, {100, 100}, 1},   // the first tap
      {5, {105, 100}, 2},   // soon and near
      {5, {100, 110}, 3},   // soon and near again
      {40, {100, 100}, 1},  // 0.67 s later
      {5, {200, 100}, 1},   // far away
  };
  for (const Case& c : cases) {
    for (int i = 0; i < c.waitFrames; ++i) Frame();
    Input::FeedTouch(0, TouchPhase::Began, c.at);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, c.tapCount) << c.at.x << "," << c.at.y;
    Input::FeedTouch(0, TouchPhase::Ended, c.at);
    Frame();
  }
}

TEST_F(InputTest, MouseButtonsScrollAndNamedButtons) {
  EXPECT_FALSE(Input::mousePresent());
  Input::FeedMousePosition({30, 40});
  Input::FeedMouseButton(0, true);
  Input::FeedMouseButton(0, false);  // waits a frame
  Input::FeedMouseScroll({0, 2});
  Input::FeedButton("Submit", true);
  Input::FeedAxis("Horizontal", -1.0f);
  Frame();
  EXPECT_TRUE(Input::mousePresent());
  EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
  EXPECT_TRUE(Input::GetButtonDown("Submit"));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetMouseButton(7));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero);
  EXPECT_TRUE(Input::GetButton("Submit"));
  EXPECT_FALSE(Input::GetButtonDown("Submit"));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);  // axes hold their value

  Engine::Reset();
  EXPECT_FALSE(Input::mousePresent());
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

}  // namespace
