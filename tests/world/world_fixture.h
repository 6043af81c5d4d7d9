#pragma once
// The world tests' fixture: a clean engine and world state, a scratch persistent data
// folder, a runtime with the engine, host and world bindings and `Record(text)`, and a
// camera rig (the rig parent "Rig" holding "Camera") with a target "Player".

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csetjmp>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "host/Hooks.h"
#include "host/Host.h"
#include "host/LuaScript.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Messages.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "ui/bind_ui.h"
#include "platform/lua/Lua.h"
#include "tests/fixtures/ScriptTest.h"
#include "world/Z6Camera.h"
#include "world/bind_world.h"

namespace worldtest {

namespace fs = std::filesystem;
using engine::Vector3;

inline std::vector<std::string>& Records() {
  static std::vector<std::string> r;
  return r;
}

inline void ExpectNear(const Vector3& got, const Vector3& want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol) << "x of " << got.ToString(4) << " vs " << want.ToString(4);
  EXPECT_NEAR(got.y, want.y, tol) << "y of " << got.ToString(4) << " vs " << want.ToString(4);
  EXPECT_NEAR(got.z, want.z, tol) << "z of " << got.ToString(4) << " vs " << want.ToString(4);
}

// An independent JPEG decoder (libjpeg-turbo's): RGB rows from the top.
struct Jpeg {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool ok = false;
  const unsigned char* At(int x, int yFromTop) const {
    return rgb.data() + (static_cast<size_t>(yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  }
};

inline Jpeg DecodeJpeg(const std::string& bytes) {
  struct Err {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
  };
  Jpeg d;
  jpeg_decompress_struct cinfo;
  Err err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<Err*>(c->err)->jump, 1); };
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return d;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  d.width = static_cast<int>(cinfo.output_width);
  d.height = static_cast<int>(cinfo.output_height);
  d.rgb.resize(static_cast<size_t>(d.width) * static_cast<size_t>(d.height) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = d.rgb.data() + static_cast<size_t>(cinfo.output_scanline) * static_cast<size_t>(d.width) * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  d.ok = true;
  return d;
}

inline bool Near(const unsigned char* px, int r, int g, int b, int tol = 16) {
  return std::abs(px[0] - r) <= tol && std::abs(px[1] - g) <= tol && std::abs(px[2] - b) <= tol;
}

// Stands in for the host: every frame after Update's start, the two camera updates
// through the host's hooks, as the host's own Update does.
class HostFrames : public engine::MonoBehaviour {
  Z5_COMPONENT(HostFrames, engine::MonoBehaviour)
 public:
  void Update() override {
    const float dt = engine::Time::deltaTime();
    host::hooks::GameCameraUpdate(dt);
    host::hooks::PhotoCameraUpdate(dt);
  }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    host::ResetStatics();
    world::ResetStatics();
    Records().clear();
    dir = testfx::ScratchDir("z5_world");
    engine::Paths::SetPersistentData(dir.string());
    lua::Bindings::Clear();
    // As the player does: world classes derive from ui ones.
    host::Register();
    ui::Register();
    world::Register();
    engine::GameObject::Create("HostFrames")->AddComponent<HostFrames>();
  }

  void TearDown() override {
    world::ResetStatics();  // releases script functions before the runtime goes
    if (rt) rt->Close();
    rt.reset();
    lua::Bindings::Clear();
    engine::Engine::Reset();
    host::ResetStatics();
    engine::MainThread::Clear();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void StartLua() {
    lua::Bindings::Add("test", [](lua::Registrar& r) {
      r.GlobalFunction("Record", [](std::string text) { Records().push_back(text); });
    });
    rt = testfx::StartRuntime();
    testfx::Run(*rt, "DIR = '" + dir.string() + "'");
  }

  std::vector<lua::Value> Run(const std::string& code) { return testfx::Run(*rt, code); }
  std::string ErrorOf(const std::string& code) { return testfx::ErrorOf(*rt, code); }

  static void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(dt);
  }

  // "Rig" (the rig parent) holding "Camera" (a camera tagged MainCamera and a script
  // component), and the target "Player" at `player`.
  void MakeRig(Vector3 player = {0, 0, 0}) {
    rig = engine::GameObject::Create("Rig");
    camera = engine::GameObject::Create("Camera");
    camera->set_tag("MainCamera");
    camera->transform()->SetParent(rig->transform(), false);
    cameraComponent = camera->AddComponent<engine::Camera>();
    script = camera->AddComponent<host::LuaScript>();
    this->player = engine::GameObject::Create("Player");
    this->player->transform()->set_position(world::ToGlm(player));
  }

  Vector3 RigPosition() const { return world::ToVec(rig->transform()->position()); }

  // A wall of layer `layer`: a box centred at `center`.
  static engine::BoxCollider* Wall(Vector3 center, Vector3 size, int layer = 8) {
    engine::GameObject* go = engine::GameObject::Create("Wall");
    go->set_layer(layer);
    go->transform()->set_position(world::ToGlm(center));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->set_size(size);
    return box;
  }

  fs::path dir;
  std::unique_ptr<lua::Runtime> rt;
  engine::LogCapture log;
  engine::GameObject* rig = nullptr;
  engine::GameObject* camera = nullptr;
  engine::Camera* cameraComponent = nullptr;
  host::LuaScript* script = nullptr;
  engine::GameObject* player = nullptr;
};

}  // namespace worldtest
