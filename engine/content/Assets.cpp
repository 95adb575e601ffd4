/*
 * Keeps templates and scenes and finds them by name or build index. Templates with and without a
 * folder live in separate maps, and findEntry alone chooses between them, so findTemplate and
 * templateFile agree. Its answer depends on the folders set by the last useScene call. Returned
 * pointers lead into these containers, and adding a scene may move the scenes.
 */
#include "engine/content/Assets.h"

#include <algorithm>

namespace gunsim {

void Assets::addTemplate(std::string name, ObjectSpec root, std::string file, std::string folder) {
  if (folder.empty())
    templates_[std::move(name)] = Entry{std::move(root), std::move(file)};
  else
    folderTemplates_[folder + "/" + name] = Entry{std::move(root), std::move(file)};
}

void Assets::useScene(const std::string& sceneName) {
  const SceneSpec* s = findScene(sceneName);
  // An unknown scene leaves no current folders.
  currentFolders_ = s ? s->folders : std::vector<std::string>{};
}

const Assets::Entry* Assets::findEntry(const std::string& name) const {
  for (const std::string& folder : currentFolders_) {
    auto it = folderTemplates_.find(folder + "/" + name);
    if (it != folderTemplates_.end()) return &it->second;
  }
  auto it = templates_.find(name);
  if (it != templates_.end()) return &it->second;
  // Reached only when neither a current folder nor the plain map has the name.
  const Entry* only = nullptr;
  // The slash before the name must match too: "ui/Button" fits "Button", "ui/RedButton" does not.
  for (auto& [key, e] : folderTemplates_)
    if (key.size() > name.size() && key.compare(key.size() - name.size(), name.size(), name) == 0 &&
        key[key.size() - name.size() - 1] == '/') {
      if (only) return nullptr;  // in several folders and none current: ambiguous
      only = &e;
    }
  return only;
}

void Assets::addScene(SceneSpec scene) {
  for (auto& s : scenes_)
    if (s.name == scene.name) {
      // Replacing in place keeps the scene's position in the list.
      s = std::move(scene);
      return;
    }
  scenes_.push_back(std::move(scene));
}

const ObjectSpec* Assets::findTemplate(const std::string& name) const {
  const Entry* e = findEntry(name);
  return e ? &e->root : nullptr;
}

std::string Assets::templateFile(const std::string& name) const {
  const Entry* e = findEntry(name);
  return e ? e->file : std::string();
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
  for (auto& [key, e] : folderTemplates_) out.push_back(key.substr(key.rfind('/') + 1));
  std::sort(out.begin(), out.end());
  // unique drops only neighbours, so the sort must come first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::string Assets::sceneAt(int buildIndex) const {
  const SceneSpec* s = findScene(buildIndex);
  return s ? s->name : std::string();
}

int Assets::buildIndexOf(const std::string& scene) const {
  const SceneSpec* s = findScene(scene);
  // -1 is also the index of a scene that was given none.
  return s ? s->buildIndex : -1;
}

std::vector<const SceneSpec*> Assets::scenes() const {
  std::vector<const SceneSpec*> out;
  for (auto& s : scenes_) out.push_back(&s);
  return out;
}

}  // namespace gunsim
