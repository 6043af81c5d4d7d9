#pragma once
// A canvas of 800 × 600 and labels on it, rebuilt by stepping the engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/UIWidgets.h"
#include "ui/TextExtend.h"
#include "ui/bind_ui.h"

namespace uitest {

using engine::Vector2;

class UiTest : public ::testing::Test {
 protected:
  engine::EngineScope scope;
  engine::LogCapture log;
  engine::GameObject* canvasObject = nullptr;

  UiTest() {
    ui::ResetStatics();
    engine::Screen::SetResolution(800, 600);
    canvasObject = engine::GameObject::Create("canvas", true);
    canvasObject->AddComponent<engine::Canvas>();
  }
  ~UiTest() override { ui::ResetStatics(); }

  // A label of that size on the canvas, its pivot at its top-left corner, 20 px real size.
  ui::TextExtend* Label(const std::string& text, float w = 200, float h = 100) {
    engine::GameObject* go = engine::GameObject::Create("label", true);
    go->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->sizeDelta = {w, h};
    rt->pivot = {0, 1};
    auto* t = go->AddComponent<ui::TextExtend>();
    t->set_text(text);
    return t;
  }
  static void Frame() { engine::Engine::Step(1.0f / 60.0f); }
  static const std::vector<engine::UIVertex>& Mesh(engine::Graphic* g) { return g->canvasRenderer()->vertices(); }
  static Vector2 Pos(engine::Graphic* g, int i) { return Vector2(Mesh(g)[static_cast<size_t>(i)].position); }
  // The centre of quad q of the mesh (its corners 0 and 2).
  static Vector2 Centre(engine::Graphic* g, int q) { return (Pos(g, 4 * q) + Pos(g, 4 * q + 2)) / 2.0f; }
};

}  // namespace uitest
