#include "engine/render/openal/QuietSound.h"

namespace gunsim {

// The browser's OpenAL (over WebAudio) has no library of its own to load.
void quietSoundLibraries() {}

}  // namespace gunsim
