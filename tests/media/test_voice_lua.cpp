// The voice messages as scripts see them: every member through the binding, results
// and errors as Lua values.

#include "test_voice_fixture.h"

namespace voicetest {
namespace {

// Near(a, b): "same" when the lists match to float precision, else both as text.
const char* kNear =
    "function Near(a, b)\n"
    "  local same = #a == #b\n"
    "  for i = 1, #b do same = same and math.abs(a[i] - b[i]) < 1e-6 end\n"
    "  return same and 'same' or table.concat(a, ',') .. ' vs ' .. table.concat(b, ',')\n"
    "end";

TEST_F(VoiceTest, ScriptsRecordSaveAndPlay) {
  StartLua();
  Run(kNear);
  EXPECT_EQ(RunText("return table.concat({Z5Audio.samplingRate, Z5Audio.audioTimeMax, Z5Audio.HEADER_SIZE,"
                    " Z5Audio.GetDevices(), tostring(Z5Audio.CheckRecordDevice())}, ' ')"),
            "8000 60 44 1 true");
  EXPECT_EQ(RunText("return tostring(Z5Audio.GetAudioData()) .. ' ' .. tostring(Z5Audio.s_clip) .. ' ' .."
                    " Z5Audio.StopRecordAudio('" + P("none.wav") + "')"),
            "nil nil -1");
  EXPECT_EQ(RunText("return Z5Audio.audioSource.gameObject.name"), "Z5Audio");
  EXPECT_EQ(RunText("return type(Z5Audio.New())"), "userdata");

  Run("Z5Audio.StartRecordAudio()");
  EXPECT_EQ(RunText("return Z5Audio.s_clip.samples .. ' ' .. Z5Audio.s_clip.frequency"), "480000 8000");
  now = 2.7;
  EXPECT_EQ(RunText("return tostring(Z5Audio.StopRecordAudio('" + P("v/msg.wav") + "'))"), "2");
  EXPECT_EQ(RunText("local d = Z5Audio.GetAudioData() return #d .. ' ' .. d:sub(1, 4) .. ' ' .. #Z5Audio.audioData"),
            "32044 RIFF 32044");
  const std::string file = ReadFile(dir / "v/msg.wav");
  EXPECT_EQ(RunText("return Z5Audio.GetAudioData()"), file);

  Run("Z5Audio.PlayAudio('" + P("v/msg.wav") + "')");
  EXPECT_EQ(RunText("local c = Z5Audio.clip_play return table.concat({c.name, c.samples, c.channels, c.frequency,"
                    " c.length, tostring(Z5Audio.audioSource.isPlaying)}, ' ')"),
            "PlayClip 16000 1 8000 2.0 true");
  Run("Z5Audio.StopAudio()");
  EXPECT_EQ(RunText("return tostring(Z5Audio.audioSource.isPlaying)"), "false");

  // Save of a clip made by a script, and the received bytes stored and played.
  EXPECT_EQ(RunText("local c = AudioClip.Create('mine', 3, 1, 8000, false)\n"
                    "c:SetData({0.5, -0.5, 2}, 0)\n"
                    "local ok = Z5Audio.Save('" + P("mine.wav") + "', c, 1, 1)\n"
                    "return tostring(ok) .. ' ' .. #Z5Audio.GetAudioData()"),
            "true 50");
  EXPECT_EQ(PythonWave(dir / "mine.wav"), "1 8000 2 3\n16383,-16383,32767\n32767\n");
  EXPECT_EQ(RunText("local ok = Z5Audio.SaveAudioData('" + P("in/got.wav") + "', Z5Audio.GetAudioData())\n"
                    "Z5Audio.PlayAudio('" + P("in/got.wav") + "')\n"
                    "return tostring(ok) .. ' ' .. Near(Z5Audio.clip_play:GetData(), {16383 / 32767, -16383 / 32767, 1})"),
            "true same");

  Run("Z5Audio.StartRecordAudio() Z5Audio.CancelRecordAudio()");
  EXPECT_EQ(RunText("return tostring(Z5Audio.GetAudioData()) .. ' ' .. tostring(Z5Audio.s_clip)"), "nil nil");
}

TEST_F(VoiceTest, ScriptsTrimByClipAndByList) {
  StartLua();
  Run(kNear);
  EXPECT_EQ(RunText("local c = Z5Audio.TrimSilence({0, 0.1, 0.9, 0, -0.8, 0.1, 0}, 0.5, 1, 8000)\n"
                    "return table.concat({c.name, c.samples, c.frequency, Near(c:GetData(), {0.9, 0, -0.8})}, ' ')"),
            "TempClip 3 8000 same");
  EXPECT_EQ(RunText("return tostring(Z5Audio.TrimSilence({0, 0.1}, 0.5, 1, 8000, true))"), "nil");
  EXPECT_EQ(RunText("local c = AudioClip.Create('c', 4, 2, 16000, false)\n"
                    "c:SetData({0, 0, 0.7, 0, 0, 0, 0, 0}, 0)\n"
                    "local t = Z5Audio.TrimSilence(c, 0.5)\n"
                    "return t.samples .. ' ' .. t.channels .. ' ' .. t.frequency"),
            "1 2 16000");
}

TEST_F(VoiceTest, ScriptsGetErrors) {
  StartLua();
  EXPECT_EQ(ErrorOf("Z5Audio.PlayAudio('" + P("missing.wav") + "')"),
            "Z5Audio.PlayAudio: Could not find file '" + P("missing.wav") + "'.");
  for (const char* call : {"Z5Audio.PlayAudio('x\\0.wav')", "Z5Audio.SaveAudioData('x\\0.wav', 'b')",
                           "Z5Audio.Save('x\\0.wav', AudioClip.Create('c', 1, 1, 8000, false), 1, 1)"})
    EXPECT_NE(ErrorOf(call).find("Illegal characters in path."), std::string::npos) << call;
  EXPECT_EQ(ErrorOf("Z5Audio.Save('" + P("n.wav") + "', nil, 1, 1)"), "Z5Audio.Save: The clip is null.");
  EXPECT_EQ(ErrorOf("Z5Audio.TrimSilence(nil, 0.5)"), "Z5Audio.TrimSilence: The clip is null.");
  EXPECT_EQ(ErrorOf("Z5Audio.TrimSilence({1}, 0.5, 0, 8000)"),
            "Z5Audio.TrimSilence: The channels and the rate must be at least 1.");
  Run("Z5Audio.StartRecordAudio()");
  now = 1.5;
  EXPECT_NE(ErrorOf("Z5Audio.StopRecordAudio('x\\0.wav')").find("Illegal characters in path."), std::string::npos);
  EXPECT_EQ(RunText("return tostring(Z5Audio.StopRecordAudio('" + P("ok.wav") + "'))"), "1");
  EXPECT_FALSE(fs::exists("x"));
}

}  // namespace
}  // namespace voicetest
