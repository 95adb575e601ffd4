// [engine] Picking, cameras and their layers, anchors, animators and audio sources.
#include <gtest/gtest.h>

#include "engine/components/Anchor.h"
#include "engine/components/Animator.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Button.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "tests/support/Sim.h"

namespace gunsim {
namespace {

// Drives a simulated world and checks what the engine's components report. The picking tests place
// box colliders before a camera, project world points to the screen through it and expect the
// world to pick the right object, while this behaviour records, in order, the pointer hooks and
// bound messages that reach it. The camera and anchor tests repeat one check over several window
// sizes. The animator and audio tests that measure time step 0.1 s a frame, so the expected values
// follow from the frame count.
struct Touchable : Behaviour {
  std::vector<std::string> got;
  void onPointerDown() override { got.push_back("down"); }
  void onPointerDrag() override { got.push_back("drag"); }
  void onPointerUp() override { got.push_back("up"); }
  void onPointerClick() override { got.push_back("click"); }
  void shot() { got.push_back("shot"); }
  void shotStop() { got.push_back("shotStop"); }
};
// Only the two custom messages are named here; the pointer hooks can be sent by name without being
// listed.
GUNSIM_REGISTER(Touchable) {
  c.message("shot", &Touchable::shot).message("shotStop", &Touchable::shotStop);
}

class Picking : public ::testing::Test {
 protected:
  Picking() { camera = &addMainCamera(sim.world(), "cam"); }
  Object& box(const std::string& name, Vec3 at, Vec3 size) {
    Object& o = sim.world().createObject(name);
    o.transform().setLocalPosition(at);
    o.add<BoxCollider>().size = size;
    return o;
  }
  // Goes through the main camera's current projection, so a test that changes the projection gets
  // points that match the changed view.
  Vec2 screenOf(Vec3 p) {
    Vec3 s = camera->worldToScreenPoint(p);
    return {s.x, s.y};
  }
  Sim sim;
  // Points at a camera that lives in the world of sim, so it is valid only as long as sim is.
  Camera* camera;
};

TEST_F(Picking, ARotatedColliderPicksWhereItIs) {
  // A long thin bar turned 90°: it now stands upright.
  Object& bar = box("bar", {0, 0, 0}, {4, 0.2f, 0.2f});
  // The quarter turn about z lays the length of 4 along y: a point 1.5 up is now on the bar, and
  // one 1.5 to the right, which the unturned bar would cover, misses it.
  bar.transform().setLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(sim.world().pick(screenOf({0, 1.5f, 0})), &bar);
  EXPECT_EQ(sim.world().pick(screenOf({1.5f, 0, 0})), nullptr);
}

TEST_F(Picking, TheNearestOfTwoWinsAndDisabledCollidersAreSkipped) {
  // The farther box is created first, so creation order cannot pass for depth.
  Object& back = box("back", {0, 0, 5}, {2, 2, 0.1f});
  Object& front = box("front", {0, 0, 1}, {2, 2, 0.1f});
  EXPECT_EQ(sim.world().pick(screenOf({0, 0, 0})), &front);
  front.get<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(sim.world().pick(screenOf({0, 0, 0})), &back);
}

TEST_F(Picking, PerspectiveCamerasPickToo) {
  camera->orthographic = false;
  Object& far = box("far", {3, 0, 40}, {1, 1, 1});
  EXPECT_EQ(sim.world().pick(screenOf({3, 0, 40})), &far);
  // The box is centred on x = 3 and is 1 wide, so a ray to x = 0 at the same depth passes beside
  // it.
  EXPECT_EQ(sim.world().pick(screenOf({0, 0, 40})), nullptr);
}

TEST_F(Picking, PointerHandlersGoToThePressedObject) {
  Object& b = box("trigger", {0, 0, 0}, {1, 1, 0});
  auto& t = b.add<Touchable>();
  sim.press("trigger");
  // The drag comes from this frame with the pointer held; the second press below has no such frame
  // before its release, so it records none.
  sim.frame();  // held
  sim.release();
  EXPECT_EQ(t.got, (std::vector<std::string>{"down", "drag", "up", "click"}));
  t.got.clear();
  sim.press("trigger");
  sim.pointerAt({1, 1});  // moved off before letting go: released, not clicked
  sim.release();
  EXPECT_EQ(t.got, (std::vector<std::string>{"down", "up"}));
}

TEST_F(Picking, PointerHooksCanBeSentAsMessages) {
  Object& trigger = box("trigger", {0, 0, 0}, {1, 1, 0});
  auto& t = trigger.add<Touchable>();
  // No pointer moves here: the hooks are called by name, and no click follows because a click is
  // not derived from the two messages.
  trigger.sendMessage("onPointerDown");
  trigger.sendMessage("onPointerUp");
  EXPECT_EQ(t.got, (std::vector<std::string>{"down", "up"}));
}

TEST_F(Picking, ButtonsSendTheirBoundMessages) {
  Object& target = sim.world().createObject("panel");
  auto& t = target.add<Touchable>();
  Object& b = box("fireBtn", {0, 0, 0}, {1, 1, 0});
  auto& button = b.add<Button>();
  // The messages go to the target, not to the button's own object: the recorder sits on the panel,
  // and the button has none.
  button.target = &target;
  button.press = "shot";
  button.release = "shotStop";
  sim.tap("fireBtn");
  EXPECT_EQ(t.got, (std::vector<std::string>{"shot", "shotStop"}));
}

// A gun under its own mirrored camera and a panel above it on a camera of its own: each
// camera picks only what it draws, the top one first, and the mirror flips only the gun.
TEST_F(Picking, TheTopCameraPicksItsOwnLayersFirst) {
  camera->layers = {"Default"};
  // Scaling x by -1 flips the picture left to right, so what stands at x = -3 is drawn at x = 3.
  // Picking has to use this same matrix, or it would find the object on the wrong side.
  camera->setProjectionMatrix(camera->computedProjection() * Mat4::scale({-1, 1, 1}));
  Object& uiCam = sim.world().createObject("ui");
  uiCam.transform().setLocalPosition({0, 0, -10});
  auto& ui = uiCam.add<Camera>();
  // The higher depth puts this camera above the main one, so its layers are tried first.
  ui.depth = 1;
  ui.layers = {"UI"};
  Object& panel = sim.world().createObject("Panel");
  panel.setLayer("UI");
  Object& button = box("fireBtn", {3, 2, 5}, {1, 1, 0.1f});
  // The panel sits at the origin, so the button stays at (3, 2, 5) and only its layer changes.
  button.setParent(&panel);
  Object& frame = box("frame", {-3, 2, 0}, {1, 1, 0.1f});   // nearer, but under the panel
  Object& part = box("trigger", {-3, 0, 0}, {1, 1, 0.1f});  // drawn mirrored, at x = 3
  Object& slide = box("slide", {3, 0, 0}, {1, 1, 0.1f});    // and this one at x = -3

  // Uses the unmirrored camera, so these points say where something appears on the screen, not
  // where a mirrored object stands in the world.
  auto uiPoint = [&](Vec3 p) {
    Vec3 s = ui.worldToScreenPoint(p);
    return Vec2{s.x, s.y};
  };
  EXPECT_EQ(button.layer(), "UI") << "a child takes its parent's layer";
  EXPECT_EQ(part.layer(), "Default");
  EXPECT_EQ(sim.world().cameraFor(button), &ui);
  EXPECT_EQ(sim.world().cameraFor(part), camera);
  EXPECT_EQ(sim.world().pick(uiPoint({3, 2, 0})), &button) << "the panel is on top";
  EXPECT_EQ(sim.world().pick(uiPoint({3, 0, 0})), &part) << "the mirrored gun below";
  EXPECT_EQ(sim.world().pick(uiPoint({-3, 0, 0})), &slide);
  // The point below still comes from the disabled camera, which can project but no longer draws.
  // With the button out of play, the same spot reaches the frame, which stands at x = -3 and is
  // mirrored to x = 3.
  ui.setEnabled(false);
  EXPECT_EQ(sim.world().cameraFor(button), nullptr) << "nothing draws the panel now";
  EXPECT_EQ(sim.world().pick(uiPoint({3, 2, 0})), &frame);
}

// The half height is the larger of 5 and half of fitWidth divided by the aspect ratio. For 800x600
// that is 8.889 / 1.333 = 6.667; for 2560x1080 it would be 3.75, so 5 stays and the half width
// becomes 5 * 2.370 = 11.852.
TEST(Cameras, FitWidthKeepsTheViewWideEnoughOnNarrowWindows) {
  struct Case {
    Vec2 screen;
    Vec2 half;  // half the view, world units
  } cases[] = {
      {{1280, 720}, {8.889f, 5}},      // the width it was made for
      {{800, 600}, {8.889f, 6.667f}},  // 4:3 shows more height instead
      {{1280, 800}, {8.889f, 5.556f}},
      {{2560, 1080}, {11.852f, 5}},  // wider than needed: the height rules
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    Sim sim;
    sim.world().setScreenSize(c.screen);
    Object& o = sim.world().createObject("cam");
    auto& cam = o.add<Camera>();
    cam.fitWidth = 17.778f;
    EXPECT_NEAR(cam.viewHalfSize().x, c.half.x, 1e-3);
    EXPECT_NEAR(cam.viewHalfSize().y, c.half.y, 1e-3);
    // The camera stands at the origin, so the half sizes are also the world position of the view's
    // top right corner.
    Vec3 corner = cam.worldToScreenPoint({c.half.x, c.half.y, 0});
    EXPECT_NEAR(corner.x, c.screen.x, 0.5) << "the projection shows that view";
    EXPECT_NEAR(corner.y, c.screen.y, 0.5);
  }
}

TEST(Anchors, HoldTheirCornerOfTheViewAtEveryWindowShape) {
  struct Case {
    Vec2 anchor, offset;
  } anchors[] = {
      {{0, 0}, {1, 0.5f}}, {{1, 1}, {-1, -0.5f}}, {{1, 0.5f}, {-2, 0}}, {{0.5f, 1}, {0, -1}}};
  for (Vec2 screen : {Vec2{800, 600}, Vec2{1024, 768}, Vec2{1280, 800}, Vec2{2560, 1080}}) {
    Sim sim;
    sim.world().setScreenSize(screen);
    Object& camObject = sim.world().createObject("cam");
    camObject.transform().setLocalPosition({0, 0, -10});
    auto& cam = camObject.add<Camera>();
    Object& group = sim.world().createObject("group");
    std::vector<Object*> controls;
    for (const Case& c : anchors) {
      Object& o = sim.world().createObject("control", &group);
      auto& a = o.add<Anchor>();
      a.anchor = c.anchor;
      a.offset = c.offset;
      controls.push_back(&o);
    }
    // The anchors take their places before the group moves. The second frame then shows that they
    // keep to their corner relative to the group and do not cancel its shift of -2.
    sim.frame();
    group.transform().setLocalPosition({0, -2, 0});  // a group sliding in moves them all
    sim.frame();
    for (size_t i = 0; i < controls.size(); ++i) {
      SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " anchor " << i);
      const Case& c = anchors[i];
      // Where the corner is on the screen, and the offset in pixels: 72 px a unit at 720 high.
      Vec3 s = cam.worldToScreenPoint(controls[i]->transform().position());
      // The view is 10 units high. At 800x600 a unit is 60 px, so the control anchored at (1, 1)
      // with offset (-1, -0.5) lands at x = 800 - 60 = 740 and y = 600 - 2.5 * 60 = 450.
      const float ppu = screen.y / 10;
      EXPECT_NEAR(s.x, c.anchor.x * screen.x + c.offset.x * ppu, 0.5);
      EXPECT_NEAR(s.y, c.anchor.y * screen.y + (c.offset.y - 2) * ppu, 0.5);
    }
  }
}

TEST_F(Picking, ProjectionAndViewCanBeSetAndReset) {
  Mat4 mirrored = camera->computedProjection() * Mat4::scale({-1, 1, 1});
  camera->setProjectionMatrix(mirrored);
  Vec2 right = screenOf({2, 0, 0});
  // 640 is the middle of the screen, where x = 0 lands; a point to the right of it in the world
  // falls to its left while the mirror is set.
  EXPECT_LT(right.x, 640);
  camera->resetProjectionMatrix();
  EXPECT_GT(screenOf({2, 0, 0}).x, 640);
}

// An animator moving its own object 0 → 10 along x over one second.
Animator& slideAnimator(Sim& sim) {
  Object& o = sim.world().createObject("slide");
  auto& a = o.add<Animator>();
  auto clip = std::make_shared<AnimClip>();
  AnimTrack track;
  track.property = AnimProperty::Position;
  // Each key is a time in seconds and a value of four numbers; a position track needs only the
  // first three.
  track.keys = {{0, {0, 0, 0, 0}}, {1, {10, 0, 0, 0}}};
  clip->tracks.push_back(track);
  a.addState({"start", clip, {}});
  return a;
}

TEST(Animators, SpeedZeroFreezesAndNegativePlaysBackwards) {
  Sim sim(1, 0.1f);
  Animator& a = slideAnimator(sim);
  Transform& t = a.object().transform();
  a.play("start");
  // Five frames of 0.1 s are half the clip, so x = 5. Two frames backwards take off 2, and ten
  // more would reach -7 without the clamp.
  sim.frames(5);
  EXPECT_NEAR(t.localPosition().x, 5, 1e-3);
  a.setSpeed(0);
  sim.frames(5);
  EXPECT_NEAR(t.localPosition().x, 5, 1e-3);
  a.setSpeed(-1);
  sim.frames(2);
  EXPECT_NEAR(t.localPosition().x, 3, 1e-3);
  sim.frames(10);
  EXPECT_NEAR(t.localPosition().x, 0, 1e-3) << "clamped at the start";
  a.play("start");
  EXPECT_NEAR(t.localPosition().x, 0, 1e-3) << "play starts from the beginning";
}

TEST(Animators, UnscaledOnesIgnoreSlowMotion) {
  Sim sim(1, 0.1f);
  Animator& scaled = slideAnimator(sim);
  Animator& unscaled = slideAnimator(sim);
  unscaled.unscaledTime = true;
  sim.world().setTimeScale(0.2f);
  scaled.play("start");
  unscaled.play("start");
  sim.frames(5);  // half a second of real time, a tenth of one in the game
  EXPECT_NEAR(unscaled.object().transform().localPosition().x, 5, 1e-3);
  EXPECT_NEAR(scaled.object().transform().localPosition().x, 1, 1e-3);
}

// A failed play must leave both the current state and the record of played states as they were.
TEST(Animators, UnknownStatesWarnAndChangeNothing) {
  Sim sim;
  Animator& a = slideAnimator(sim);
  a.play("start");
  a.play("nope");
  EXPECT_EQ(a.currentState(), "start");
  EXPECT_TRUE(sim.logged("Animator on slide has no state nope", LogLevel::Warning));
  EXPECT_EQ(sim.statesPlayed("slide"), (std::vector<std::string>{"start"}));
}

TEST(Audio, IsPlayingFollowsPitchInUnscaledTime) {
  Sim sim(1, 0.1f);
  auto clip = std::make_shared<AudioClip>();
  // At 44100 samples a second, pitch 2 ends the clip after 0.5 s and pitch 0.5 after 2 s.
  clip->samples.assign(44100, 0.0f);  // one second
  Object& o = sim.world().createObject("ShotAudio");
  auto& fast = o.add<AudioSource>();
  fast.clip = clip;
  fast.setPitch(2);
  auto& slow = o.add<AudioSource>();
  slow.clip = clip;
  slow.setPitch(0.5f);
  sim.world().setTimeScale(0.2f);  // slow motion does not stretch sounds
  fast.play();
  slow.play();
  // After 0.6 s of real time the fast one is done; in game time only 0.12 s would have passed and
  // it would still play. The next 15 frames bring the total to 2.1 s, past the end of the slow
  // one.
  sim.frames(6);
  EXPECT_FALSE(fast.isPlaying());
  EXPECT_TRUE(slow.isPlaying());
  sim.frames(15);
  EXPECT_FALSE(slow.isPlaying());
  EXPECT_EQ(sim.soundsPlayed("ShotAudio"), 2);
}

}  // namespace
}  // namespace gunsim
