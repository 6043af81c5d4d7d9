// The text input fakes: the on-screen keyboard's user side, the key event queue's
// frames, and the composition text.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/TextInput.h"

using namespace engine;

namespace {

class TextInputTest : public ::testing::Test {
 protected:
  EngineScope scope;
  static void Frame() { Engine::Step(1.0f / 60.0f); }
};

TEST_F(TextInputTest, KeyboardIsSupportedOnThePhonePlatformsUnlessSet) {
  EXPECT_TRUE(TouchScreenKeyboard::isSupported());  // "Android" by default
  Application::set_platform("LinuxPlayer");
  EXPECT_FALSE(TouchScreenKeyboard::isSupported());
  TouchScreenKeyboard::set_isSupported(true);
  EXPECT_TRUE(TouchScreenKeyboard::isSupported());
  TouchScreenKeyboard::set_isSupported(std::nullopt);
  EXPECT_FALSE(TouchScreenKeyboard::isSupported());
}

TEST_F(TextInputTest, TheUserTypesAtTheSelectionAndClosesTheKeyboard) {
  auto k = TouchScreenKeyboard::Open("ab", TouchScreenKeyboardType::NumberPad, false, false, true);
  EXPECT_EQ(TouchScreenKeyboard::current(), k);
  EXPECT_TRUE(k->active());
  EXPECT_EQ(k->selection().start, 2);
  k->set_selection({0, 1});
  k->Type("x\xF0\x9F\x98\x80");  // replaces "a"
  EXPECT_EQ(k->text(), "x\xF0\x9F\x98\x80" "b");
  EXPECT_EQ(k->selection().start, 3);
  k->Backspace();  // the pair as one
  EXPECT_EQ(k->text(), "xb");
  k->set_selection({1, 99});
  EXPECT_EQ(k->selection().length, 1);
  // A single-line keyboard's line feed is its Return key.
  k->Type("c\nd");
  EXPECT_EQ(k->text(), "xc");
  EXPECT_TRUE(k->done());
  EXPECT_FALSE(k->wasCanceled());
  EXPECT_EQ(k->status(), TouchScreenKeyboard::Status::Done);
  EXPECT_EQ(TouchScreenKeyboard::current(), nullptr);
  k->Type("ignored");
  EXPECT_EQ(k->text(), "xc");

  auto multi = TouchScreenKeyboard::Open("", TouchScreenKeyboardType::Default, true, true);
  multi->Type("a\nb");
  EXPECT_EQ(multi->text(), "a\nb");
  auto other = TouchScreenKeyboard::Open("");
  EXPECT_EQ(multi->status(), TouchScreenKeyboard::Status::LostFocus);
  EXPECT_TRUE(multi->done());
  other->Cancel();
  EXPECT_TRUE(other->wasCanceled());
  other->set_active(true);
  EXPECT_EQ(other->status(), TouchScreenKeyboard::Status::Visible);
  EXPECT_EQ(TouchScreenKeyboard::openCount(), 3);
}

TEST_F(TextInputTest, KeyEventsArePoppedInTheFrameAfterTheyAreFed) {
  Event e;
  e.type = EventType::KeyDown;
  e.character = u'a';
  Event::Feed(e);
  Event out;
  EXPECT_FALSE(Event::PopEvent(out));
  Frame();
  ASSERT_TRUE(Event::PopEvent(out));
  EXPECT_EQ(out.character, u'a');
  EXPECT_FALSE(Event::PopEvent(out));
  // Not taken in its frame: dropped.
  Event::Feed(e);
  Frame();
  Frame();
  EXPECT_FALSE(Event::PopEvent(out));
  // The queue is bounded.
  for (size_t i = 0; i < Event::kMaxQueuedEvents + 10; ++i) Event::Feed(e);
  EXPECT_EQ(Event::queuedCount(), Event::kMaxQueuedEvents);
}

TEST_F(TextInputTest, CompositionTextIsCleanUtf8AndResets) {
  Input::set_compositionString("a\xFF");
  EXPECT_EQ(Input::compositionString(), "a\xEF\xBF\xBD");
  Input::set_imeCompositionMode(IMECompositionMode::On);
  Engine::Reset();
  EXPECT_EQ(Input::compositionString(), "");
  EXPECT_EQ(Input::imeCompositionMode(), IMECompositionMode::Auto);
}

}  // namespace
