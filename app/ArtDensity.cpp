/*
 * Measures the pixels per world unit of the lowest-depth active camera and, once a changed value
 * has outlasted kHold in pending_, passes it to the asset source.
 */
#include "app/ArtDensity.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/content/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace gunsim {

namespace {

bool near(float a, float b) {
  return std::abs(a - b) <= 0.005f * b;
}

}  // namespace

float screenDensity(World& world) {
  const Camera* first = nullptr;
  for (Component* c : world.list<Camera>()) {
    auto* cam = static_cast<Camera*>(c);
    if (!cam->enabled() || !cam->object().activeInHierarchy() || cam->object().destroyed())
      continue;
    if (!first || cam->depth < first->depth) first = cam;
  }
  // A perspective camera shows each depth at its own scale; there is no one density to match.
  if (!first || !first->orthographic) return 0;
  return pixelDensityFor(world.screenSize().y, first->viewHalfSize().y * 2);
}

void ArtDensity::watch(World& world, AssetSource& source) {
  const float wanted = screenDensity(world);
  const double now = world.time().unscaledTime;
  if (!(wanted > 0) || near(wanted, density_)) {
    pending_ = 0;
    return;
  }
  // With pending_ at 0 the tolerance is 0 too, so a first differing value starts the wait here,
  // and so does each later change.
  if (!near(wanted, pending_)) {
    pending_ = wanted;
    since_ = now;
    return;
  }
  if (now - since_ < kHold) return;
  // Stored before the call, so that a failed remake is logged once and not tried again each frame.
  density_ = pending_;
  pending_ = 0;
  try {
    source.setPixelDensity(density_);
  } catch (const ContentError& e) {
    Log::error(std::string("art cannot be made for the new window size: ") + e.what());
  }
}

}  // namespace gunsim
