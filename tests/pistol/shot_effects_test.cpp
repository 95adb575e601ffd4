// [pistol] What a shot looks like on every handgun, through the real templates: the muzzle flash
// and the glint on the slide for two or three frames at 60 Hz, a flash that grows with the
// calibre, and the ejected case that falls to the bench line under the gun and lies still there
// within a second and a half.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/components/ParticleEffect.h"
#include "engine/components/SpriteRenderer.h"
#include "tests/pistol/PistolTestSupport.h"

namespace gunsim::test {
namespace {

const char* const kPistols[] = {"1", "2", "3", "4", "5"};

ParticleEffect& effect(GunScreen& gun, const std::string& name) {
  return gun.part("Telo/" + name).require<ParticleEffect>("effect");
}

// One shot from a loaded pistol, in the frame of the trigger pull.
void fireOnce(PistolScreen& gun) {
  gun.load();
  gun.sim().press("okidac");
  gun.sim().release();
}

TEST(PistolShot, TheFlashAndTheGlintShowForTwoOrThreeFrames) {
  for (const char* n : kPistols) {
    SCOPED_TRACE(std::string("handgun ") + n);
    Sim sim;
    PistolScreen gun(sim, n);
    gun.load();
    // Frames in which each light shows, and in which all of them show together.
    std::map<std::string, int> frames;
    const char* const lights[] = {"FlashStar", "Glint"};
    sim.press("okidac");
    for (int f = 0; f < 30; ++f) {
      bool all = true;
      for (const char* l : lights) {
        const bool on = !effect(gun, l).particles().empty();
        frames[l] += on;
        all = all && on;
      }
      frames["together"] += all;
      if (f == 0)
        sim.release();
      else
        sim.frame();
    }
    for (const char* l : lights) {
      EXPECT_GE(frames[l], 2) << l;
      EXPECT_LE(frames[l], 3) << l;
      EXPECT_EQ(frames[l], frames["together"]) << l << " in the same frames";
    }
    EXPECT_EQ(effect(gun, "FlashStar").blend, BlendMode::Additive);
  }
}

TEST(PistolShot, TheFlashGrowsWithTheCalibre) {
  std::map<std::string, float> size;
  for (const char* n : kPistols) {
    Sim sim;
    PistolScreen gun(sim, n);
    size[n] = effect(gun, "FlashStar").startSize;
  }
  // .44 Magnum > .45 ACP > 9 mm > .32 ACP
  EXPECT_GT(size["4"], size["5"]);
  EXPECT_GT(size["5"], size["1"]);
  EXPECT_EQ(size["1"], size["3"]);
  EXPECT_GT(size["1"], size["2"]);
}

TEST(PistolShot, TheCaseFallsToTheBenchLineAndRestsWithinASecondAndAHalf) {
  for (const char* n : kPistols) {
    SCOPED_TRACE(std::string("handgun ") + n);
    Sim sim;
    PistolScreen gun(sim, n);
    ParticleEffect& cases = effect(gun, "CauraEFF");
    ASSERT_TRUE(cases.floor);
    EXPECT_LT(cases.floorY, gun.pictureBounds().y) << "the bench is below the gun";
    fireOnce(gun);
    while (cases.particles().empty() && sim.time() < 2) sim.frame();
    ASSERT_EQ(cases.particles().size(), 1u);
    const double born = sim.time();
    const Vec3 port = gun.part("Telo/CauraEFF").transform().position();
    EXPECT_NEAR(cases.particles()[0].position.x, port.x, 0.2) << "it leaves at the port";
    float lowest = 1e9f;
    long landed = -1;
    while (!cases.particles()[0].resting && sim.time() - born < 1.5) {
      sim.frame();
      ASSERT_EQ(cases.particles().size(), 1u);
      lowest = std::min(lowest, cases.particles()[0].position.y);
      if (landed < 0 && cases.particles()[0].landed) landed = sim.frameCount();
    }
    ASSERT_GE(landed, 0) << "it never landed";
    EXPECT_TRUE(cases.particles()[0].resting) << "still moving " << sim.time() - born << " s on";
    EXPECT_FLOAT_EQ(cases.particles()[0].position.y, cases.floorY);
    EXPECT_GE(lowest, cases.floorY) << "never below the line";
    const std::vector<Event> ring = sim.events(EventKind::Sound);
    const auto shell =
        std::find_if(ring.begin(), ring.end(), [](const Event& e) { return e.obj == "ShellFall"; });
    ASSERT_NE(shell, ring.end());
    EXPECT_NEAR(shell->frame, landed, 3) << "the mechanism's ring comes as it lands";
  }
}

// The simple pistol throws objects: a flash that shows for two or three frames and a case that
// lands on the same bench line, in time with its ring, and lies still.
TEST(SimplePistolShot, ItsFlashShowsForTwoOrThreeFramesAndItsCaseRestsOnTheBench) {
  Sim sim;
  GunScreen gun(sim, "6");
  float floorY = 0;
  {
    Sim other;
    PistolScreen pistol(other, "1");
    floorY = effect(pistol, "CauraEFF").floorY;
  }
  sim.press("okidac");
  Object* fire = gun.part("Body").child("fire(Clone)");
  ASSERT_NE(fire, nullptr);
  int shown = 0;  // frames drawn with the flash, from the frame of the touch
  for (int f = 0; f < 20; ++f) {
    shown += fire->findPath("star")->get<SpriteRenderer>()->shown();
    if (f == 0)
      sim.release();
    else
      sim.frame();
  }
  EXPECT_GE(shown, 2);
  EXPECT_LE(shown, 3);
  Ref<Object> thrown;
  while (!thrown && sim.time() < 1) {
    sim.frame();
    thrown = gun.part("Body").child("caura(Clone)");
  }
  ASSERT_TRUE(thrown);
  const double born = sim.time();
  float lowest = 1e9f, restY = 0;
  double restAt = -1;
  Vec3 last = thrown->transform().position();
  // It is gone 1.5 s after it was made; watch it until a little before.
  while (sim.time() - born < 1.4) {
    sim.frame();
    ASSERT_TRUE(thrown) << "gone early";
    const Vec3 p = thrown->transform().position();
    lowest = std::min(lowest, p.y);
    if (p.x == last.x && p.y == last.y) {
      if (restAt < 0) restAt = sim.time() - born, restY = p.y;
    } else {
      restAt = -1;
    }
    last = p;
  }
  EXPECT_GE(restAt, 0) << "still moving";
  EXPECT_LT(restAt, 1.5);
  EXPECT_NEAR(restY, floorY, 1e-3);
  EXPECT_GE(lowest, floorY - 1e-3);
}

// Each shot is heard in its gun's calibre; the simple pistol's flash carries its shot.
TEST(PistolShot, IsHeardInItsGunsCalibre) {
  struct Case {
    const char* gun;
    const char* object;
    const char* sound;
  };
  const Case cases[] = {{"1", "Telo", "shot_9mm"},   {"2", "Telo", "shot_380"},
                        {"3", "Telo", "shot_9mm"},   {"4", "Telo", "shot_44"},
                        {"5", "Telo", "shot_45acp"}, {"6", "fire(Clone)", "shot_380"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("handgun ") + c.gun);
    Sim sim;
    PistolScreen gun(sim, c.gun);
    if (std::string(c.gun) != "6") gun.load();
    sim.press("okidac");
    sim.release();
    const std::vector<Event> heard = sim.events(EventKind::Sound);
    const auto shot = std::find_if(heard.begin(), heard.end(), [&](const Event& e) {
      return e.obj == c.object && e.text.rfind("shot_", 0) == 0;
    });
    ASSERT_NE(shot, heard.end()) << "no shot heard";
    EXPECT_EQ(shot->text, c.sound);
  }
}

}  // namespace
}  // namespace gunsim::test
