// [panel] Window shapes: at 800×600, 1024×768, 1280×720, 1280×800 and 2560×1080, on every
// screen, every control of the panel and every panel over the screen stays inside the window,
// the controls keep clear of each other, the gun stays inside the window and clear of the
// controls, and every line of the panels over the screen keeps inside its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/components/SpriteRenderer.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/Object.h"
#include "game/_gameControl.h"
#include "tests/support/GameContent.h"

namespace gunsim {
namespace {

// Projects colliders to pixel boxes and checks them against the window and each other. Each
// pairing of the 5 sizes and 12 screens gets its own Sim: the size is set, the scene starts, the
// entry's open function reaches the screen, and the active boxes are sorted into controls, overlay
// and gun. Overlay boxes are checked against the window only, since those panels lie over the
// rest. The text test instead works in world units, from the widest line a label allows, so it
// does not depend on what the font draws.
struct Box {
  float x0, y0, x1, y1;  // screen pixels from the bottom-left
  // The slack takes up rounding: an edge at -0.4 passes, one at -0.6 does not.
  bool inside(Vec2 screen, float slack = 0.5f) const {
    return x0 >= -slack && y0 >= -slack && x1 <= screen.x + slack && y1 <= screen.y + slack;
  }
  // Boxes must share more than a pixel both ways. With one ending at x 100, another starting at
  // 99.5 only touches it, while one starting at 98 overlaps if their heights do too.
  bool overlaps(const Box& o) const {
    return x0 < o.x1 - 1 && o.x0 < x1 - 1 && y0 < o.y1 - 1 && o.y0 < y1 - 1;
  }
};

// Where a collider lies on the screen, through the camera that draws its object.
Box onScreen(World& w, const Object& o, const BoxCollider& c) {
  const Camera& cam = *w.cameraFor(o);
  // Starts inside out, so the first corner sets all four edges.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  // All four corners are projected, since a turned or mirrored object can put any of them at an
  // extreme.
  for (float sx : {-0.5f, 0.5f})
    for (float sy : {-0.5f, 0.5f}) {
      Vec3 local = c.center + Vec3{c.size.x * sx, c.size.y * sy, 0};
      Vec3 s = cam.worldToScreenPoint(o.transform().transformPoint(local));
      b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
    }
  return b;
}

bool under(const Object& o, const char* name) {
  for (const Object* p = &o; p; p = p->parent())
    if (p->name() == name) return true;
  return false;
}

bool inOverlay(const Object& o) {
  return under(o, "SettingsPanel") || under(o, "HelpPanel") || under(o, "MoregamesPanel");
}

struct Screen {
  const char* name;
  std::function<void(Sim&)> open;
};

// Passes through the gun's menu state first, as play does. Both gunNum and state 3 are set before
// the clock moves again, so the run that sees state 3 builds this gun.
void gunScreen(Sim& sim, bool revolver, int gun) {
  _gameControl::revoBool = revolver;
  _gameControl::menuInt = revolver ? 2 : 1;
  sim.advance(0.6f);
  _gameControl::gunNum = gun;
  _gameControl::menuInt = 3;
  sim.advance(0.8f);
}

void send(Sim& sim, const char* object, const char* message) {
  sim.world().findObject(object)->sendMessage(message);
  sim.advance(0.4f);
}

const Screen kScreens[] = {
    {"the main menu", [](Sim&) {}},
    {"more games", [](Sim& s) { send(s, "moreGamesBtn", "toggle"); }},
    {"the handgun menu",
     [](Sim& s) {
       _gameControl::menuInt = 1;
       s.advance(0.8f);
     }},
    {"the revolver menu",
     [](Sim& s) {
       _gameControl::revoBool = true;
       _gameControl::menuInt = 2;
       s.advance(0.8f);
     }},
    {"handgun 1", [](Sim& s) { gunScreen(s, false, 1); }},
    {"handgun 3", [](Sim& s) { gunScreen(s, false, 3); }},
    {"handgun 5", [](Sim& s) { gunScreen(s, false, 5); }},
    {"the simple pistol", [](Sim& s) { gunScreen(s, false, 6); }},
    {"revolver 1", [](Sim& s) { gunScreen(s, true, 1); }},
    {"revolver 5", [](Sim& s) { gunScreen(s, true, 5); }},
    {"a pistol's settings",
     [](Sim& s) {
       gunScreen(s, false, 2);
       _gameControl::rafal = true;  // the burst rates show too
       send(s, "Panel", "settings");
     }},
    {"the keys over a pistol",
     [](Sim& s) {
       gunScreen(s, false, 2);
       send(s, "helpBtn", "toggle");
     }},
};

const Vec2 kSizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1280, 800}, {2560, 1080}};

TEST(Layout, EveryScreenFitsEveryWindowShape) {
  for (Vec2 size : kSizes) {
    for (const Screen& screen : kScreens) {
      SCOPED_TRACE(testing::Message() << screen.name << " at " << size.x << "x" << size.y);
      Sim sim;
      sim.world().setScreenSize(size);
      startScene(sim, "Start");
      sim.advance(0.6f);
      screen.open(sim);
      World& w = sim.world();

      std::vector<std::pair<std::string, Box>> controls, overlay, gun;
      for (Component* c : w.list<BoxCollider>()) {
        Object& o = c->object();
        if (!c->activeAndEnabled() || o.name() == "shade") continue;  // the shades fill the view
        Box b = onScreen(w, o, *static_cast<BoxCollider*>(c));
        // A UI collider belongs to a panel over the screen or to the controls. Any other one
        // counts as a part of the gun in state 3.
        if (o.layer() == "UI")
          (inOverlay(o) ? overlay : controls).push_back({o.path(), b});
        else if (_gameControl::menuInt == 3)
          gun.push_back({o.path(), b});
        else
          controls.push_back({o.path(), b});  // a menu's own arrows and pictures
      }
      ASSERT_FALSE(controls.empty());
      if (_gameControl::menuInt == 3) {
        ASSERT_FALSE(gun.empty()) << "the gun is on screen";
      }
      for (auto* list : {&controls, &overlay, &gun})
        for (auto& [name, b] : *list) EXPECT_TRUE(b.inside(size)) << name << " leaves the window";
      for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
          EXPECT_FALSE(controls[i].second.overlaps(controls[j].second))
              << controls[i].first << " and " << controls[j].first << " overlap";
      // The gun's own parts may cover each other, so they are compared with the controls only.
      for (auto& [part, b] : gun)
        for (auto& [control, c] : controls)
          EXPECT_FALSE(b.overlaps(c)) << "the gun's " << part << " is under " << control;
      // gtest evaluates the message only on failure, so front() is not called on an empty list.
      EXPECT_TRUE(sim.errors().empty()) << sim.errors().front();
    }
  }
}

// Every line of the panels over the screen is bounded to a width that keeps it inside its
// panel's backdrop, however long the font draws it.
TEST(Layout, ThePanelsTextsKeepInsideThem) {
  Sim sim;
  startScene(sim, "Start");
  for (const char* name : {"HelpPanel", "MoregamesPanel", "SettingsPanel"}) {
    SCOPED_TRACE(name);
    // The panels are not opened here. Labels and backdrop are compared in world positions under
    // the same panel, so where it rests does not matter.
    Object* panel = sim.world().findObject("Panel")->findPath(name);
    ASSERT_NE(panel, nullptr);
    const Object& backdrop = *panel->child("backdrop");
    const BoxCollider& frame = *backdrop.get<BoxCollider>();
    const float right = backdrop.transform().transformPoint(frame.center + frame.size * 0.5f).x;
    const float left = backdrop.transform().transformPoint(frame.center - frame.size * 0.5f).x;
    std::function<void(const Object&)> visit = [&](const Object& o) {
      if (auto* label = o.get<TextLabel>(); label && !label->text().empty()) {
        SCOPED_TRACE(o.path() + " \"" + label->text() + "\"");
        // On failure this leaves the current call of visit only: the label's children are skipped,
        // the rest of the panel is still checked.
        ASSERT_GT(label->maxWidth, 0) << "an unbounded line";
        const float scale = o.transform().lossyScale().x, x = o.transform().position().x;
        const float width = label->maxWidth * scale;
        // With x at 3 and a width of 2 the line runs from 3 to 5 aligned left, 1 to 3 aligned
        // right and 2 to 4 centred.
        const float from = label->align == TextAlign::Left    ? x
                           : label->align == TextAlign::Right ? x - width
                                                              : x - width / 2;
        EXPECT_GE(from, left);
        EXPECT_LE(from + width, right);
      }
      for (size_t i = 0; i < o.childCount(); ++i) visit(o.child(i));
    };
    visit(*panel);
  }
}

}  // namespace
}  // namespace gunsim
