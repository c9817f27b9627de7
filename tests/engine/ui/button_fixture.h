#pragma once
// Buttons in the control world: canvases draw with the fake fonts, clicks go
// to a listening control, and program sounds come back from the audio as
// "simple memory sound<id> nostop".

#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas_entity.h"
#include "engine/render/text_renderer.h"
#include "tests/engine/render/fake_fonts.h"
#include "tests/engine/ui/control_fixture.h"

class Listener : public EngineControl {
 public:
  int OnMessage(EngineMessage* msg) override {
    got.push_back(msg->code);
    data.push_back(msg->data.Get());
    return 1;
  }
  Codes got;
  std::vector<DataBlock*> data;
};

inline std::string SystemSound(int id) { return "simple memory sound" + std::to_string(id) + " nostop"; }

class ButtonTest : public ControlTest {
 protected:
  ButtonTest() {
    renderer.Init();
    listener = Add(std::make_unique<Listener>());
  }
  ~ButtonTest() override { world.reset(); }  // its canvases point at the renderer

  // Draws the canvas's text with the fake fonts.
  void UseFakeFonts(Entity* canvas) { CanvasEntity::SetTextRenderer(*canvas, &renderer, false); }
  double Alpha(const EngineControl* c) const { return c->GetBoundEntity()->GetAlpha(); }
  void Click(int x, int y) {
    router->OnMouseMove(x, y);
    router->OnLeftButtonDown();
    router->OnLeftButtonUp();
  }

  FakeFontRasterizer fonts;
  TextRenderer renderer{fonts};
  Listener* listener = nullptr;
};
