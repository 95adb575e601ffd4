#include "services/mirrorC.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace gunsim {

GUNSIM_REGISTER(mirrorC) {
  c.field("camera", &mirrorC::camera);
  c.statik("Matriks", &mirrorC::Matriks);
}

void mirrorC::start() {
  camera = object().get<Camera>();
}

void mirrorC::beforeCull(Camera&) {
  // Start from the camera's own matrices so the flip never builds up over frames.
  camera->resetWorldToCameraMatrix();
  camera->resetProjectionMatrix();
  camera->setProjectionMatrix(camera->projectionMatrix() *
                              Mat4::scale({static_cast<float>(Matriks), 1, 1}));
}

void mirrorC::beforeRender(Camera&) {
  // On whether mirrored or not: a flipped projection turns faces around, and the normal view
  // keeps the same culling so switching the setting changes nothing else.
  camera->invertCulling = true;
}

}  // namespace gunsim
