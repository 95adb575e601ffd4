// Content made to break the loader: numbers out of range, sounds and pictures that would fill the
// machine, alias bombs, drawings that never finish rasterizing, files that are not files or lie
// outside the folder. Each must end the load with "FILE:LINE: what", quickly and without a large
// allocation: the sanitizer build runs these with allocations over 512 MB refused (see
// CMakeLists.txt), so a limit that does not hold shows as a failure, not as a slow machine.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/base/Error.h"

#include "engine/content/yaml/ContentLoader.h"
#include "tests/content/ContentTestSupport.h"

namespace gunsim {
namespace {

using test::ContentDir;

// A scene showing one picture, the way a template or scene names art.
std::string sceneShowing(const std::string& file) {
  return "scene: S\nbuildIndex: 0\nobjects:\n  - name: Pic\n    components:\n"
         "      - SpriteRenderer: {sprite: " +
         file + "}\n";
}
const char* kSceneFile = "scenes/S.yaml";
const char* kSceneLine = "content/scenes/S.yaml:6:";

// The sizes are text, so a case can also pass something that is no number, such as a lone dot.
std::string svgOfSize(const std::string& w, const std::string& h, const std::string& body = "") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\">" +
         body + "<rect width=\"10\" height=\"10\" fill=\"red\"/></svg>";
}

// PNG stores integers with the high byte first. Each cast keeps the low eight bits: 60000 is
// 0x0000ea60 and gives the bytes 00 00 ea 60. The braces list four characters, so zero bytes stay
// in the string.
std::string be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// Computes the checksum that PNG puts behind each chunk, low bit first, starting from all ones and
// inverting at the end. The bytes are read as unsigned, because a sign-extended 0x89 would disturb
// the upper 24 bits too.
uint32_t crc32(const std::string& bytes) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    // The subtraction makes a mask of the lowest bit: 1 becomes 0xffffffff and lets the polynomial
    // through, 0 stays 0 and leaves a plain shift.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
  }
  return ~c;
}

// The length counts the body alone, while the checksum covers kind and body. A header body of 13
// bytes thus makes a chunk of 4 + 4 + 13 + 4 = 25 bytes. The kind must be four characters, since
// nothing here pads it.
std::string chunk(const std::string& kind, const std::string& body) {
  return be32(static_cast<uint32_t>(body.size())) + kind + body + be32(crc32(kind + body));
}

// A PNG whose header says w x h, with a few bytes of (wrong) picture data after it.
std::string pngClaiming(uint32_t w, uint32_t h) {
  // Two sizes of four bytes and five more bytes make the 13 that a PNG header must have. The
  // explicit count of 5 keeps the zero bytes, at which a plain C string would end.
  std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
  // Signature, chunk lengths and checksums are correct, so a decoder cannot refuse the file for
  // its framing. At 60000 by 60000 the claimed size is the fault; at 4 by 4 the size is harmless
  // and the picture data is.
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
         chunk("IDAT", std::string("\x78\x9c\xff\xff\xff\xff", 6)) + chunk("IEND", "");
}

// Nine levels of nine aliases: 387 million values from 300 bytes.
std::string aliasBomb() {
  // The first line holds nine plain values, and each later one lists the line before it nine
  // times: a1 stands for 81 values, a2 for 729. The text stays far below the 1 MB file limit, so
  // the values have to be counted as aliases expand.
  std::string s = "a0: &a0 [x, x, x, x, x, x, x, x, x]\n";
  for (int i = 1; i < 10; ++i) {
    s += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [";
    for (int j = 0; j < 9; ++j) s += (j ? ", *a" : "*a") + std::to_string(i - 1);
    s += "]\n";
  }
  return s + "scene: T\n";
}

// One folder that must not load. The message has to begin with where and contain what; where may
// stop after the file name when a case does not pin the line. The name becomes part of the test's
// name, so it must be unique and hold no spaces or punctuation.
struct HostileCase {
  const char* name;
  std::map<std::string, std::string> files;
  std::string where;  // "content/FILE:LINE:"
  std::string what;
  void (*plant)(const ContentDir&) = nullptr;  // what files cannot say: FIFOs, links
};

class HostileContent : public ::testing::TestWithParam<HostileCase> {};

// Writes the files, plants the rest, then loads. Passing takes a ContentError: another exception,
// say from a number conversion or a failed allocation, is not caught here and fails the test.
TEST_P(HostileContent, EndsTheLoadWithFileLineAndReason) {
  const HostileCase& c = GetParam();
  ContentDir dir;
  dir.write(c.files);
  if (c.plant) c.plant(dir);
  ContentOptions options;
  options.cacheDir = dir.cache();
  // One second keeps the endless drawing short. Its case expects "it took longer than 1 s", so the
  // two must change together.
  options.rasterizeSeconds = 1;
  try {
    loadContent(dir.path(), options);
    FAIL() << "loaded without error";
  } catch (const ContentError& e) {
    std::string msg = e.what();
    // A backward search from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(msg.rfind(c.where, 0), 0u) << msg;
    EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
  }
  // Nothing of a refused picture is left in the cache.
  std::error_code ec;
  // Given an error code, the iterator does not throw on a folder that does not exist but equals
  // the end, so a case refused before anything was cached passes. The bound is 1 MiB, far less
  // than the pixels of a 30000 by 30000 picture.
  for (auto& e : std::filesystem::directory_iterator(dir.cache(), ec))
    EXPECT_LT(std::filesystem::file_size(e.path()), 1u << 20) << e.path();
}

const std::string kTone = "parts: [{wave: sine}]\n";

INSTANTIATE_TEST_SUITE_P(
    Content, HostileContent,
    ::testing::Values(
        // Numbers that the standard library throws on, or that overflow what they size.
        HostileCase{"NumberBeyondDouble",
                    {{"sounds/s.yaml", "gain: 1e999\n" + kTone}},
                    "content/sounds/s.yaml:1:",
                    "number 1e999 is out of range"},
        HostileCase{"NumberBelowNormal",
                    {{"sounds/s.yaml", "\ngain: 4.9e-324\n" + kTone}},
                    "content/sounds/s.yaml:2:",
                    "number 4.9e-324 is out of range"},
        HostileCase{"SvgWidthThatIsNoNumber",
                    {{"art/a.svg", svgOfSize(".", "10")}, {kSceneFile, sceneShowing("art/a.svg")}},
                    kSceneLine,
                    "width and height of <svg> must be numbers of pixels"},
        HostileCase{"NoteOfAnEndlessOctave",
                    {{"sounds/s.yaml", "parts:\n  - {beat: 0.1, notes: [C4, C99999999999]}\n"}},
                    "content/sounds/s.yaml:2:",
                    "bad note C99999999999"},
        HostileCase{"SoundStartBeyondRange",
                    {{"sounds/s.yaml", "parts:\n  - {wave: sine, start: 1e300}\n"}},
                    "content/sounds/s.yaml:2:",
                    "number 1e300 is out of range"},
        // Sounds too long to hold.
        HostileCase{"SoundOfAMillionSeconds",
                    {{"sounds/s.yaml", "length: 1000000\n" + kTone}},
                    "content/sounds/s.yaml:1:",
                    "length of 1000000 s is longer than 60 s"},
        HostileCase{"PartStartingAfterAnHour",
                    {{"sounds/s.yaml", "parts:\n  - {wave: sine, start: 3600}\n"}},
                    "content/sounds/s.yaml:2:",
                    "start of 3600 s is longer than 60 s"},
        HostileCase{"MelodyOfAMillionBeats",
                    {{"sounds/s.yaml", "parts:\n  - {beat: 1000, notes: [C4, D4]}\n"}},
                    "content/sounds/s.yaml:2:",
                    "beat of 1000 s is longer than 60 s"},
        HostileCase{"SampleRateOfAGigahertz",
                    {{"sounds/s.yaml", "sampleRate: 1000000000\n" + kTone}},
                    "content/sounds/s.yaml:1:",
                    "sampleRate 1000000000 is outside 8000 to 96000"},
        // Sound parameters outside what a sound can use: the room and the partials size buffers
        // and loops, the rest would make noise or silence instead of the sound.
        HostileCase{"ReverbOfAnHour",
                    {{"sounds/s.yaml", "reverb: {time: 3600}\n" + kTone}},
                    "content/sounds/s.yaml:1:",
                    "reverb time 3600 is outside 0.01 to 10"},
        HostileCase{"ReverbRoomAKilometreWide",
                    {{"sounds/s.yaml", "reverb: {time: 1,\n  size: 1000}\n" + kTone}},
                    "content/sounds/s.yaml:2:",
                    "reverb size 1000 is outside 0.1 to 4"},
        HostileCase{"ReverbPredelayOfAMinute",
                    {{"sounds/s.yaml", "reverb: {time: 1, predelay: 60}\n" + kTone}},
                    "content/sounds/s.yaml:1:",
                    "reverb predelay 60 is outside 0 to 1"},
        HostileCase{"ReverbWithoutATime",
                    {{"sounds/s.yaml", kTone + "reverb: {mix: 0.5}\n"}},
                    "content/sounds/s.yaml:2:",
                    "a reverb needs time"},
        HostileCase{"ReverbEntryUnknown",
                    {{"sounds/s.yaml", "reverb: {time: 1, wet: 2}\n" + kTone}},
                    "content/sounds/s.yaml:1:",
                    "unknown reverb entry wet"},
        HostileCase{"MetalOfAThousandPartials",
                    {{"sounds/s.yaml", "parts:\n  - {wave: metal, ratios: [" +
                                           [] {
                                             // One ratio and a thousand more make 1001, against a
                                             // limit of 16. Each value lies within 0.1 to 100, so
                                             // their number is what must be refused.
                                             std::string r = "1";
                                             for (int i = 0; i < 1000; ++i) r += ", 2";
                                             return r;
                                           }() +
                                           "]}\n"}},
                    "content/sounds/s.yaml:2:",
                    "more than 16 ratios"},
        HostileCase{"MetalPartialOfRatioZero",
                    {{"sounds/s.yaml", "parts:\n  - {wave: metal, ratios: [1, 0]}\n"}},
                    "content/sounds/s.yaml:2:",
                    "ratio 0 is outside 0.1 to 100"},
        HostileCase{"DriveOfAThousand",
                    {{"sounds/s.yaml", "parts:\n  - {wave: sine, drive: 1000}\n"}},
                    "content/sounds/s.yaml:2:",
                    "drive 1000 is outside 0 to 100"},
        HostileCase{"BandpassOfZeroWidth",
                    {{"sounds/s.yaml", "parts:\n  - {wave: noise, bandpass: 500, q: 0}\n"}},
                    "content/sounds/s.yaml:2:",
                    "q 0 is outside 0.1 to 100"},
        HostileCase{"BandpassAboveHalfTheRate",
                    {{"sounds/s.yaml",
                      "parts:\n  - {wave: sine}\n  - {wave: noise, bandpass: 5000}\n"
                      "sampleRate: 8000\n"}},
                    "content/sounds/s.yaml:3:",
                    "bandpass 5000 Hz is not below half the sample rate"},
        HostileCase{"SweepOfAnHour",
                    {{"sounds/s.yaml", "parts:\n  - {wave: sine, freqEnd: 50, sweep: 3600}\n"}},
                    "content/sounds/s.yaml:2:",
                    "sweep of 3600 s is longer than 60 s"},
        HostileCase{"PeakAboveFullScale",
                    {{"sounds/s.yaml", "peak: 6\n" + kTone}},
                    "content/sounds/s.yaml:1:",
                    "peak 6 is outside -60 to 0"},
        HostileCase{"LimiterAtFullScale",
                    {{"sounds/s.yaml", "limit: 0\n" + kTone}},
                    "content/sounds/s.yaml:1:",
                    "limit 0 is outside -60 to -1"},
        // A sound under a second name: only the name, and only of a sound that is made.
        HostileCase{"SecondNameWithParameters",
                    {{"sounds/a.yaml", kTone}, {"sounds/s.yaml", "gain: 2\nsound: a\n"}},
                    "content/sounds/s.yaml:2:",
                    "a sound that names another has no other entries"},
        HostileCase{"SecondNameOfNothing",
                    {{"sounds/s.yaml", "sound: gone\n"}},
                    "content/sounds/s.yaml:1:",
                    "no synthesized sound named gone"},
        HostileCase{"SecondNameOfASecondName",
                    {{"sounds/a.yaml", kTone},
                     {"sounds/b.yaml", "sound: a\n"},
                     {"sounds/s.yaml", "\nsound: b\n"}},
                    "content/sounds/s.yaml:2:",
                    "no synthesized sound named b"},
        // Pictures too large to make.
        HostileCase{
            "SvgOfTenBillionPixels",
            {{"art/a.svg", svgOfSize("100000", "100000")}, {kSceneFile, sceneShowing("art/a.svg")}},
            kSceneLine,
            "SVG art/a.svg of 100000x100000 is too large"},
        HostileCase{
            "SvgBeyondTheRasterizersSide",
            {{"art/a.svg", svgOfSize("30000", "30000")}, {kSceneFile, sceneShowing("art/a.svg")}},
            kSceneLine,
            "of 30000x30000 is too large"},
        HostileCase{
            "SvgOnePixelWideAndAHundredMillionHigh",
            {{"art/a.svg", svgOfSize("1", "100000000")}, {kSceneFile, sceneShowing("art/a.svg")}},
            kSceneLine,
            "of 1x100000000 is too large"},
        HostileCase{"SvgSizeHiddenBehindAComment",
                    {{"art/a.svg", "<!-- <svg width=\"10\" height=\"10\"> -->\n" +
                                       svgOfSize("100000", "100000")},
                     {kSceneFile, sceneShowing("art/a.svg")}},
                    kSceneLine,
                    "of 100000x100000 is too large"},
        HostileCase{
            "PngHeaderOfSixtyThousandSquare",
            {{"art/a.png", pngClaiming(60000, 60000)}, {kSceneFile, sceneShowing("art/a.png")}},
            kSceneLine,
            "PNG art/a.png is too large"},
        // Pictures that cannot be made are found at load, not at the first instantiate.
        HostileCase{"PngWithBrokenData",
                    {{"art/a.png", pngClaiming(4, 4)}, {kSceneFile, sceneShowing("art/a.png")}},
                    kSceneLine,
                    "cannot read image art/a.png"},
        HostileCase{"SvgThatNeverFinishes",
                    {{"art/a.svg",
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\">"
                      "<path d=\"M0 0 L1000 1000 L0 1000 Z\" stroke=\"black\" fill=\"none\" "
                      "stroke-dasharray=\"0.000001 0.000001\"/></svg>"},
                     {kSceneFile, sceneShowing("art/a.svg")}},
                    kSceneLine,
                    "cannot rasterize art/a.svg: it took longer than 1 s"},
        // YAML that expands without end.
        HostileCase{"NineLevelsOfNineAliases",
                    {{"scenes/T.yaml", aliasBomb()}},
                    "content/scenes/T.yaml:",
                    "more than 100000 values"},
        HostileCase{"AliasInsideItsOwnAnchor",
                    {{"scenes/T.yaml", "scene: T\nobjects: &x [*x]\n"}},
                    "content/scenes/T.yaml:",
                    "nested more than 64 deep"},
        HostileCase{"ListsNestedAThousandDeep",
                    {{"scenes/T.yaml", "scene: T\nobjects: " + std::string(1000, '[') +
                                           std::string(1000, ']') + "\n"}},
                    "content/scenes/T.yaml:2:",
                    "nested more than 64 deep"},
        HostileCase{"YamlOfTwoMegabytes",
                    {{"scenes/T.yaml", "scene: T\n#" + std::string(2 << 20, 'x') + "\n"}},
                    "content/scenes/T.yaml:1:",
                    "is larger than 1 MB"},
        HostileCase{"SoundOfAThousandParts",
                    {{"sounds/s.yaml",
                      [] {
                        std::string s = "parts:\n";
                        for (int i = 0; i < 1000; ++i) s += "  - {wave: sine, length: 60}\n";
                        return s;
                      }()}},
                    "content/sounds/s.yaml:34:",
                    "more than 32 parts"},
        // Files that are not files, or not the content's.
        HostileCase{"FifoNamedLikeArt",
                    {{kSceneFile, sceneShowing("art/a.svg")}},
                    kSceneLine,
                    "art/a.svg is not a regular file",
                    [](const ContentDir& d) {
                      std::filesystem::create_directories(d.path() + "/art");
                      // Opening a FIFO to read normally waits for a writer, and none comes here,
                      // so the load has to look at the kind of file before opening it or the test
                      // hangs. Mode 0600 lets the owner read it, which rules out permission as the
                      // reason. ASSERT_EQ leaves just this lambda; the load still runs after a
                      // failure.
                      ASSERT_EQ(::mkfifo((d.path() + "/art/a.svg").c_str(), 0600), 0);
                    }},
        HostileCase{"FifoNamedLikeAScene",
                    {},
                    "content/scenes/F.yaml:1:",
                    "is not a regular file",
                    [](const ContentDir& d) {
                      std::filesystem::create_directories(d.path() + "/scenes");
                      ASSERT_EQ(::mkfifo((d.path() + "/scenes/F.yaml").c_str(), 0600), 0);
                    }},
        HostileCase{
            "ArtAboveTheContentFolder",
            {{kSceneFile, sceneShowing("../outside.svg")}},
            kSceneLine,
            "../outside.svg climbs out of the content folder",
            [](const ContentDir& d) { d.writeBeside("outside.svg", svgOfSize("10", "10")); }},
        HostileCase{"ArtByAbsolutePath",
                    {{kSceneFile, sceneShowing("/etc/passwd.svg")}},
                    kSceneLine,
                    "/etc/passwd.svg is not a path inside the content"},
        HostileCase{"ArtLinkedFromOutside",
                    {{kSceneFile, sceneShowing("art/a.svg")}},
                    kSceneLine,
                    "art/a.svg leads out of the content folder",
                    [](const ContentDir& d) {
                      // The target is a small valid drawing, so its place outside the folder is
                      // the reason for refusal, not its content.
                      d.writeBeside("outside.svg", svgOfSize("10", "10"));
                      std::filesystem::create_directories(d.path() + "/art");
                      // The scene's path, art/a.svg, looks like any other; following the link is
                      // what shows that it ends beside the content folder. A check of the path's
                      // text, enough for ../outside.svg, would let this one through.
                      std::filesystem::create_symlink(d.path() + "/../outside.svg",
                                                      d.path() + "/art/a.svg");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gunsim
