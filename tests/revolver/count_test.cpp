// [revolver] The cartridge counter, for the revolver and for the pistol, in the main flow (with
// its control panel) and in the classic flow (without one, and only revolvers).
#include <gtest/gtest.h>

#include <string>

#include "engine/components/SpriteRenderer.h"
#include "game/_gameControl.h"
#include "panel/guicontrol.h"
#include "pistol/Control.h"
#include "revolver/count.h"
#include "revolver/guncontrol.h"
#include "tests/support/CaseNames.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

// Both number pairs are set in every case: brojac and bulletnumber for the revolver, brojmetkova
// and GuiNum for the pistol. They differ, so a counter that reads the wrong pair shows the wrong
// text.
struct CountCase {
  bool panel;  // the main flow's control panel is there
  bool revolver;
  int brojac, bulletnumber, brojmetkova, GuiNum;
  const char* text;
};

class CartridgeCounter : public ::testing::TestWithParam<CountCase> {};

TEST_P(CartridgeCounter, ShowsTheGunOnScreen) {
  const CountCase& c = GetParam();
  Sim sim;
  if (c.panel) {
    Object& panel = sim.world().createObject("Panel");
    panel.setActive(false);
    // Instance is set by hand here, and stays unset by this test when c.panel is false. That is
    // the one difference between the two flows.
    guicontrol::Instance = &panel.add<guicontrol>();
  }
  Object& o = sim.world().createObject("Counter");
  TextLabel& text = o.add<TextLabel>();
  // The old text must be replaced, so a counter that writes nothing fails even in the case that
  // expects a blank.
  text.setText("old");
  o.add<count>();
  // The statics change after the component is added, so the text expected below has to come from
  // the one frame that follows.
  _gameControl::revoBool = c.revolver;
  guncontrol::brojac = c.brojac;
  guncontrol::bulletnumber = c.bulletnumber;
  Control::brojmetkova = c.brojmetkova;
  Control::GuiNum = c.GuiNum;
  sim.frame();
  EXPECT_EQ(text.text(), c.text);
}

// With the panel, revoBool picks the pair, and a pistol at 1/1 shows nothing. Without it the flag
// makes no difference: both values give the revolver's pair.
INSTANTIATE_TEST_SUITE_P(Cases, CartridgeCounter,
                         ::testing::Values(CountCase{true, true, 4, 6, 9, 17, "4/6"},
                                           CountCase{true, true, 0, 5, 9, 17, "0/5"},
                                           CountCase{true, false, 4, 6, 9, 17, "9/17"},
                                           CountCase{true, false, 4, 6, 1, 2, "1/2"},
                                           CountCase{true, false, 4, 6, 1, 1, ""},
                                           CountCase{false, false, 4, 6, 9, 17, "4/6"},
                                           CountCase{false, true, 0, 5, 9, 17, "0/5"}),
                         [](const auto& info) {
                           const CountCase& c = info.param;
                           // The prefixes keep the names apart where texts repeat, as 4/6 does
                           // with and without the panel; gtest needs unique names.
                           return test::caseName(c.panel ? "" : "NoPanel_",
                                                 c.revolver ? "Revolver_" : "Pistol_",
                                                 *c.text ? c.text : "Blank");
                         });

}  // namespace
}  // namespace gunsim
