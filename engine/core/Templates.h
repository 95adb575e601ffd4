// Where the world gets the object trees it builds by name: asset templates and scenes. The
// content layer keeps them (engine/content/Assets.h); a world without any knows no names.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace gunsim {

class Object;
class World;

class Templates {
 public:
  virtual ~Templates() = default;

  // A new detached tree of the template, its fields set; null when there is no template of
  // that name. Throws GameError, naming the template's file and line, when it cannot be built.
  virtual std::unique_ptr<Object> buildTemplate(World& world, const std::string& name) = 0;

  // Whether a scene of that name is in the build.
  virtual bool hasScene(const std::string& name) const = 0;
  // The name of the scene with that build index; empty when there is none.
  virtual std::string sceneAt(int buildIndex) const = 0;
  // The build index of a scene in the build.
  virtual int buildIndexOf(const std::string& scene) const = 0;
  // The scene's root trees, detached, with their fields set; the scene's template folders are
  // searched first from now on. Throws GameError, naming the file and line, when it cannot be
  // built; nothing changes then.
  virtual std::vector<std::unique_ptr<Object>> buildScene(World& world,
                                                          const std::string& name) = 0;
};

}  // namespace gunsim
