// [panel] What a first-time player meets on the real scenes: the pistol's controls saying what
// the gun will do, the first-use hint, the simple pistol's own layout, gun menus where only the
// gun on show takes the touch and whose captions type to the end, the main menu's names that
// pick like their pictures, and the panel's animations in real time under slow motion.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "engine/components/SpriteRenderer.h"
#include "engine/core/Object.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "pistol/Control.h"
#include "pistol/Kontroler.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

class FirstPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    startScene(sim, "Start");
    sim.advance(0.5f);
  }
  void toGun(bool revolver, int gun) {
    _gameControl::revoBool = revolver;
    _gameControl::menuInt = revolver ? 2 : 1;
    sim.advance(0.6f);
    _gameControl::gunNum = gun;
    _gameControl::menuInt = 3;
    sim.advance(0.8f);
  }
  void back() {
    sim.back();
    sim.advance(1.0f);
  }
  bool shown(const char* name) { return sim.world().findObject(name) != nullptr; }
  std::string text(const char* path) {
    return sim.world().findObject("Panel")->findPath(path)->get<TextLabel>()->text();
  }
  Sim sim;
};

TEST_F(FirstPlay, TheSafetyButtonReadsWhatAPullWillDo) {
  struct Case {
    int gun;
    int presses;  // of the safety button
    bool burstSetting;
    const char* reads;
  } cases[] = {
      {1, 0, false, "SAFE"},  {1, 1, false, "FIRE"}, {1, 2, false, "SAFE"},  // no burst position
      {3, 2, false, "BURST"}, {3, 3, false, "SAFE"}, {1, 1, true, "BURST"},  // every pull bursts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "handgun " << c.gun << ", " << c.presses << " presses"
                                    << (c.burstSetting ? ", burst on" : ""));
    _gameControl::rafal = c.burstSetting;
    toGun(false, c.gun);
    for (int i = 0; i < c.presses; ++i) sim.tap("safetyBtn");
    sim.frame();
    EXPECT_EQ(text("PistolControls/Full/safetyBtn/label"), c.reads);
    back();
  }
}

TEST_F(FirstPlay, OnlyTheMagazineButtonThatMakesSenseShows) {
  toGun(false, 1);
  auto catchTint = [&] { return sim.world().findObject("catchBtn")->get<SpriteRenderer>()->color; };
  EXPECT_TRUE(shown("magInBtn"));
  EXPECT_FALSE(shown("magOutBtn"));
  EXPECT_EQ(catchTint(), Color::gray()) << "the catch, like the gun's button: magazine out";
  sim.tap("magInBtn");
  EXPECT_FALSE(shown("magInBtn")) << "no second magazine on top of the first";
  EXPECT_TRUE(shown("magOutBtn"));
  EXPECT_EQ(catchTint(), Color::white());
  EXPECT_EQ(Control::brojmetkova, 15);
  sim.tap("magOutBtn");
  EXPECT_TRUE(shown("magInBtn"));
  EXPECT_FALSE(shown("magOutBtn"));
  sim.tap("catchBtn");  // the gun's own button, from the panel: the magazine goes in again
  EXPECT_FALSE(Control::dugmeOn);
  EXPECT_TRUE(shown("magOutBtn"));
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

TEST_F(FirstPlay, APullThatDoesNotFireSaysWhyByTheCounter) {
  struct Case {
    const char* name;
    std::function<void(Sim&)> prepare;
    const char* note;  // empty: it fires, and nothing is said
  } cases[] = {
      {"safety on", [](Sim&) {}, "SAFE"},
      {"empty", [](Sim& s) { s.tap("safetyBtn"); }, "EMPTY"},
      {"loaded",
       [](Sim& s) {
         s.tap("magInBtn");
         s.tap("safetyBtn");
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _gameControl::slowmo = true;  // the note keeps real time
    toGun(false, 1);
    c.prepare(sim);
    const size_t pulls = sim.statesPlayed("Telo/okidac").size();
    sim.tap("fireBtn");
    sim.frame();
    EXPECT_GT(sim.statesPlayed("Telo/okidac").size(), pulls) << "the trigger moves";
    const bool said = shown("note");
    EXPECT_EQ(said, *c.note != 0);
    if (said) {
      EXPECT_EQ(text("PistolControls/Full/Counter/note"), c.note);
    }
    sim.frames(60);  // a second of real time, a fifth of one in the game
    EXPECT_FALSE(shown("note"));
    _gameControl::slowmo = false;
    back();
  }
}

TEST_F(FirstPlay, TheFirstShotHintShowsEachStepBesideItsButtonOncePerRun) {
  auto step = [&]() -> std::string {
    for (const char* s : {"magazine", "safety", "rack"})
      if (shown(s)) return s;
    return "";
  };
  // The hint's arrow points at its step's button.
  auto pointsAt = [&](const char* button) {
    Vec3 arrow = sim.world().findObject(step().c_str())->child("arrow")->transform().position();
    Vec3 target = sim.world().findObject(button)->transform().position();
    return std::abs(arrow.x - target.x) < 1.2f && std::abs(arrow.y - target.y) < 1.2f;
  };
  toGun(false, 1);
  EXPECT_EQ(step(), "magazine");
  EXPECT_TRUE(pointsAt("magInBtn"));
  EXPECT_NE(text("PistolControls/Full/Hints/magazine/text").find(" E"), std::string::npos)
      << "it names the key";
  guicontrol::Instance->settings();
  sim.frame();
  EXPECT_EQ(step(), "") << "nothing over the settings";
  guicontrol::Instance->settingsOff();
  sim.advance(0.4f);
  sim.tap("catchBtn");  // in by the gun's own button: the slide must be worked first
  sim.advance(0.5f);
  EXPECT_EQ(step(), "safety");
  EXPECT_TRUE(pointsAt("safetyBtn"));
  sim.tap("safetyBtn");
  EXPECT_EQ(step(), "rack");
  EXPECT_TRUE(pointsAt("rackBtn"));
  sim.tap("rackBtn");
  sim.advance(0.3f);
  EXPECT_EQ(step(), "");
  sim.tap("fireBtn");
  sim.advance(0.3f);
  EXPECT_EQ(Control::brojmetkova, 14) << "the steps lead to a shot";

  back();
  toGun(false, 2);
  EXPECT_EQ(step(), "") << "done once in the run, not shown again";
}

TEST_F(FirstPlay, TheSimplePistolGetsItsOwnLayoutAndCartridges) {
  toGun(false, 1);
  sim.tap("magInBtn");
  back();
  toGun(false, 6);
  EXPECT_FALSE(shown("Full")) << "the panel cannot work it";
  ASSERT_TRUE(shown("Simple"));
  EXPECT_EQ(text("PistolControls/Simple/Counter"), std::to_string(Kontroler::brojmetkova))
      << "its own cartridges, not the last pistol's";
  sim.tap("okidac");
  sim.advance(0.5f);
  EXPECT_EQ(text("PistolControls/Simple/Counter"), "1038");
  // The chambered cartridge shows in the port and goes back with the slide, never over it.
  const Object& slide = *sim.world().findObject("repetir");
  const Object& round = *sim.world().findObject("metakCev");
  const float inPort = round.transform().position().x - slide.transform().position().x;
  const float forward = slide.transform().position().x;
  sim.tap("repetir");
  sim.advance(0.3f);
  EXPECT_LT(slide.transform().position().x, forward - 0.5f) << "the slide went back";
  EXPECT_NEAR(round.transform().position().x - slide.transform().position().x, inPort, 1e-3);
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
  back();
  toGun(false, 2);
  EXPECT_TRUE(shown("Full"));
  EXPECT_FALSE(shown("Simple"));
}

TEST_F(FirstPlay, OnlyTheGunOnShowTakesTheTouch) {
  _gameControl::menuInt = 1;
  sim.advance(0.6f);
  _gameControl::gunNum = 3;
  sim.advance(0.6f);
  sim.clearRecords();
  sim.tap("HandgunMenu(Clone)");  // at the centre, where every item stands
  sim.advance(0.8f);
  for (const char* item : {"item1", "item2", "item4", "item5", "item6"})
    for (const std::string& state : sim.statesPlayed(item)) EXPECT_NE(state, "down") << item;
  ASSERT_FALSE(sim.statesPlayed("item3").empty());
  EXPECT_EQ(sim.statesPlayed("item3").back(), "down");
  EXPECT_NE(sim.world().findObject("3(Clone)"), nullptr);
}

// A frame step that varies at random between 1/240 and 1/20 s.
class RaggedClock final : public Clock {
 public:
  float frameSeconds() override {
    return std::uniform_real_distribution<float>(1 / 240.f, 0.05f)(rng_);
  }

 private:
  std::mt19937 rng_{7};
};

// The text a caption of the handgun menu types out, as the content writes it.
std::string fullCaption(Sim& sim, int gun) {
  const ObjectSpec* menu = sim.assets().findTemplate("HandgunMenu");
  for (const ObjectSpec& item : menu->children)
    if (item.name == "item" + std::to_string(gun))
      for (const ObjectSpec& caption : item.children)
        for (const ComponentSpec& c : caption.components)
          for (const auto& [field, value] : c.fields)
            if (c.className == "TextLabel" && field == "text") return value.asString();
  return "";
}

TEST_F(FirstPlay, CaptionsTypeToTheEndUnderARaggedFrameStep) {
  RaggedClock clock;
  sim.world().setClock(clock);
  _gameControl::menuInt = 1;
  _gameControl::gunNum = 1;
  sim.advance(0.6f);
  Object& menu = *sim.world().findObject("HandgunMenu(Clone)");
  // Browsed faster than the captions type, there and back.
  for (const char* step : {"gunPlus", "gunPlus", "gunPlus", "gunMinus", "gunMinus", "gunPlus"}) {
    menu.sendMessage(step);
    sim.advance(0.3f);
  }
  for (int gun : {2, 3, 4, 5, 6, 1}) {
    SCOPED_TRACE("handgun " + std::to_string(gun));
    _gameControl::gunNum = gun;
    sim.advance(2.5f);
    const std::string item = "item" + std::to_string(gun);
    const Object* caption = sim.world().findObject(item.c_str())->child("caption");
    ASSERT_FALSE(fullCaption(sim, gun).empty());
    EXPECT_EQ(caption->get<TextLabel>()->text(), fullCaption(sim, gun));
  }
}

TEST_F(FirstPlay, TheKindNamesPickLikeTheirPictures) {
  sim.tap("revolverLabel");
  EXPECT_TRUE(_gameControl::revoBool);
  EXPECT_EQ(_gameControl::menuInt, 2);
  back();
  back();
  ASSERT_EQ(_gameControl::menuInt, 0);
  sim.tap("handgunLabel");
  EXPECT_FALSE(_gameControl::revoBool);
  EXPECT_EQ(_gameControl::menuInt, 1);
}

// Slow motion slows the gun, not the panel: the controls slide in in their own 0.3 s after the
// settings close, while a shot's slide still takes five times as long.
TEST_F(FirstPlay, ThePanelKeepsRealTimeUnderSlowMotion) {
  toGun(false, 1);
  sim.tap("magInBtn");
  sim.tap("safetyBtn");
  guicontrol::Instance->settings();
  guicontrol::Instance->slowMo();
  guicontrol::Instance->settingsOff();
  sim.frames(24);  // 0.4 s of real time
  Object& controls = *sim.world().findObject("PistolControls");
  EXPECT_NEAR(controls.transform().localPosition().y, 0, 1e-3) << "slid in";
  sim.tap("fireBtn");
  sim.frames(6);  // 0.1 s of real time: 0.02 s in the game, before the gas step at 0.068 s
  EXPECT_TRUE(Control::repetirOn) << "the slide is still back";
  sim.frames(30);
  EXPECT_FALSE(Control::repetirOn);
}

}  // namespace
}  // namespace gunsim
