/*
 * Writes small content folders, loads them and checks either the error or the objects that come
 * out. A table of broken folders runs through one parameterized test. Tests that look at objects
 * hand the loaded assets to a Sim, which must have them before it loads a scene or instantiates a
 * template, and then read the components. Two classes registered here give the YAML something to
 * name: one holds references and a raw value, the other declares a template it builds. One test
 * leaves the made-up folders and loads the repository's own content.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Button.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/core/Collider.h"
#include "engine/core/Registry.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/support/CaseNames.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

using test::ContentDir;
using test::kHalfRedSvg;

// A behaviour with reference fields, as game classes have.
class Holder : public Behaviour {
 public:
  // Written in YAML as the path of an object. For this field the object must also carry an
  // Animator, or the load fails with "has no Animator"; the next one refers to the object itself.
  Ref<Animator> anim;
  Ref<Object> other;
  // Keeps the parsed value as it came, so a test can ask for its kind, its text and its line.
  Value probe;
};
GUNSIM_REGISTER(Holder) {
  c.field("anim", &Holder::anim).field("other", &Holder::other);
  // The handler stores the value without converting it. A typed field would accept or refuse the
  // scalar first and hide how the loader had classified it.
  c.custom("probe", "any", [](Holder& h, const Value& v, FieldContext&) { h.probe = v; });
}

// A behaviour that builds a template by a fixed name, as the classic gun holder does.
class Builder : public Behaviour {};
GUNSIM_REGISTER(Builder) {
  // The class has no code that builds anything; this declaration alone makes the load look for a
  // template named Target wherever a Builder is used.
  c.instantiates({"Target"});
}

const std::string kBuilder =
    "template: A\n"
    "object:\n"
    "  name: A\n"
    "  components:\n"
    "    - Builder: {}\n";

// The keys of files are paths inside the content folder, while where starts with content/. The
// message must begin with where and contain what, so a case may give just the telling part of a
// long message.
struct BrokenCase {
  const char* name;
  std::map<std::string, std::string> files;
  std::string where;  // "content/FILE:LINE:"
  std::string what;
};

const std::string kOkButton =
    "template: Ok\n"
    "object:\n"
    "  name: Ok\n"
    "  components:\n"
    "    - BoxCollider: {size: [1, 1, 1]}\n";

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

// Loads with the default options. A ContentError is the one exception caught, so a failure of
// another type fails the test even if its text would match.
TEST_P(BrokenContent, ContentFailsWithFileLineAndReason) {
  const BrokenCase& c = GetParam();
  ContentDir dir;
  dir.write(c.files);
  try {
    loadContent(dir.path());
    FAIL() << "loaded without error";
  } catch (const ContentError& e) {
    std::string msg = e.what();
    EXPECT_EQ(msg.rfind(c.where, 0), 0u) << msg;
    EXPECT_NE(msg.find(c.what), std::string::npos) << msg;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Content, BrokenContent,
    ::testing::Values(
        BrokenCase{"UnknownClass",
                   {{"templates/main/A.yaml",
                     "template: A\nobject:\n  name: A\n  components:\n    - Nope: {x: 1}\n"}},
                   "content/templates/main/A.yaml:5:",
                   "unknown component class Nope"},
        BrokenCase{"UnknownField",
                   {{"templates/main/A.yaml",
                     "template: A\nobject:\n  name: A\n  components:\n"
                     "    - BoxCollider:\n        size: [1, 1, 1]\n        sise: [1, 1, 1]\n"}},
                   "content/templates/main/A.yaml:7:",
                   "unknown field sise for BoxCollider"},
        BrokenCase{"WrongType",
                   {{"templates/main/A.yaml",
                     "template: A\nobject:\n  name: A\n  components:\n"
                     "    - TextLabel:\n        text: hi\n        size: big\n"}},
                   "content/templates/main/A.yaml:7:",
                   "field size of TextLabel"},
        BrokenCase{"BounceAboveOne",
                   {{"templates/main/A.yaml",
                     "template: A\nobject:\n  name: A\n  components:\n"
                     "    - ParticleEffect:\n        floor: true\n        bounce: 1.5\n"}},
                   "content/templates/main/A.yaml:7:",
                   "bounce is 0..1, not 1.5"},
        BrokenCase{"NegativeDrag",
                   {{"templates/main/A.yaml",
                     "template: A\nobject:\n  name: A\n  components:\n"
                     "    - ParticleEffect: {drag: -2}\n"}},
                   "content/templates/main/A.yaml:5:",
                   "drag is at least 0, not -2"},
        BrokenCase{"UnknownBlend",
                   {{"templates/main/A.yaml",
                     "template: A\nobject:\n  name: A\n  components:\n"
                     "    - SpriteRenderer: {blend: screen}\n"}},
                   "content/templates/main/A.yaml:5:",
                   "blend is alpha or additive, not screen"},
        BrokenCase{"ReferenceToNothing",
                   {{"scenes/S.yaml",
                     "scene: S\nbuildIndex: 0\nobjects:\n  - name: Root\n    components:\n"
                     "      - Button: {target: Root/Missing, click: Go}\n"}},
                   "content/scenes/S.yaml:6:",
                   "no object at path \"Root/Missing\""},
        BrokenCase{"ComponentReferenceWithoutThatClass",
                   {{"templates/main/A.yaml",
                     "template: A\nobject:\n  name: A\n  components:\n"
                     "    - Holder: {anim: Gun}\n"
                     "  children:\n    - name: Gun\n      components:\n"
                     "        - BoxCollider: {size: [1, 1, 1]}\n"}},
                   "content/templates/main/A.yaml:5:",
                   "object \"Gun\" has no Animator"},
        BrokenCase{"BuildIndexTwice",
                   {{"scenes/A.yaml", "scene: A\nbuildIndex: 2\n"},
                    {"scenes/B.yaml", "# second\nscene: B\nbuildIndex: 2\n"}},
                   "content/scenes/B.yaml:3:",
                   "build index 2 is also content/scenes/A.yaml"},
        BrokenCase{"ExtendsCycle",
                   {{"templates/main/A.yaml", "template: A\nextends: B\nobject: {name: A}\n"},
                    {"templates/main/B.yaml", "template: B\nextends: A\nobject: {name: B}\n"}},
                   "content/templates/main/A.yaml:2:",
                   "extends cycle: content/templates/main/A.yaml -> content/templates/main/B.yaml "
                   "-> content/templates/main/A.yaml"},
        BrokenCase{"ExtendsNothing",
                   {{"templates/main/A.yaml", "template: A\n\nextends: Gone\nobject: {name: A}\n"}},
                   "content/templates/main/A.yaml:3:",
                   "no such template"},
        BrokenCase{"UnreadableSvg",
                   {{"art/bad.svg", "this is not a drawing"},
                    {"templates/main/A.yaml",
                     "template: A\nobject:\n  name: A\n  components:\n"
                     "    - SpriteRenderer: {sprite: art/bad.svg}\n"}},
                   "content/templates/main/A.yaml:5:",
                   "unreadable SVG art/bad.svg"},
        BrokenCase{"MissingArt",
                   {{"templates/main/A.yaml",
                     "template: A\nobject:\n  name: A\n  components:\n"
                     "    - Image: {sprite: art/none.png}\n"}},
                   "content/templates/main/A.yaml:5:",
                   "no art file art/none.png"},
        BrokenCase{"UnknownSound",
                   {{"templates/main/A.yaml",
                     "template: A\nobject:\n  name: A\n  components:\n"
                     "    - AudioSource: {clip: bang}\n"}},
                   "content/templates/main/A.yaml:5:",
                   "no sound named bang"},
        BrokenCase{"ATemplateTheClassBuildsIsMissing",
                   {{"templates/main/A.yaml", kBuilder}},
                   "content/templates/main/A.yaml:5:",
                   "Builder builds the template \"Target\", which no folder has"},
        BrokenCase{"ATemplateItBuildsIsInTwoOtherFolders",
                   {{"templates/main/A.yaml", kBuilder},
                    {"templates/x/T.yaml", "template: Target\nobject: {name: Target}\n"},
                    {"templates/y/T.yaml", "template: Target\nobject: {name: Target}\n"}},
                   "content/templates/main/A.yaml:5:",
                   "Builder builds the template \"Target\""},
        BrokenCase{"BadSoundParameter",
                   {{"sounds/shot.yaml", "parts:\n  - wave: sine\n  - wave: triangle\n"}},
                   "content/sounds/shot.yaml:3:",
                   "unknown wave triangle"}),
    test::ByName());

// Found as instantiation finds it: in the file's own folder, else in the one folder that has it.
TEST(Content, ATemplateAClassBuildsMayLiveInItsOwnFolderOrInExactlyOneOther) {
  ContentDir dir;
  // The folder of A has no Target and just one other folder does, so the name is clear.
  dir.write({{"templates/main/A.yaml", kBuilder},
             {"templates/other/T.yaml", "template: Target\nobject: {name: Target}\n"}});
  EXPECT_NO_THROW(loadContent(dir.path()));
  // Now main has a Target of its own, and the one in third does no harm. Without it, two other
  // folders with the name would be ambiguous, as in the table's case with x and y.
  dir.write({{"templates/main/T.yaml", "template: Target\nobject: {name: Target}\n"},
             {"templates/third/T.yaml", "template: Target\nobject: {name: Target}\n"}});
  EXPECT_NO_THROW(loadContent(dir.path())) << "its own folder's comes first";
}

TEST(Content, YamlSyntaxErrorNamesTheLine) {
  ContentDir dir;
  dir.write("scenes/S.yaml", "scene: S\nbuildIndex: 0\nobjects:\n  - name: Root: x\n");
  try {
    loadContent(dir.path());
    FAIL() << "loaded without error";
  } catch (const ContentError& e) {
    std::string msg = e.what();
    EXPECT_EQ(msg.rfind("content/scenes/S.yaml:", 0), 0u) << msg;
    // The prefix above stops before the number; the line is checked through the exception's own
    // accessor, which has to agree with the text.
    EXPECT_EQ(e.line(), 4) << msg;
  }
}

// Files are parsed side by side; the error reported is still the first file's, though a later,
// smaller file fails sooner.
TEST(Content, OfSeveralBrokenFilesTheFirstInOrderIsReported) {
  ContentDir dir;
  std::string big = "template: A\nobject:\n  name: A\n  children:\n";
  for (int i = 0; i < 4000; ++i) big += "    - {name: c" + std::to_string(i) + "}\n";
  dir.write({{"templates/t/A.yaml", big + "  - name: Root: x\n"},
             {"templates/t/B.yaml", "template: B\nobject: {name: B: x}\n"},
             {"templates/t/C.yaml", "template: C\nobject: [\n"}});
  // The order in which parallel parses finish can differ between runs, so a single pass could
  // succeed by luck.
  for (int run = 0; run < 3; ++run) {
    try {
      loadContent(dir.path());
      FAIL() << "loaded without error";
    } catch (const ContentError& e) {
      std::string msg = e.what();
      EXPECT_EQ(msg.rfind("content/templates/t/A.yaml:", 0), 0u) << msg;
    }
  }
}

TEST(Content, ExtendsOverridesFieldsAddsAndRemovesChildren) {
  ContentDir dir;
  dir.write({{"templates/guns/Pistol.yaml",
              "template: Pistol\n"
              "object:\n"
              "  name: Pistol\n"
              "  components:\n"
              "    - BoxCollider: {center: [0, 0, 0], size: [1, 1, 1]}\n"
              "  children:\n"
              "    - name: Slide\n"
              "      position: [0, 1, 0]\n"
              "      components:\n"
              "        - TextLabel: {text: slide, size: 0.5}\n"
              "    - name: Laser\n"
              "    - name: Grip\n"
              "      components:\n"
              "        - TextLabel: {text: grip, size: 0.7}\n"
              "    - name: Barrel\n"
              "      components:\n"
              "        - TextLabel: {text: barrel, size: 0.7}\n"},
             {"templates/guns/Pistol2.yaml",
              "template: Pistol2\n"
              "extends: Pistol\n"
              "object:\n"
              "  components:\n"
              "    - BoxCollider: {size: [2, 2, 2]}\n"
              "  children:\n"
              "    - name: Slide\n"
              "      components:\n"
              "        - TextLabel: {text: longer}\n"
              "    - name: Laser\n"
              "      remove: true\n"
              "    - name: Scope\n"
              "      position: [0, 2, 0]\n"
              "    - {name: Grip, remove: true}\n"
              "    - name: Grip\n"
              "      components:\n"
              "        - BoxCollider: {size: [1, 1, 1]}\n"
              "    - name: Barrel\n"
              "      removeComponents: [TextLabel]\n"
              "      components:\n"
              "        - TextLabel: {text: new}\n"}});
  auto assets = loadContent(dir.path());
  Sim sim;
  sim.setAssets(assets);
  Object& gun = sim.world().instantiate("Pistol2");

  auto* box = gun.get<BoxCollider>();
  ASSERT_NE(box, nullptr);
  // The child names just the size, so the merge works field by field within a component: size is
  // replaced and center stays as the parent has it.
  EXPECT_EQ(box->size, (Vec3{2, 2, 2}));
  EXPECT_EQ(box->center, (Vec3{0, 0, 0}));
  // A removed and re-added child or component starts from nothing.
  Object* grip = gun.child("Grip");
  ASSERT_NE(grip, nullptr);
  // The child's list removes Grip and then adds it again, and the entries take effect in that
  // order. The parent's label must be gone, not merged into the new Grip.
  EXPECT_EQ(grip->get<TextLabel>(), nullptr);
  EXPECT_NE(grip->get<BoxCollider>(), nullptr);
  auto* barrel = gun.child("Barrel")->get<TextLabel>();
  EXPECT_EQ(barrel->text(), "new");
  // The parent's 0.7 must not survive the removal, so the size is compared with that of a freshly
  // made label. The slide below shows the opposite: it was not removed and keeps the parent's 0.5.
  EXPECT_FLOAT_EQ(barrel->size, TextLabel().size);
  Object* slide = gun.child("Slide");
  ASSERT_NE(slide, nullptr);
  // The child's entry for Slide gives no position, so the parent's must remain.
  EXPECT_EQ(slide->transform().localPosition(), (Vec3{0, 1, 0}));
  auto* label = slide->get<TextLabel>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "longer");
  EXPECT_FLOAT_EQ(label->size, 0.5f);  // kept from the parent
  EXPECT_EQ(gun.child("Laser"), nullptr);
  ASSERT_NE(gun.child("Scope"), nullptr);
  EXPECT_EQ(gun.child("Scope")->transform().localPosition(), (Vec3{0, 2, 0}));
  // The parent is unchanged by its child.
  Object& base = sim.world().instantiate("Pistol");
  // Made after Pistol2 from the same assets, so a merge that had written into the parent's own
  // tree would show here as a missing Laser or a changed text.
  EXPECT_NE(base.child("Laser"), nullptr);
  EXPECT_EQ(base.child("Slide")->get<TextLabel>()->text(), "slide");
}

TEST(Content, SceneInstantiatesWithReferencesResolved) {
  ContentDir dir;
  dir.write({{"art/half.svg", kHalfRedSvg},
             {"sounds/beep.yaml", "parts:\n  - {wave: sine, freq: 880, length: 0.1}\n"},
             {"scenes/S.yaml",
              "scene: S\n"
              "buildIndex: 3\n"
              "objects:\n"
              "  - name: Root\n"
              "    components:\n"
              "      - Holder: {anim: Root/Arm, other: Panel}\n"
              "      - AudioSource: {clip: sounds/beep.yaml}\n"
              "    children:\n"
              "      - name: Arm\n"
              "        components:\n"
              "          - Animator: {defaultState: idle, states: {idle: {loop: true}}}\n"
              "  - name: Panel\n"
              "    active: false\n"
              "    tag: Board\n"
              "    components:\n"
              "      - SpriteRenderer: {sprite: {file: art/half.svg, pixelsPerUnit: 50}}\n"}});
  Sim sim;
  sim.setAssets(loadContent(dir.path()));
  // The argument is the build index from the file, not a position in a list: this folder has one
  // scene, and its index is 3.
  ASSERT_NE(sim.assets().findScene(3), nullptr);
  sim.world().loadScene("S");
  sim.frame();
  EXPECT_TRUE(sim.errors().empty());

  Object* root = sim.world().findObject("Root");
  ASSERT_NE(root, nullptr);
  auto* holder = root->get<Holder>();
  ASSERT_NE(holder, nullptr);
  // Both targets stand below the Holder in the file, so the references cannot be bound while the
  // text is read from top to bottom. In a scene the path starts with a top-level object's name,
  // hence Root/Arm and not Arm.
  EXPECT_EQ(holder->anim.get(), root->child("Arm")->get<Animator>());
  ASSERT_NE(holder->other.get(), nullptr);
  EXPECT_EQ(holder->other.get()->name(), "Panel");
  // Panel is inactive from the start, and the reference must reach it all the same.
  EXPECT_FALSE(holder->other.get()->activeSelf());
  EXPECT_EQ(holder->other.get()->tag(), "Board");

  auto clip = root->get<AudioSource>()->clip;
  ASSERT_NE(clip, nullptr);
  // The file sets no sample rate, so the length comes from the default: 0.1 s at 44100 samples per
  // second makes 4410.
  EXPECT_EQ(clip->samples.size(), 4410u);

  auto sprite = holder->other.get()->get<SpriteRenderer>()->sprite;
  ASSERT_NE(sprite, nullptr);
  ASSERT_NE(sprite->texture, nullptr);
  EXPECT_EQ(sprite->texture->width, 100);
  // Pixels divided by pixelsPerUnit: the width of 100 at 50 per unit gives 2, and a height of 1
  // means 50 pixels.
  EXPECT_EQ(sprite->worldSize(), (Vec2{2, 1}));
}

TEST(Content, TemplateNamesResolveThroughTheCurrentScenesFolders) {
  ContentDir dir;
  auto menu = [](const char* label) {
    return std::string("template: Menu\nobject:\n  name: Menu\n  components:\n") +
           "    - TextLabel: {text: " + label + "}\n";
  };
  // Both templates are named Menu, so the label is what tells them apart. The scenes spell their
  // folder in two ways, with and without templates/, and both must work.
  dir.write({{"templates/pistols/Menu.yaml", menu("pistols")},
             {"templates/classic/Menu.yaml", menu("classic")},
             {"scenes/A.yaml", "scene: A\nbuildIndex: 0\nfolders: [templates/pistols]\n"},
             {"scenes/B.yaml", "scene: B\nbuildIndex: 1\nfolders: [classic]\n"}});
  Sim sim;
  sim.setAssets(loadContent(dir.path()));
  // Going back to A after B shows that the first answer for a name is not kept across scenes. The
  // first pair spells out its type so that the braced ones after it can take it over.
  for (auto [scene, label] : {std::pair{"A", "pistols"}, {"B", "classic"}, {"A", "pistols"}}) {
    sim.world().loadScene(scene);
    sim.frame();
    Object& m = sim.world().instantiate("Menu");
    EXPECT_EQ(m.get<TextLabel>()->text(), label) << "in scene " << scene;
  }
}

TEST(Content, EveryFileOfTheRepositoryContentLoadsAndEverySceneBuilds) {
  // The variable must be set by whoever runs the tests; without it the test fails rather than
  // being skipped.
  const char* source = std::getenv("GUNSIM_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  auto assets = loadContent(std::string(source) + "/content");
  ASSERT_FALSE(assets->scenes().empty());
  // Two flows may each have a template of one name; each is built from the scenes it serves.
  std::set<std::string> built;
  for (const SceneSpec* scene : assets->scenes()) {
    // A new Sim per scene keeps objects and errors of one scene out of the next, while the assets
    // are loaded once and shared.
    Sim sim;
    sim.setAssets(assets);
    sim.world().loadScene(scene->buildIndex);
    sim.frames(2);
    EXPECT_EQ(sim.world().sceneName(), scene->name);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(sim.errors().empty()) << scene->file << ": " << sim.errors().front();
    for (const std::string& name : assets->templateNames()) {
      // Which templates can be found depends on the scene loaded above, so one that this scene
      // cannot reach is passed over here. The names collected in built make up for that: the
      // closing loop fails for a template that no scene reached.
      if (!assets->findTemplate(name)) continue;
      EXPECT_NO_THROW(sim.world().instantiate(name)) << name << " in scene " << scene->name;
      built.insert(name);
    }
  }
  for (const std::string& name : assets->templateNames())
    EXPECT_TRUE(built.count(name)) << name << " is found from no scene";
}

TEST(Content, ScalarsKeepTheirKindAndLine) {
  struct Case {
    const char* yaml;
    Value::Kind kind;
    const char* text;
  };
  // A scalar is a number when its whole text is a plain decimal one, so 1e and 1.2.3 stay strings,
  // and so do inf and 0x10, which the C library's conversion would accept. Quotes make a string in
  // any case. A number's text is written anew from its value: -2e2 reads back as -200 and 1e15 as
  // 1e+15.
  const Case cases[] = {
      {"true", Value::Kind::Bool, "true"},
      {"\"true\"", Value::Kind::String, "true"},
      {"3.5", Value::Kind::Number, "3.5"},
      {"-2e2", Value::Kind::Number, "-200"},
      {"'3'", Value::Kind::String, "3"},
      {"inf", Value::Kind::String, "inf"},
      {"Slide/1", Value::Kind::String, "Slide/1"},
      {"0x10", Value::Kind::String, "0x10"},
      {"+4", Value::Kind::Number, "4"},
      {"5.", Value::Kind::Number, "5"},
      {".25", Value::Kind::Number, "0.25"},
      {"1e15", Value::Kind::Number, "1e+15"},
      {"1e", Value::Kind::String, "1e"},
      {".", Value::Kind::String, "."},
      {"--1", Value::Kind::String, "--1"},
      {"1.2.3", Value::Kind::String, "1.2.3"},
  };
  for (const Case& c : cases) {
    ContentDir dir;
    dir.write("templates/t/P.yaml", std::string("template: P\nobject:\n  name: P\n") +
                                        "  components:\n    - Holder:\n        probe: " + c.yaml +
                                        "\n");
    Sim sim;
    sim.setAssets(loadContent(dir.path()));
    // The reference points into an object that belongs to the Sim's world, so the Sim has to stay
    // alive until the checks are done.
    const Value& v = sim.world().instantiate("P").get<Holder>()->probe;
    EXPECT_EQ(v.kind(), c.kind) << c.yaml;
    EXPECT_EQ(v.asString(), c.text) << c.yaml;
    EXPECT_EQ(v.line(), 6) << c.yaml;
  }
}

}  // namespace
}  // namespace gunsim
