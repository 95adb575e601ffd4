// Asset templates and scenes as the engine keeps them: trees of object descriptions whose
// components are named by class and set field by field. The content loader fills this from
// content/; tests build specs in code.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Texture.h"
#include "engine/base/Value.h"
#include "engine/core/Templates.h"

namespace gunsim {

struct ComponentSpec {
  std::string className;
  std::vector<std::pair<std::string, Value>> fields;
  int line = 0;
};

struct ObjectSpec {
  std::string name;
  std::string tag = "Untagged";
  std::string layer;  // empty: the parent's
  bool active = true;
  Vec3 position{};
  Vec3 rotation{};  // Euler degrees
  Vec3 scale{1, 1, 1};
  std::vector<ComponentSpec> components;
  std::vector<ObjectSpec> children;
  int line = 0;

  // Builders for code-made specs.
  static ObjectSpec named(std::string name) {
    ObjectSpec s;
    s.name = std::move(name);
    return s;
  }
  ObjectSpec& with(ComponentSpec c) {
    components.push_back(std::move(c));
    return *this;
  }
  ObjectSpec& child(ObjectSpec c) {
    children.push_back(std::move(c));
    return *this;
  }
};

struct SceneSpec {
  std::string name;
  int buildIndex = -1;
  std::vector<ObjectSpec> roots;
  std::string file;
  std::vector<std::string> folders;  // template folders it draws from, searched in this order
};

// Where sprites and sounds named by content come from.
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  // Both throw ContentError when the asset cannot be had.
  virtual std::shared_ptr<Sprite> sprite(const Value& v) = 0;
  virtual std::shared_ptr<AudioClip> audioClip(const Value& v) = 0;
  // Screen pixels per art pixel from now on: the sprites handed out are made again at it (their
  // size in the world stays). Ignored by sources whose pictures have one size. Throws
  // ContentError when a picture cannot be made.
  virtual void setPixelDensity(float) {}
};

// Art is made at this many pixels per world unit at density 1 (a sprite's default).
constexpr float kArtPixelsPerUnit = 100;
// The density at which such art shows pixel for pixel on a screen of screenHeight pixels showing
// viewHeight world units of height.
inline float pixelDensityFor(float screenHeight, float viewHeight) {
  return viewHeight > 0 ? screenHeight / viewHeight / kArtPixelsPerUnit : 1;
}

// The templates and scenes of the loaded content; the world builds from them by name.
class Assets final : public Templates {
 public:
  // A template in a folder is found first while a scene drawing from that folder is current,
  // else when no other folder has one of that name; one without a folder is found always.
  void addTemplate(std::string name, ObjectSpec root, std::string file = {},
                   std::string folder = {});
  void addScene(SceneSpec scene);
  // Makes that scene's folders the ones searched first (done when the scene is built).
  void useScene(const std::string& sceneName);
  const ObjectSpec* findTemplate(const std::string& name) const;
  // The file a template came from, for messages.
  std::string templateFile(const std::string& name) const;
  const SceneSpec* findScene(const std::string& name) const;
  const SceneSpec* findScene(int buildIndex) const;
  std::vector<std::string> templateNames() const;
  std::vector<const SceneSpec*> scenes() const;

  void setSource(std::shared_ptr<AssetSource> source) { source_ = std::move(source); }
  AssetSource* source() const { return source_.get(); }

  // ---- Templates ----
  std::unique_ptr<Object> buildTemplate(World& world, const std::string& name) override;
  bool hasScene(const std::string& name) const override { return findScene(name) != nullptr; }
  std::string sceneAt(int buildIndex) const override;
  int buildIndexOf(const std::string& scene) const override;
  std::vector<std::unique_ptr<Object>> buildScene(World& world, const std::string& name) override;

 private:
  struct Entry {
    ObjectSpec root;
    std::string file;
  };
  const Entry* findEntry(const std::string& name) const;

  std::map<std::string, Entry> templates_;
  std::map<std::string, Entry> folderTemplates_;  // by "folder/name"
  std::vector<std::string> currentFolders_;
  std::vector<SceneSpec> scenes_;
  std::shared_ptr<AssetSource> source_;
};

// An object tree from its description, named as the description says, attached under parent
// (or as a root). Throws GameError, naming the description and the line, when it cannot be built.
Object& instantiate(World& world, const ObjectSpec& spec, Object* parent = nullptr,
                    bool keepWorld = false);

}  // namespace gunsim
