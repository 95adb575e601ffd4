#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "engine/components/SpriteRenderer.h"
#include "engine/content/yaml/ArtSource.h"
#include "engine/content/yaml/ContentLoader.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/content/SoundMeasure.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

using test::ContentDir;
using test::kHalfRedSvg;

// Takes the window in seconds, half open: the sample at the end is left out and a window past the
// clip is cut short. An empty window gives 0.
float peak(const AudioClip& c, float from, float to) {
  float p = 0;
  size_t a = static_cast<size_t>(from * c.sampleRate), b = static_cast<size_t>(to * c.sampleRate);
  for (size_t i = a; i < b && i < c.samples.size(); ++i) p = std::max(p, std::abs(c.samples[i]));
  return p;
}

// The folder is deleted on return, but the clip lives on through its shared pointer, so two
// results can be compared.
std::shared_ptr<AudioClip> loadSound(const std::string& yaml) {
  ContentDir dir;
  dir.write("sounds/t.yaml", yaml);
  return loadContent(dir.path())->source()->audioClip(Value::string("t"));
}

TEST(ContentSound, PartsGiveTheLengthAndSoundOnlyWhereTheyPlay) {
  struct Case {
    const char* yaml;
    float seconds;
    float startsAt;  // silent before this
    float endsAt;    // silent after this
  };
  // Without a length of its own a sound ends with its last part: start 0.1 plus length 0.1 gives
  // 0.2 s, and 0.3 plus 0.2 gives 0.5 s. The last case states 1.5 s, which is also three beats of
  // 0.5 s.
  const Case cases[] = {
      {"parts:\n  - {wave: noise, length: 0.25, decay: 0.05, lowpass: 3000, seed: 4}\n", 0.25f, 0,
       0.25f},
      {"parts:\n  - {wave: click, freq: 2000}\n  - {wave: saw, start: 0.1, length: 0.1}\n", 0.2f, 0,
       0.2f},
      {"parts:\n  - {wave: square, start: 0.3, length: 0.2, freq: 300, freqEnd: 100, "
       "highpass: 50}\n",
       0.5f, 0.3f, 0.5f},
      {"length: 1.5\nparts:\n  - {wave: sine, beat: 0.5, notes: [A4, '-', C#5]}\n", 1.5f, 0, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaml);
    auto clip = loadSound(c.yaml);
    ASSERT_NE(clip, nullptr);
    // A clip holds whole samples, so its length may miss the asked one by up to one sample.
    EXPECT_NEAR(clip->length(), c.seconds, 1.0f / clip->sampleRate);
    EXPECT_GT(peak(*clip, c.startsAt, c.endsAt), 0.05f);
    // Says something only for the part that starts at 0.3 s; where startsAt is 0 the window is
    // empty and passes by itself.
    EXPECT_EQ(peak(*clip, 0, c.startsAt), 0.0f);
  }
}

// Beats of 0.2 s put C4 at 0 to 0.2, the rest at 0.2 to 0.4 and G4 at 0.4 to 0.6.
TEST(ContentSound, RestsAreSilentAndSynthesisIsRepeatable) {
  const char* melody =
      "parts:\n  - {wave: square, beat: 0.2, notes: [C4, '-', G4], lowpass: 4000}\n";
  auto a = loadSound(melody);
  auto b = loadSound(melody);
  EXPECT_GT(peak(*a, 0.0f, 0.2f), 0.1f);
  EXPECT_LT(peak(*a, 0.21f, 0.4f), 0.02f);  // only the filter's tail rings into the rest
  EXPECT_GT(peak(*a, 0.4f, 0.6f), 0.1f);
  // Compared sample for sample across two separate loads, so any state or chance carried between
  // them would show.
  EXPECT_EQ(a->samples, b->samples);
  // The two noises differ in nothing but the seed.
  auto noise = loadSound("parts:\n  - {wave: noise, length: 0.1, seed: 1}\n");
  auto other = loadSound("parts:\n  - {wave: noise, length: 0.1, seed: 2}\n");
  EXPECT_NE(noise->samples, other->samples);
}

// A struck bar rings at its own inharmonic modes, not at the harmonics of its pitch; higher modes
// die sooner; a mode above half the rate is left out rather than folding back as a low tone.
TEST(ContentSound, MetalRingsAtItsPartialsAndTheHigherOnesDieSooner) {
  auto bar = loadSound("parts:\n  - {wave: metal, freq: 1000, length: 0.3, decay: 0.08}\n");
  for (double hz : {1000.0, 2756.0, 5404.0, 8933.0}) {
    SCOPED_TRACE(hz);
    EXPECT_GT(test::powerAt(*bar, hz, 0, 0.05), 100 * test::powerAt(*bar, 2000, 0, 0.05));
  }
  auto keeps = [&](double hz) {
    return test::powerAt(*bar, hz, 0.1, 0.15) / test::powerAt(*bar, hz, 0, 0.05);
  };
  EXPECT_GT(keeps(1000), 4 * keeps(5404));

  auto tube = loadSound(
      "parts:\n  - {wave: metal, freq: 1000, ratios: [1, 1.5], length: 0.2, decay: 0.05}\n");
  EXPECT_GT(test::powerAt(*tube, 1500, 0, 0.05), 100 * test::powerAt(*tube, 2756, 0, 0.05));

  // At 8 kHz the bar's second mode of 3000 Hz would sit at 8268 Hz and fold to 268 Hz.
  auto folded = loadSound(
      "sampleRate: 8000\nparts:\n  - {wave: metal, freq: 3000, length: 0.2, decay: 0.05}\n");
  EXPECT_LT(test::powerAt(*folded, 268, 0, 0.1), 1e-4 * test::powerAt(*folded, 3000, 0, 0.1));
}

TEST(ContentSound, DriveThickensATonWithHarmonicsAtTheSamePeak) {
  auto clean = loadSound("parts:\n  - {wave: sine, freq: 200, length: 0.2}\n");
  auto driven = loadSound("parts:\n  - {wave: sine, freq: 200, length: 0.2, drive: 4}\n");
  auto third = [](const AudioClip& c) {
    return test::powerAt(c, 600, 0, 0.2) / test::powerAt(c, 200, 0, 0.2);
  };
  EXPECT_LT(third(*clean), 1e-4);
  EXPECT_GT(third(*driven), 0.01);
  EXPECT_NEAR(test::peakOf(*driven), 1.0, 0.01);
}

// With sweep the pitch falls fast and then settles at freqEnd; without, it slides evenly.
TEST(ContentSound, SweepGlidesToTheEndFrequencyInItsTimeConstant) {
  struct Case {
    const char* yaml;
    double hzEarly, hzLate;  // strongest frequency over 40-60 ms and 150-200 ms
  };
  const Case cases[] = {
      {"parts:\n  - {wave: sine, freq: 400, freqEnd: 100, sweep: 0.02, length: 0.3}\n", 125, 100},
      {"parts:\n  - {wave: sine, freq: 400, freqEnd: 100, length: 0.3}\n", 350, 225},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaml);
    auto clip = loadSound(c.yaml);
    EXPECT_NEAR(test::dominantFrequency(*clip, 50, 500, 5, 0.04, 0.06), c.hzEarly, 30);
    EXPECT_NEAR(test::dominantFrequency(*clip, 50, 500, 5, 0.15, 0.2), c.hzLate, 15);
  }
}

TEST(ContentSound, BandpassKeepsTheNoiseNearItsCentre) {
  auto clip = loadSound("parts:\n  - {wave: noise, length: 1, bandpass: 1000, q: 4, seed: 3}\n");
  double centre = 0, away = 0;
  for (double hz : {950.0, 1000.0, 1050.0}) centre += test::powerAt(*clip, hz, 0, 1);
  for (double hz : {240.0, 250.0, 260.0, 3900.0, 4000.0, 4100.0})
    away += test::powerAt(*clip, hz, 0, 1);
  EXPECT_GT(centre / 3, 20 * away / 6);
}

// A part cut while it still sounds fades over its last milliseconds instead of ending on a click.
TEST(ContentSound, APartCutWhileItRingsEndsAtSilence) {
  auto clip = loadSound("parts:\n  - {wave: sine, freq: 500, length: 0.1}\n");
  EXPECT_GT(test::peakOf(*clip, 0.09, 0.096), 0.9);
  EXPECT_LT(std::abs(clip->samples.back()), 0.01);
  EXPECT_LT(test::peakOf(*clip, 0.0995, 0.1), 0.2);
}

// A click in a room: its echoes come after it, the diffuse tail falls 60 dB in the reverb's time,
// and the sound lasts that much longer than its parts.
TEST(ContentSound, ReverbAddsReflectionsAndATailThatFallsSixtyDecibelsInItsTime) {
  auto dry = loadSound("parts:\n  - {wave: click, freq: 1000}\n");
  EXPECT_EQ(test::peakOf(*dry, 0.011, 1), 0.0);

  auto room =
      loadSound("reverb: {time: 0.5, mix: 1, early: 0}\nparts:\n  - {wave: click, freq: 1000}\n");
  EXPECT_NEAR(room->length(), 0.51, 1e-3);
  double fallDb =
      test::decibels(test::rmsOf(*room, 0.1, 0.15)) - test::decibels(test::rmsOf(*room, 0.3, 0.35));
  EXPECT_NEAR(fallDb, 60 * 0.2 / 0.5, 5);

  struct Echoes {
    const char* reverb;
    double from, to;  // seconds after the start
    bool heard;
  };
  const Echoes cases[] = {
      {"{time: 0.5, mix: 0, early: 1}", 0.012, 0.035, true},
      {"{time: 0.5, mix: 0, early: 1}", 0.04, 0.08, false},
      {"{time: 0.5, mix: 0, early: 1, size: 2}", 0.04, 0.06, true},
      {"{time: 0.5, mix: 0, early: 0}", 0.012, 0.08, false},
  };
  for (const Echoes& e : cases) {
    SCOPED_TRACE(std::string(e.reverb) + " " + std::to_string(e.from));
    auto clip =
        loadSound("reverb: " + std::string(e.reverb) + "\nparts:\n  - {wave: click, freq: 1000}\n");
    EXPECT_EQ(test::peakOf(*clip, e.from, e.to) > 0.05, e.heard);
  }
}

// peak sets the loudest sample exactly; a limiter in front of it squeezes the loud start, so the
// same peak carries more level overall, and nothing reaches full scale on the way.
TEST(ContentSound, PeakSetsTheLoudestSampleAndTheLimiterRaisesTheLevelBelowIt) {
  const std::string hit = "parts:\n  - {wave: sine, freq: 300, length: 0.3, decay: 0.05}\n";
  struct Case {
    std::string head;
    double peakDb;
  };
  const Case cases[] = {
      {"peak: -12\n", -12}, {"gain: 0.1\npeak: -1\n", -1}, {"gain: 4\nlimit: -6\npeak: -1\n", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    EXPECT_NEAR(test::decibels(test::peakOf(*loadSound(c.head + hit))), c.peakDb, 0.01);
  }
  auto pushed = loadSound("gain: 4\nlimit: -6\n" + hit);
  EXPECT_LT(test::peakOf(*pushed), 1.0);
  EXPECT_GT(test::peakOf(*pushed), 0.9);
  double plain = test::rmsOf(*loadSound("peak: -1\n" + hit), 0, 0.3);
  double limited = test::rmsOf(*loadSound("gain: 4\nlimit: -6\npeak: -1\n" + hit), 0, 0.3);
  EXPECT_GT(test::decibels(limited) - test::decibels(plain), 3);
}

TEST(ContentSound, AFileThatNamesAnotherSoundIsThatSound) {
  ContentDir dir;
  dir.write({{"sounds/bang.yaml", "parts:\n  - {wave: noise, length: 0.1}\n"},
             {"sounds/old.yaml", "# the old name\nsound: bang\n"}});
  auto assets = loadContent(dir.path());
  auto bang = assets->source()->audioClip(Value::string("bang"));
  EXPECT_EQ(assets->source()->audioClip(Value::string("old")), bang);
}

// Alpha of the pixel at (x, y), rows from the top.
int alphaAt(const Texture& t, int x, int y) {
  // Four bytes a pixel with alpha last: in a texture 100 wide, (75, 25) is byte (2500 + 75) * 4 +
  // 3 = 10303.
  return t.rgba[(static_cast<size_t>(y) * t.width + x) * 4 + 3];
}

TEST(ContentArt, SvgRasterizesToTheAskedSizeWithPixelsWhereTheDrawingIs) {
  // The drawing's own size, three times it, and an odd size of slightly different proportions,
  // where the red edge falls inside a pixel column.
  for (auto [w, h] : {std::pair{100, 50}, {300, 150}, {37, 19}}) {
    auto t = rasterizeImage(kHalfRedSvg, true, w, h, "half.svg");
    // Asserted before any pixel is read, since the indexes below are worked out from w and h.
    ASSERT_EQ(t->width, w);
    ASSERT_EQ(t->height, h);
    EXPECT_EQ(alphaAt(*t, w / 4, h / 2), 255);
    EXPECT_EQ(t->rgba[(static_cast<size_t>(h / 2) * w + w / 4) * 4], 255);  // red
    EXPECT_EQ(t->rgba[(static_cast<size_t>(h / 2) * w + w / 4) * 4 + 1], 0);
    EXPECT_EQ(alphaAt(*t, w * 3 / 4, h / 2), 0);
  }
}

TEST(ContentArt, DensityScalesPixelsNotWorldSizeAndTheDiskCacheIsUsed) {
  ContentDir dir;
  dir.write("art/half.svg", kHalfRedSvg);
  ContentOptions options;
  options.pixelDensity = 2;
  options.cacheDir = dir.cache();
  Value file = Value::string("art/half.svg");

  auto first = loadContent(dir.path(), options)->source()->sprite(file);
  EXPECT_EQ(first->texture->width, 200);
  EXPECT_EQ(first->texture->height, 100);
  EXPECT_EQ(first->worldSize(), (Vec2{1, 0.5f}));
  std::vector<std::filesystem::path> cached;
  for (auto& e : std::filesystem::directory_iterator(dir.cache())) cached.push_back(e.path());
  ASSERT_EQ(cached.size(), 1u);

  // A cached file is trusted: changing a pixel's alpha shows that the second load read it.
  {
    std::fstream f(cached[0], std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(cached[0]) -
                                        first->texture->rgba.size() + 3));
    f.put(77);
  }
  auto second = loadContent(dir.path(), options)->source()->sprite(file);
  EXPECT_EQ(alphaAt(*second->texture, 0, 0), 77);

  // Different art content is a different key.
  dir.write("art/half.svg", std::string(kHalfRedSvg) + "<!-- changed -->\n");
  auto third = loadContent(dir.path(), options)->source()->sprite(file);
  EXPECT_EQ(alphaAt(*third->texture, 0, 0), 255);
}

// At a fractional density the rasterizer rounds some sizes its own way; the cache keeps what it
// made, so a second start makes nothing and every sprite shows its whole texture.
TEST(ContentArt, ASecondLoadAtAFractionalDensityRasterizesNothing) {
  ContentDir dir;
  const std::pair<int, int> sizes[] = {{1920, 1080}, {100, 50}, {37, 19}, {333, 777}};
  std::vector<Value> files;
  for (auto [w, h] : sizes) {
    std::string name = "art/" + std::to_string(w) + "x" + std::to_string(h) + ".svg";
    dir.write(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                        "\" height=\"" + std::to_string(h) + "\"><rect width=\"" +
                        std::to_string(w) + "\" height=\"" + std::to_string(h) +
                        "\" fill=\"#0f0\"/></svg>");
    files.push_back(Value::string(name));
  }
  ContentOptions options;
  options.pixelDensity = 1.08f;
  options.cacheDir = dir.cache();
  auto load = [&] {
    auto assets = loadContent(dir.path(), options);
    auto& source = dynamic_cast<ContentSource&>(*assets->source());
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const Value& f : files) sprites.push_back(source.sprite(f));
    return std::pair{source.rasterized(), sprites};
  };
  auto [madeFirst, first] = load();
  EXPECT_EQ(madeFirst, static_cast<int>(files.size()));
  auto [madeSecond, second] = load();
  EXPECT_EQ(madeSecond, 0);
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].asString());
    const Sprite& s = *second[i];
    EXPECT_EQ(s.rect.width, s.texture->width);
    EXPECT_EQ(s.rect.height, s.texture->height);
    EXPECT_NEAR(s.rect.width, sizes[i].first * 1.08f, 1.0f);
    EXPECT_NEAR(s.rect.height, sizes[i].second * 1.08f, 1.0f);
    // Its size in the world is the drawing's at 100 pixels a unit, and the drawing fills it to
    // the last column and row (a rounded scale leaves them empty or half covered).
    EXPECT_NEAR(s.worldSize().x, sizes[i].first / 100.0f, 1e-4f);
    EXPECT_GE(alphaAt(*s.texture, s.texture->width - 1, s.texture->height / 2), 245);
    EXPECT_GE(alphaAt(*s.texture, s.texture->width / 2, s.texture->height - 1), 245);
    EXPECT_EQ(s.texture->rgba, first[i]->texture->rgba);
  }
}

TEST(ContentArt, SpritesOfOneFileShareOneTexture) {
  ContentDir dir;
  dir.write({{"art/half.svg", kHalfRedSvg},
             {"templates/t/A.yaml",
              "template: A\nobject:\n  name: A\n  components:\n"
              "    - SpriteRenderer: {sprite: art/half.svg}\n"}});
  Sim sim;
  sim.setAssets(loadContent(dir.path()));
  auto a = sim.world().instantiate("A").get<SpriteRenderer>()->sprite;
  auto b = sim.world().instantiate("A").get<SpriteRenderer>()->sprite;
  // Without this, two null textures would pass as shared.
  ASSERT_NE(a->texture, nullptr);
  EXPECT_EQ(a->texture, b->texture);
  EXPECT_EQ(alphaAt(*a->texture, 10, 10), 255);
}

// The size is read from the root element as the rasterizer reads it: comments, declarations and
// instructions before it are skipped, not searched.
TEST(ContentArt, SvgSizeComesFromTheRootElementOnly) {
  struct Case {
    const char* text;
    double width, height;  // 0: refused
    const char* why;
  } cases[] = {
      {"<svg width=\"100\" height=\"50\">", 100, 50, ""},
      {"<svg width='12.5px' height = ' 4 '>", 12.5, 4, ""},
      {"<svg viewBox=\"0 0 30,20\">", 30, 20, ""},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY a \"<svg>\">]>\n"
       "<!-- <svg width=\"1\" height=\"1\"> -->\n<svg width=\"8\" height=\"9\">",
       8, 9, ""},
      {"<!-- <svg width=\"10\" height=\"10\"> --><svg>", 0, 0, "no <svg> with a width and height"},
      {"<svgx width=\"10\" height=\"10\">", 0, 0, "no <svg> root element"},
      {"<g/><svg width=\"10\" height=\"10\">", 0, 0, "no <svg> root element"},
      {"<svg width=\"10%\" height=\"10\">", 0, 0, "must be numbers of pixels"},
      {"<svg width=\"10\">", 0, 0, "must be numbers of pixels"},
      {"<svg width=\"0\" height=\"10\">", 0, 0, "has no pixels"},
      {"<svg viewBox=\"0 0 10\">", 0, 0, "no <svg> with a width and height"},
  };
  for (const Case& c : cases) {
    double w = 0, h = 0;
    std::string why;
    bool ok = svgSize(c.text, w, h, why);
    // A width of 0 in the table marks a text that must be refused.
    EXPECT_EQ(ok, c.width > 0) << c.text << ": " << why;
    if (ok) {
      EXPECT_DOUBLE_EQ(w, c.width) << c.text;
      EXPECT_DOUBLE_EQ(h, c.height) << c.text;
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
    }
  }
}

// On a dense screen a large drawing would pass the picture limits: it is drawn as dense as they
// allow and still covers the same part of the world.
TEST(ContentArt, ADrawingTooDenseForTheLimitsIsDrawnAsDenseAsFits) {
  ContentDir dir;
  dir.write("art/big.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"500\">"
            "<rect width=\"1000\" height=\"500\" fill=\"#00ff00\"/></svg>");
  ContentOptions options;
  options.pixelDensity = 8;  // 8000x4000 would be 32 million pixels
  auto sprite = loadContent(dir.path(), options)->source()->sprite(Value::string("art/big.svg"));
  const Texture& t = *sprite->texture;
  // 4096 * 4096 is 16.8 million pixels, which at 2:1 allows about 5792x2896. The lower bound below
  // catches a drawing shrunk further than needed.
  EXPECT_LE(static_cast<long long>(t.width) * t.height, 4096LL * 4096);
  EXPECT_GT(static_cast<long long>(t.width) * t.height, 4000LL * 4000);
  EXPECT_NEAR(static_cast<double>(t.width) / t.height, 2.0, 0.01);
  EXPECT_NEAR(sprite->worldSize().x, 10.0f, 0.01f);
  EXPECT_NEAR(sprite->worldSize().y, 5.0f, 0.01f);
  // Near the far corner, so the drawing was scaled to fill the texture and not cut off.
  EXPECT_EQ(alphaAt(t, t.width - 8, t.height - 8), 255);
}

// Links are followed while they stay in the content folder (the refusals are in hostile_test).
TEST(ContentArt, ArtLinkedWithinTheFolderLoads) {
  ContentDir dir;
  dir.write("art/real/half.svg", kHalfRedSvg);
  // A relative link target counts from the link's own folder, so this one leads to
  // art/real/half.svg.
  std::filesystem::create_symlink("real/half.svg", dir.path() + "/art/half.svg");
  auto sprite = loadContent(dir.path())->source()->sprite(Value::string("art/half.svg"));
  EXPECT_EQ(sprite->texture->width, 100);
  EXPECT_EQ(alphaAt(*sprite->texture, 10, 10), 255);
}

}  // namespace
}  // namespace gunsim
