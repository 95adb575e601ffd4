// The game's own sounds, synthesized from content/sounds as a player hears them: nothing
// clipped, shots loud and ringing into the room for as long as a shot does, the handling sounds
// quieter, and the bigger calibres heavier in the low end.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/content/SoundMeasure.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

using namespace test;

std::shared_ptr<AudioClip> sound(const std::string& name) {
  return gameContent()->source()->audioClip(Value::string(name));
}

const char* const kShots[] = {"shot_380", "shot_9mm",    "shot_45acp", "shot_38",
                              "shot_357", "shot_45colt", "shot_44"};

const char* const kHandling[] = {
    "pistol_rack_start", "pistol_rack_stop",     "pistol_clip",         "pistol_hammer",
    "pistol_trigger",    "pistol_lock",          "pistol_click",        "pistol_outslide",
    "pistol_shell",      "pistol_bullet",        "revolver_open",       "revolver_close",
    "revolver_spin",     "revolver_spin_click",  "revolver_load",       "revolver_hammer",
    "revolver_trigger",  "revolver_click_empty", "revolver_click_case", "revolver_case_drop"};

TEST(ContentGameSounds, NoSoundReachesFullScale) {
  const char* root = std::getenv("GUNSIM_SOURCE_DIR");
  const std::string dir = std::string(root ? root : ".") + "/content/sounds";
  int seen = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string name = e.path().stem().string();
    SCOPED_TRACE(name);
    EXPECT_LT(peakOf(*sound(name)), 1.0);
    seen++;
  }
  EXPECT_GE(seen, 30);
}

TEST(ContentGameSounds, ShotsPeakAtMinusOneDbfsAndRingIntoTheRoomWithoutBeingCut) {
  for (const char* name : kShots) {
    SCOPED_TRACE(name);
    auto clip = sound(name);
    EXPECT_NEAR(decibels(peakOf(*clip)), -1.0, 0.5);
    EXPECT_GE(tailSeconds(*clip), 0.3);
    EXPECT_LE(tailSeconds(*clip), 0.8);
    // The sound ends because the room went quiet, not because the clip ran out.
    double end = clip->length();
    EXPECT_LT(decibels(peakOf(*clip, end - 0.02, end)), decibels(peakOf(*clip)) - 50);
  }
}

TEST(ContentGameSounds, HandlingSoundsPeakBetweenMinusTwoAndMinusEightDbfs) {
  for (const char* name : kHandling) {
    SCOPED_TRACE(name);
    double db = decibels(peakOf(*sound(name)));
    EXPECT_LE(db, -2.0);
    EXPECT_GE(db, -8.0);
  }
}

// Within each family the more powerful round carries clearly more energy below 200 Hz.
TEST(ContentGameSounds, BiggerCalibresCarryMoreLowEnergy) {
  const std::pair<const char*, const char*> smallerBigger[] = {
      {"shot_380", "shot_9mm"}, {"shot_9mm", "shot_45acp"}, {"shot_38", "shot_357"},
      {"shot_357", "shot_44"},  {"shot_38", "shot_45colt"}, {"shot_45colt", "shot_44"},
      {"shot_380", "shot_44"},  {"shot_45acp", "shot_44"}};
  for (auto [smaller, bigger] : smallerBigger) {
    SCOPED_TRACE(std::string(smaller) + " < " + bigger);
    double small = energyOf(lowBand(*sound(smaller))), big = energyOf(lowBand(*sound(bigger)));
    EXPECT_GT(10 * std::log10(big / small), 1.0);
  }
}

// The strongest low frequency in the first fifth of a second.
double bodyFrequency(const AudioClip& c) {
  return dominantFrequency(c, 30, 300, 2, 0, 0.2);
}

TEST(ContentGameSounds, TheMagnumsBodyIsLowerAndLongerThanThe380s) {
  auto magnum = sound("shot_44"), small = sound("shot_380");
  EXPECT_LT(bodyFrequency(*magnum), 0.8 * bodyFrequency(*small));
  double magnumBody = ringSeconds(lowBand(*magnum), magnum->sampleRate, 20);
  double smallBody = ringSeconds(lowBand(*small), small->sampleRate, 20);
  EXPECT_GT(magnumBody, 2 * smallBody);
}

TEST(ContentGameSounds, TheOlderShotNamesAreTheNineMillimetreAndThirtyEightShots) {
  EXPECT_EQ(sound("pistol_shot"), sound("shot_9mm"));
  EXPECT_EQ(sound("revolver_shot"), sound("shot_38"));
}

}  // namespace
}  // namespace gunsim
