#include "classic/thegame.h"

#include "engine/core/Registry.h"

namespace gunsim {

GUNSIM_REGISTER(thegame) {
  c.statik("runonce", &thegame::runonce);
}

}  // namespace gunsim
