/*
 * Derives the camera's view height from the current screen height every frame, so a resized screen
 * is picked up at the next update.
 */
#include "range/PixelDensityCamera.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace gunsim {

void PixelDensityCamera::onCreate() {
  camera = &object().require<Camera>("camera");
}

// The orthographic size is half the view's height.
void PixelDensityCamera::update() {
  // With 720 pixels at 100 per unit: 720 / 100 * 0.5 = 3.6, a view 7.2 units high.
  camera->orthographicSize = world().screenSize().y / pixelsToUnits * 0.5f;
}

GUNSIM_REGISTER(PixelDensityCamera) {
  c.custom("pixelsToUnits", "float, above 0",
           [](PixelDensityCamera& p, const Value& v, FieldContext&) {
             const double ratio = v.asNumber();
             // Written as a negated test so that NaN is refused too.
             if (!(ratio > 0) || !std::isfinite(ratio))
               throw ContentError("pixelsToUnits must be above 0", v.line());
             p.pixelsToUnits = static_cast<float>(ratio);
           });
}

}  // namespace gunsim
