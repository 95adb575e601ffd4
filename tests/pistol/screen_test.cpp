// [pistol] The pistol screen of the game's own scene: the handgun chosen in the menu, worked
// with the control panel's buttons and with touches on its parts.
#include <gtest/gtest.h>

#include <string>

#include "game/_gameControl.h"
#include "pistol/Control.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

void toHandgun(Sim& sim, int gun) {
  startScene(sim, "Start");
  _gameControl::revoBool = false;
  _gameControl::menuInt = 1;
  sim.advance(0.5f);
  _gameControl::gunNum = gun;
  _gameControl::menuInt = 3;
  sim.advance(0.5f);
}

TEST(PistolScreen, ThePanelWorksEveryHandgun) {
  for (int gun = 1; gun <= 5; ++gun) {
    SCOPED_TRACE("handgun " + std::to_string(gun));
    Sim sim;
    toHandgun(sim, gun);
    Object* telo = sim.world().findObject("Telo");
    ASSERT_NE(telo, nullptr);
    Object* instance = sim.world().findObject(std::to_string(gun) + "(Clone)");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->tag(), "GUNS") << "so the panel removes it on the way back";
    const int capacity = telo->get<Control>()->BulletNum;
    sim.tap("magInBtn");
    sim.tap("safetyBtn");
    sim.tap("fireBtn");
    sim.advance(0.5f);
    EXPECT_EQ(Control::brojmetkova, capacity - 1);
    EXPECT_EQ(sim.particlesEmitted("SparkEFF"), 15);
    sim.tap("rackBtn");  // throws out the chambered cartridge
    sim.advance(0.5f);
    EXPECT_EQ(Control::brojmetkova, capacity - 2);
    sim.tap("magOutBtn");
    EXPECT_EQ(Control::brojmetkova, 1);
    sim.drag("repetir", {-200, 0});  // the last one out by hand
    sim.advance(1.2f);
    EXPECT_EQ(Control::brojmetkova, 0);
    EXPECT_EQ(sim.particlesEmitted("MetakEFF"), 2);
    EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
  }
}

TEST(PistolScreen, TheSimplePistolIsHandgunSix) {
  Sim sim;
  toHandgun(sim, 6);
  ASSERT_NE(sim.world().findObject("6(Clone)"), nullptr);
  sim.tap("okidac");
  sim.advance(0.5f);
  EXPECT_NE(sim.world().findObject("caura(Clone)"), nullptr);
  EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
}

}  // namespace
}  // namespace gunsim
