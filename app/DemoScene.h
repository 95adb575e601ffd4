// A small scene made in code, shown when the content has no first scene yet.
#pragma once

namespace gunsim {

class World;

void buildDemoScene(World& world);

}  // namespace gunsim
