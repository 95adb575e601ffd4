// Keeps the sound libraries from printing their failures (no sound card: a dozen lines).
#pragma once

namespace gunsim {

// Called before the first OpenAL call.
void quietSoundLibraries();

}  // namespace gunsim
