#include <dlfcn.h>

#include <cstdlib>

#include "engine/render/openal/QuietSound.h"

namespace gunsim {

namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// OpenAL Soft and the ALSA library it may load print their failures to standard error (no
// sound card: a dozen lines). OpenAL is told by its environment variable, unless the user set
// it; ALSA by its error hook, set on the library that OpenAL will load in turn, which stays
// loaded for that.
}  // namespace

void quietSoundLibraries() {
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(ignoreAlsaError);
}

}  // namespace gunsim
