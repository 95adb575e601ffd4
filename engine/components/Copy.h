// Copying a scene object at run time (a bullet hole made from the one that marks the aim point).
#pragma once

namespace gunsim {

class Object;
class World;

// A copy of original and its subtree, made a root standing where original stands in the world
// (position, rotation and scale), called original's name + "(Clone)", active as original is, and
// traced as spawned. Sprites and texts are copied with their look; any other component cannot be,
// and copying an object that carries one is a GameError naming both.
Object& copyObject(World& world, const Object& original);

}  // namespace gunsim
