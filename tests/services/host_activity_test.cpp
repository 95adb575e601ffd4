// [services] Host bridge calls: skipped in a development run, failures reach the caller, traced.
#include <gtest/gtest.h>

#include "engine/base/Error.h"
#include "services/HostActivity.h"
#include "tests/support/CaseNames.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

// One row of the truth table. callsMade is checked twice: against the calls the host recorded and
// against the Host events in the trace. A call that fails still counts.
struct HostCase {
  bool developmentRun;
  bool failing;
  int callsMade;
  bool throws;
};

class HostActivityCalls : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostActivityCalls, ReachTheHostOnlyOutsideADevelopmentRun) {
  const HostCase& c = GetParam();
  Sim sim;
  sim.app().setDevelopmentRun(c.developmentRun);
  // The failure is set up before the call, because the host has to know it when the call arrives.
  if (c.failing) sim.host().fail("Vibrate");
  if (c.throws)
    EXPECT_THROW(hostCall(sim.world(), "Vibrate", {"2"}), GameError);
  else
    EXPECT_NO_THROW(hostCall(sim.world(), "Vibrate", {"2"}));

  ASSERT_EQ(sim.host().count("Vibrate"), c.callsMade);
  // A failed call is expected in the trace too: the row {false, true, 1, true} throws and still
  // wants one event.
  auto traced = sim.events(EventKind::Host);
  ASSERT_EQ(static_cast<int>(traced.size()), c.callsMade);
  if (c.callsMade == 1) {
    EXPECT_EQ(sim.host().calls()[0].args, (std::vector<std::string>{"2"}));
    EXPECT_EQ(traced[0].text, "Vibrate");
    EXPECT_EQ(traced[0].args, (std::vector<std::string>{"2"}));
  }
}

// All four combinations of the two flags. In the last row the host is set to fail, yet nothing is
// thrown, because a development run doesn't get as far as the host.
INSTANTIATE_TEST_SUITE_P(
    Services, HostActivityCalls,
    ::testing::Values(HostCase{false, false, 1, false}, HostCase{false, true, 1, true},
                      HostCase{true, false, 0, false}, HostCase{true, true, 0, false}),
    [](const auto& info) {
      return test::caseName(info.param.developmentRun ? "DevelopmentRun" : "PlayerRun",
                            info.param.failing ? "_FailingHost" : "_AnsweringHost");
    });

TEST(ServicesHost, AskReturnsTheHostsAnswerAndNothingInADevelopmentRun) {
  Sim sim;
  sim.host().answer("HasCameraaPremission", "true");
  EXPECT_EQ(hostAsk(sim.world(), "HasCameraaPremission", {}), "true");
  sim.app().setDevelopmentRun(true);
  EXPECT_EQ(hostAsk(sim.world(), "HasCameraaPremission", {}), "");
  // Two asks but one recorded call: the second ask, made after the switch to a development run,
  // didn't reach the host.
  EXPECT_EQ(sim.host().count("HasCameraaPremission"), 1);
}

}  // namespace
}  // namespace gunsim
