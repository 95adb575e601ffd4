// [app] The program's frame loop stops when the window is closed (SDL's quit event), when the game
// quits and when the program's own dialog about another program is answered Quit; the run then
// ends and saves as every end does. That dialog stays up over a change of the game's screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/EventPump.h"
#include "app/Loop.h"
#include "app/ScreenEffects.h"
#include "engine/base/Time.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

constexpr int kW = 640, kH = 360;

// Queues the key going down and up together, with no frame run between them. SDL copies each event
// into its queue, so the local one may go out of scope.
void pushKey(SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
}

// The other program's dialog, as the program opens it.
void warnOfOtherProgram(ScreenEffects& effects, Application& app) {
  // The callback gets the index of the chosen button: 0 is Quit and ends the run, 1 is Play and
  // changes nothing. It holds the application by reference, so that has to outlive the open
  // dialog.
  effects.programDialog("Another gunsim is running on this data folder.", {"Quit", "Play"},
                        [&app](int chosen) {
                          if (chosen == 0) app.quit();
                        });
}

TEST(WindowLoop, TheWindowClosedTheGameQuittingOrTheDialogsQuitStopTheFrames) {
  struct Case {
    const char* name;
    std::function<void(Sim&, ScreenEffects&)> atFrameTen;
    bool stops;
  };
  const Case cases[] = {
      {"SDL's quit event, as when the window is closed",
       [](Sim&, ScreenEffects&) {
         SDL_Event e{};
         e.type = SDL_QUIT;
         SDL_PushEvent(&e);
       },
       true},
      {"the game quits", [](Sim& sim, ScreenEffects&) { sim.app().quit(); }, true},
      {"the other program's dialog answered by Enter, its Quit",
       [](Sim& sim, ScreenEffects& effects) {
         warnOfOtherProgram(effects, sim.app());
         pushKey(SDLK_RETURN);
       },
       true},
      {"the other program's dialog closed by Escape, to play on",
       [](Sim& sim, ScreenEffects& effects) {
         warnOfOtherProgram(effects, sim.app());
         pushKey(SDLK_ESCAPE);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SDL reads the driver hint when video starts, so it is set before SDL_Init. Each case starts
    // and quits SDL itself, which keeps one case's leftover events out of the next.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("loop", 0, 0, kW, kH, 0);
    std::string error;
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::headless(kW, kH, {}, &error);
    ASSERT_TRUE(window && renderer) << error;
    {
      Sim sim;
      ScreenEffects effects;
      FixedStepClock clock;
      EventPump pump(sim.world(), window, *renderer, effects);
      int frames = 0;
      Loop loop({.world = sim.world(),
                 .renderer = *renderer,
                 .effects = effects,
                 .application = sim.app(),
                 .events = &pump,
                 .fixedClock = &clock,
                 .beforeFrame = [&] {
                   // Acts once, on the tenth call. The limit of 12 below leaves at most two more
                   // calls before the loop must have stopped.
                   if (++frames == 10) c.atFrameTen(sim, effects);
                 }});
      // 120 is a ceiling for the cases that stop and the exact count for the Escape case, which
      // must run to the end.
      loop.runFrames(120);
      EXPECT_EQ(loop.stopped(), c.stops);
      if (c.stops)
        EXPECT_LE(frames, 12) << "frames ran on after the end was asked for";
      else
        EXPECT_EQ(frames, 120);
      EXPECT_FALSE(effects.dialogOpen());
    }
    renderer.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
}

TEST(WindowLoop, TheProgramsDialogStaysOverAScreenChangeAndComesFirst) {
  Sim sim;
  ScreenEffects effects;
  bool gameDialogAnswered = false;
  // Ignores which button was chosen, so the flag shows only that the dialog was answered.
  effects.dialog("Quit the game?", {"Quit", "Cancel"}, [&](int) { gameDialogAnswered = true; });
  warnOfOtherProgram(effects, sim.app());
  effects.closeAll();
  EXPECT_TRUE(gameDialogAnswered) << "a game dialog closes with the screen";
  ASSERT_TRUE(effects.dialogOpen());
  // Confirming takes the first button, Quit, so the callback gets 0 and asks the application to
  // quit.
  EXPECT_TRUE(effects.confirm());
  EXPECT_TRUE(sim.app().quitRequested());
  EXPECT_FALSE(effects.dialogOpen());
}

}  // namespace
}  // namespace gunsim
