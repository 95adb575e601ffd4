// [app] A game controller as the event pump reads it, through SDL's virtual controller: the
// left stick tilts, the right stick and the d-pad aim, B is the back key, the other buttons and
// the right trigger press what is bound to them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/EventPump.h"
#include "app/ScreenEffects.h"
#include "engine/components/Button.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace gunsim {
namespace {

// Counts the presses that a button bound to a controller's button sends it.
class PressCounter : public Behaviour {
 public:
  int presses = 0, releases = 0;
  void pressed() { ++presses; }
  void released() { ++releases; }
};
GUNSIM_REGISTER(PressCounter) {
  c.message("pressed", &PressCounter::pressed).message("released", &PressCounter::released);
}

class Controller : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // The dummy window never has the focus, which SDL otherwise wants before it reads a stick.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, 320, 200, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    renderer = SdlRenderer::headless(320, 200, {});
    ASSERT_NE(renderer, nullptr);
    pump = std::make_unique<EventPump>(world, window, *renderer, effects);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    settle();
  }
  void TearDown() override {
    pump.reset();
    if (joystick) SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(0);
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  // The events read, the tilt and aim taken, and a frame run on them.
  void settle() {
    pump->pump();
    pump->tilt(1.0f / 60);
    world.step();
  }
  void axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick, a, value);
    settle();
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    settle();
  }
  PressCounter& bind(const std::string& key) {
    Object& o = world.createObject(key);
    auto& counter = o.add<PressCounter>();
    auto& b = o.add<Button>();
    b.key = key;
    b.press = "pressed";
    b.release = "released";
    return counter;
  }

  World world;
  ScreenEffects effects;
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<EventPump> pump;
  SDL_Joystick* joystick = nullptr;
};

TEST_F(Controller, TheLeftStickTiltsThePhonePastItsDeadZone) {
  axis(SDL_CONTROLLER_AXIS_LEFTX, 4000);
  EXPECT_FLOAT_EQ(world.input().acceleration().x, 0) << "a stick a little off centre is at rest";
  axis(SDL_CONTROLLER_AXIS_LEFTX, 19660);
  axis(SDL_CONTROLLER_AXIS_LEFTY, -13107);  // SDL's y grows downwards
  EXPECT_NEAR(world.input().acceleration().x, 0.6f, 1e-3f);
  EXPECT_NEAR(world.input().acceleration().y, 0.4f, 1e-3f);
  EXPECT_LT(world.input().acceleration().z, 0) << "still face up";
  EXPECT_EQ(world.input().stick(), (Vec2{0, 0})) << "the left stick does not aim";
}

TEST_F(Controller, TheRightStickAimsAndTheDpadWhenItRests) {
  axis(SDL_CONTROLLER_AXIS_RIGHTY, -32767);
  EXPECT_NEAR(world.input().stick().x, 0, 1e-4f);
  EXPECT_NEAR(world.input().stick().y, 1, 1e-4f);
  axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
  button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(world.input().stick(), (Vec2{-1, 0}));
  button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  EXPECT_EQ(world.input().stick(), (Vec2{0, 0}));
}

TEST_F(Controller, BIsTheBackKeyAndTheOtherButtonsPressWhatIsBoundToThem) {
  PressCounter& fire = bind("pad a");
  PressCounter& zoom = bind("pad rightshoulder");
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
  pump->pump();
  EXPECT_TRUE(world.input().backKeyWentDown());
  world.step();
  button(SDL_CONTROLLER_BUTTON_A, true);
  button(SDL_CONTROLLER_BUTTON_A, false);
  button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  EXPECT_EQ(fire.presses, 1);
  EXPECT_EQ(fire.releases, 1);
  EXPECT_EQ(zoom.presses, 1);
  EXPECT_EQ(zoom.releases, 0);
}

// The trigger is a button past its mark; it does not press again while it hovers near it.
TEST_F(Controller, TheRightTriggerPressesOnceWhenPulledAndLetsGoBelowItsLowerMark) {
  PressCounter& fire = bind("pad righttrigger");
  // A trigger reads 0..32767, which the virtual device's full axis spans.
  auto trigger = [&](int value) {
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, static_cast<Sint16>(2 * value - 32768));
  };
  trigger(0);
  trigger(30000);
  trigger(12000);
  trigger(20000);
  EXPECT_EQ(fire.presses, 1);
  EXPECT_EQ(fire.releases, 0);
  trigger(0);
  EXPECT_EQ(fire.releases, 1);
}

}  // namespace
}  // namespace gunsim
