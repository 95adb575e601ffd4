// [revolver] The cartridge counter, for the revolver and for the pistol.
#include <gtest/gtest.h>

#include <string>

#include "engine/components/SpriteRenderer.h"
#include "game/_gameControl.h"
#include "pistol/Control.h"
#include "revolver/count.h"
#include "revolver/guncontrol.h"
#include "tests/support/CaseNames.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

struct CountCase {
  bool revolver;
  int brojac, bulletnumber, brojmetkova, GuiNum;
  const char* text;
};

class CartridgeCounter : public ::testing::TestWithParam<CountCase> {};

TEST_P(CartridgeCounter, ShowsTheGunOnScreen) {
  const CountCase& c = GetParam();
  Sim sim;
  Object& o = sim.world().createObject("Counter");
  TextLabel& text = o.add<TextLabel>();
  text.setText("old");
  o.add<count>();
  _gameControl::revoBool = c.revolver;
  guncontrol::brojac = c.brojac;
  guncontrol::bulletnumber = c.bulletnumber;
  Control::brojmetkova = c.brojmetkova;
  Control::GuiNum = c.GuiNum;
  sim.frame();
  EXPECT_EQ(text.text(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CartridgeCounter,
    ::testing::Values(CountCase{true, 4, 6, 9, 17, "4/6"}, CountCase{true, 0, 5, 9, 17, "0/5"},
                      CountCase{false, 4, 6, 9, 17, "9/17"}, CountCase{false, 4, 6, 1, 2, "1/2"},
                      CountCase{false, 4, 6, 1, 1, ""}),
    [](const auto& info) {
      const CountCase& c = info.param;
      return test::caseName(c.revolver ? "Revolver_" : "Pistol_", *c.text ? c.text : "Blank");
    });

}  // namespace
}  // namespace gunsim
