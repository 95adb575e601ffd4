// Registers the engine's own components (Animator, AudioSource, Camera, ...) with their content
// fields. Called by every world; registering twice is harmless.
#pragma once

namespace gunsim {

void registerEngineComponents();

}  // namespace gunsim
