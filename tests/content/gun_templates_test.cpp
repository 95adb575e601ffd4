// [content] Every gun template carries the scene objects its behaviours look up by name: each gun
// is opened on the gun screen and put through what a player does with it, and no step may end
// in an error such as "missing audio source on ClipAudio".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "pistol/Control.h"
#include "tests/support/CaseNames.h"
#include "tests/support/GunScreen.h"

namespace gunsim::test {
namespace {

// The panel's buttons, a touch on every part, the lever through each of its positions, and a
// jam cleared at the slide.
void playPistol(GunScreen& screen) {
  Sim& sim = screen.sim();
  guicontrol& panel = screen.panel();
  panel.magazUp();
  panel.KocnMod();  // safety off
  sim.advance(0.5f);
  panel.shot();
  panel.ShotUp();
  sim.advance(1.5f);  // the case lands
  sim.press("okidac");
  Control::stuck = true;  // jammed before the gas step, as the jam tests make one
  sim.release();
  sim.advance(0.3f);
  sim.tap("repetir");  // clears the jam
  sim.advance(1.5f);
  panel.repetirD();
  sim.advance(0.3f);
  panel.repetirU();
  panel.repetir();
  sim.advance(1.2f);
  sim.drag("repetir", {-200, 0});
  sim.advance(1.2f);
  sim.tap("backTrig");
  sim.tap("dugme");
  panel.dugme();
  panel.magazDown();
  panel.magazUp();
  sim.advance(0.5f);
  for (int i = 0; i < 3; ++i) {
    sim.tap("kocnica");
    sim.press("okidac");  // held: a burst where the lever has one
    sim.advance(0.5f);
    sim.release();
  }
  sim.advance(1.5f);
}

// Touches on its parts; it throws the objects it makes from templates.
void playSimplePistol(GunScreen& screen) {
  Sim& sim = screen.sim();
  sim.tap("okidac");
  sim.advance(0.5f);
  sim.tap("repetir");  // a cartridge out
  sim.tap("repetir");  // a case out
  sim.tap("backTrig");
  sim.tap("kocnica");
  sim.advance(2.0f);
}

// Loading one cartridge, the loading help, ejecting, the moon clip, a spin, single and double
// action, the panel's fire button and the flat view of the cylinder.
void playRevolver(GunScreen& screen) {
  Sim& sim = screen.sim();
  sim.tap("Latch");
  sim.tap("Loader");
  sim.advance(1.1f);
  sim.tap("Latch");
  sim.tap("Latch");  // opened again with a cartridge in: the help comes half a second later
  sim.advance(0.6f);
  sim.tap("Ejector");
  sim.advance(1.5f);
  sim.tap("Clip");
  sim.advance(1.1f);
  sim.tap("Latch");
  sim.tap("Cylinder");  // a spin
  sim.advance(3.0f);
  sim.tap("Hammer");
  sim.tap("trigger");
  sim.advance(0.3f);
  sim.tap("trigger");
  sim.advance(0.3f);
  screen.panel().revPucaj();
  screen.panel().revPucajStop();
  sim.advance(0.3f);
  sim.tap("CylinderFace");
  sim.advance(0.5f);
}

struct GunCase {
  const char* name;  // the template
  void (*play)(GunScreen&);
  // Sounds played or objects made that show the session reached the steps doing the lookups.
  std::vector<std::string> reached;
};

void PrintTo(const GunCase& c, std::ostream* os) {
  *os << "template " << c.name;
}

const std::vector<std::string> kPistolReached{"Telo", "ShellFall", "OutSlide", "BulletFall",
                                              "Click"};
const std::vector<std::string> kRevolverReached{"Pucanj", "Spin1", "Prazni", "HelpMe(Clone)"};
const std::vector<std::string> kSimplePistolReached{"fire(Clone)", "caura(Clone)", "metak(Clone)"};

// Error lines of a session, and what it reached of `reached`.
struct Session {
  std::vector<std::string> errors;
  std::vector<std::string> missed;
};

Session play(const GunCase& c, std::shared_ptr<Assets> content = gameContent()) {
  Sim sim;
  GunScreen screen(sim, c.name, std::move(content));
  c.play(screen);
  Session s{sim.errors(), {}};
  std::vector<std::string> happened = sim.spawned();
  for (const Event& e : sim.events(EventKind::Sound)) happened.push_back(e.obj);
  for (const std::string& r : c.reached)
    if (std::find(happened.begin(), happened.end(), r) == happened.end()) s.missed.push_back(r);
  return s;
}

class GunTemplate : public ::testing::TestWithParam<GunCase> {};

TEST_P(GunTemplate, HasEveryObjectItsBehavioursLookUpByName) {
  const Session s = play(GetParam());
  EXPECT_THAT(s.errors, ::testing::IsEmpty()) << "template " << GetParam().name;
  EXPECT_THAT(s.missed, ::testing::IsEmpty()) << "the session did not reach these steps";
}

INSTANTIATE_TEST_SUITE_P(Guns, GunTemplate,
                         ::testing::Values(GunCase{"pistol", playPistol, kPistolReached},
                                           GunCase{"1", playPistol, kPistolReached},
                                           GunCase{"2", playPistol, kPistolReached},
                                           GunCase{"3", playPistol, kPistolReached},
                                           GunCase{"4", playPistol, kPistolReached},
                                           GunCase{"5", playPistol, kPistolReached},
                                           GunCase{"6", playSimplePistol, kSimplePistolReached},
                                           GunCase{"1R", playRevolver, kRevolverReached},
                                           GunCase{"2R", playRevolver, kRevolverReached},
                                           GunCase{"3R", playRevolver, kRevolverReached},
                                           GunCase{"4R", playRevolver, kRevolverReached},
                                           GunCase{"5R", playRevolver, kRevolverReached}),
                         [](const auto& info) { return caseName("Template_", info.param.name); });

// ---- The check itself: a template with one object renamed fails it, naming the object ----

int rename(ObjectSpec& o, const std::string& from, const std::string& to) {
  int n = o.name == from ? 1 : 0;
  if (n) o.name = to;
  for (ObjectSpec& child : o.children) n += rename(child, from, to);
  return n;
}

// The repository's content with one object of one template renamed.
std::shared_ptr<Assets> withRenamed(const std::string& gun, const std::string& object) {
  auto content = std::make_shared<Assets>(*gameContent());
  ObjectSpec root = *content->findTemplate(gun);
  EXPECT_EQ(rename(root, object, object + "Renamed"), 1) << object << " in " << gun;
  const std::string file = content->templateFile(gun);
  content->addTemplate(gun, root, file, std::filesystem::path(file).parent_path().filename());
  return content;
}

struct PlantedCase {
  GunCase gun;
  const char* object;  // renamed
  const char* error;   // the line the session must log
};

void PrintTo(const PlantedCase& c, std::ostream* os) {
  *os << c.object << " renamed in template " << c.gun.name;
}

class RenamedObject : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(RenamedObject, IsCaughtWithItsName) {
  const PlantedCase& c = GetParam();
  const Session s = play(c.gun, withRenamed(c.gun.name, c.object));
  EXPECT_THAT(s.errors, ::testing::Contains(c.error));
}

INSTANTIATE_TEST_SUITE_P(
    Planted, RenamedObject,
    ::testing::Values(
        // Read every frame.
        PlantedCase{{"2", playPistol, {}}, "ClipAudio", "missing audio source on ClipAudio"},
        // Only when a case lands, or a jam is cleared.
        PlantedCase{{"4", playPistol, {}}, "ShellFall", "missing audio source on ShellFall"},
        PlantedCase{{"pistol", playPistol, {}}, "OutSlide", "missing audio source on OutSlide"},
        // Only half a second after the cylinder is opened with a cartridge in.
        PlantedCase{{"3R", playRevolver, {}}, "EmptObj", "missing object EmptObj"}),
    [](const auto& info) {
      return caseName("Template_", info.param.gun.name, "_", info.param.object);
    });

}  // namespace
}  // namespace gunsim::test
