// Work handed to other threads that the frame loop waits for.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

TEST(PendingWork, CountsUntilCompletedOnceWhateverTheThread) {
  ASSERT_EQ(PendingWork::Count(), 0);
  EXPECT_TRUE(PendingWork::WaitIdle(0ms));
  PendingWork a = PendingWork::Begin();
  PendingWork b = PendingWork::Begin();
  EXPECT_EQ(PendingWork::Count(), 2);
  EXPECT_FALSE(PendingWork::WaitIdle(5ms));

  PendingWork moved = std::move(a);  // the moved-from ticket holds nothing
  EXPECT_FALSE(a.pending());
  a.Complete();
  EXPECT_EQ(PendingWork::Count(), 2);
  moved.Complete();
  moved.Complete();
  EXPECT_EQ(PendingWork::Count(), 1);

  std::thread worker([t = std::move(b)]() mutable {
    std::this_thread::sleep_for(20ms);
    t.Complete();
  });
  EXPECT_TRUE(PendingWork::WaitIdle(10s));
  EXPECT_EQ(PendingWork::Count(), 0);
  worker.join();

  { PendingWork dropped = PendingWork::Begin(); }  // destruction completes it
  EXPECT_EQ(PendingWork::Count(), 0);
  PendingWork c = PendingWork::Begin();
  c = PendingWork();  // assigning over a ticket completes it
  EXPECT_EQ(PendingWork::Count(), 0);
}

}  // namespace
