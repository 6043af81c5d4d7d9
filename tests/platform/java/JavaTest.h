#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/Messages.h"
#include "platform/java/Java.h"

// Starts and ends every test with a clean Java side.
class JavaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    java::Registry::Reset();
    engine::MainThread::Clear();
  }
  void TearDown() override {
    java::Registry::Reset();
    engine::MainThread::Clear();
  }
};

// The exception text of `fn`, or "" when it does not raise java::Exception.
inline std::string JavaError(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const java::Exception& e) {
    return e.what();
  }
  return "";
}
