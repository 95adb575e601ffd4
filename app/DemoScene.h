// A small scene made in code, shown when the content has no scene of build index 0 (an empty
// content folder, as the program's tests use).
#pragma once

namespace gunsim {

class World;

void buildDemoScene(World& world);

}  // namespace gunsim
