#include "engine/content/Assets.h"

namespace gunsim {

void Assets::addTemplate(std::string name, ObjectSpec root, std::string file) {
  templates_[std::move(name)] = Entry{std::move(root), std::move(file)};
}

void Assets::addScene(SceneSpec scene) {
  for (auto& s : scenes_)
    if (s.name == scene.name) {
      s = std::move(scene);
      return;
    }
  scenes_.push_back(std::move(scene));
}

const ObjectSpec* Assets::findTemplate(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second.root;
}

std::string Assets::templateFile(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? std::string() : it->second.file;
}

const SceneSpec* Assets::findScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

const SceneSpec* Assets::findScene(int buildIndex) const {
  for (auto& s : scenes_)
    if (s.buildIndex == buildIndex) return &s;
  return nullptr;
}

std::vector<std::string> Assets::templateNames() const {
  std::vector<std::string> out;
  for (auto& [name, e] : templates_) out.push_back(name);
  return out;
}

std::vector<const SceneSpec*> Assets::scenes() const {
  std::vector<const SceneSpec*> out;
  for (auto& s : scenes_) out.push_back(&s);
  return out;
}

}  // namespace gunsim
