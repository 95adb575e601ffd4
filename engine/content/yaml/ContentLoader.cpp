// Loads content/ into Assets. YAML is turned into Values (with lines) at once; templates are
// merged along their extends chains; then every scene and template is checked against the
// registry before the game sees any of it: classes, fields, value types, references, art and
// sounds. The first problem stops the load with "FILE:LINE: what is wrong".
#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "engine/base/Threads.h"
#include "engine/content/yaml/ArtSource.h"
#include "engine/content/yaml/ContentFiles.h"
#include "engine/content/yaml/ContentLoader.h"
#include "engine/content/yaml/Numbers.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace gunsim {

namespace {

// Callers can end a branch with this where a value is due, as findParent does. The "file:" prefix
// it writes is also what parseObject and loadScenes look for to tell a finished message from a
// bare one.
[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
  throw ContentError(file + ":" + std::to_string(line) + ": " + what, line);
}

// ---- YAML to Value ---------------------------------------------------------------------------

// Aliases let a small file stand for a huge tree (nine levels of nine aliases are 387 million
// nodes) or for an endless one (an alias inside its own anchor): the expansion is counted. The
// repository's largest file has about 2,300 values and the deepest nests 21 levels.
constexpr int kMaxYamlNodes = 100000;
// The root is depth 0, so depth 64 is still read and 65 is refused.
constexpr int kMaxYamlDepth = 64;

// Good for one document: the node count runs on across the whole tree, so readYaml makes a fresh
// reader for each file.
class YamlReader {
 public:
  // Depth first, copying every node into a Value. yaml-cpp counts lines from 0 and messages from
  // 1, hence the + 1.
  Value read(const YAML::Node& n, int depth = 0) {
    int line = n.Mark().line + 1;
    // Counted before the node is expanded, so a tree swollen by aliases stops at value 100001
    // instead of filling memory first. One alias inside its own anchor runs into the depth limit
    // below.
    if (++nodes_ > kMaxYamlNodes)
      throw ContentError("more than " + std::to_string(kMaxYamlNodes) +
                             " values (aliases count each time they are used)",
                         line);
    if (depth > kMaxYamlDepth)
      throw ContentError("nested more than " + std::to_string(kMaxYamlDepth) + " deep", line);
    switch (n.Type()) {
      case YAML::NodeType::Null:
      case YAML::NodeType::Undefined:
        // A null is made without a line. Callers that report one therefore fall back on the line
        // of what encloses it.
        return Value();
      case YAML::NodeType::Scalar:
        return scalar(n, line);
      case YAML::NodeType::Sequence: {
        std::vector<Value> items;
        for (const auto& item : n) items.push_back(read(item, depth + 1));
        return Value::list(std::move(items), line);
      }
      case YAML::NodeType::Map: {
        std::vector<std::pair<std::string, Value>> entries;
        for (const auto& kv : n) {
          if (!kv.first.IsScalar())
            throw ContentError("a key must be a plain name", kv.first.Mark().line + 1);
          // Keys are taken as raw text and never pass through scalar(), so a key written true or
          // 12 stays a name.
          entries.emplace_back(kv.first.Scalar(), read(kv.second, depth + 1));
        }
        return Value::map(std::move(entries), line);
      }
    }
    return Value();
  }

 private:
  static Value scalar(const YAML::Node& n, int line) {
    const std::string& s = n.Scalar();
    // yaml-cpp gives quoted scalars the tag "!". This test has to come first, or "12" and "true"
    // in quotes would turn into a number and a boolean.
    if (n.Tag() == "!") return Value::string(s, line);  // quoted: always text
    if (s == "true") return Value::boolean(true, line);
    if (s == "false") return Value::boolean(false, line);
    if (s == "~" || s == "null") return Value();
    // Only plain decimal numbers: "inf", "nan" and hex stay text.
    double d = 0;
    // 1e3 becomes 1000 and 0x10 stays text, while 1e400 has the form of a number but no usable
    // value, so it stops the load instead of passing as text.
    switch (readNumber(s, d)) {
      case NumberText::Number:
        return Value::number(d, line);
      case NumberText::OutOfRange:
        throw ContentError("number " + s + " is out of range", line);
      case NumberText::NotANumber:
        break;
    }
    return Value::string(s, line);
  }

  int nodes_ = 0;
};

// Turns every way a file can fail to read or parse into one "file:line" message. The size limit
// applies before yaml-cpp sees the text.
Value readYaml(const fs::path& path, const std::string& shown) {
  std::string text;
  try {
    text = readRegularFile(path, kMaxYamlBytes, shown);
  } catch (const ContentError& e) {
    fail(shown, 1, e.what());
  }
  try {
    // DeepRecursion is itself a YAML::Exception, so its handler must stay ahead of the general
    // one. That one uses msg, since what() would repeat the position.
    return YamlReader().read(YAML::Load(text));
  } catch (const YAML::DeepRecursion& e) {
    fail(shown, e.mark.line + 1, "nested more than " + std::to_string(kMaxYamlDepth) + " deep");
  } catch (const YAML::Exception& e) {
    fail(shown, e.mark.line + 1, e.msg);
  } catch (const ContentError& e) {
    fail(shown, e.line() ? e.line() : 1, e.what());
  }
}

// A file parsed, or why it could not be.
struct ParsedFile {
  fs::path path;
  std::string shown;
  Value value;
  // Set by the worker that parsed the file; value is then left as a null.
  std::exception_ptr error;

  // The value, or the file's error thrown.
  Value take() {
    if (error) std::rethrow_exception(error);
    // Moves the value out, so call it once per file.
    return std::move(value);
  }
};

// Files parsed up front by a few threads: yaml-cpp's scanner is most of a start. Each file's
// error waits for its turn, so the first one in file order is reported, as in one pass.
std::vector<ParsedFile> readYamlFiles(const std::vector<fs::path>& paths,
                                      const std::function<std::string(const fs::path&)>& shown) {
  // Sized before any thread starts and never resized, so each worker writes its own elements
  // without a lock.
  std::vector<ParsedFile> files(paths.size());
  for (size_t i = 0; i < paths.size(); ++i)
    files[i].path = paths[i], files[i].shown = shown(paths[i]);
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic increment gives each index to exactly one thread. Each thread stops at its first
    // index past the end.
    for (size_t i; (i = next++) < files.size();) {
      try {
        files[i].value = readYaml(files[i].path, files[i].shown);
      } catch (...) {
        // An exception that left a thread's function would terminate the program, so it is stored
        // for take().
        files[i].error = std::current_exception();
      }
    }
  };
  // The calling thread works too, so at most four parse at once. With no files there are no
  // helpers and work() returns immediately.
  const size_t helpers = std::min<size_t>({3, helperThreads(), files.size()});
  std::vector<std::thread> threads;
  for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  // The workers hold references to files and next, which are locals here, so all must finish
  // before the return.
  for (std::thread& t : threads) t.join();
  return files;
}

// ---- Objects as written, before they become specs ---------------------------------------------

struct FieldSrc {
  std::string name;
  Value value;
  // Kept per field, because after a merge one component can hold fields from several templates and
  // a bad value must be reported where it was written.
  std::string file;
};

// When merge lays fields over an inherited component, line and file stay those of the base.
struct CompSrc {
  std::string cls;
  std::vector<FieldSrc> fields;
  int line = 0;
  std::string file;
};

// An object as one file states it. The optionals keep "not written" apart from any real value:
// merge overrides only what is set, and toSpec leaves the rest at the ObjectSpec defaults. An
// empty name likewise means none was given.
struct ObjSrc {
  std::string name;
  std::optional<std::string> tag;
  std::optional<std::string> layer;
  std::optional<bool> active;
  std::optional<Vec3> position, rotation, scale;
  std::vector<CompSrc> comps;
  std::vector<ObjSrc> children;
  std::vector<std::string> removeComponents;
  bool remove = false;
  int line = 0;
  std::string file;
};

// The error from numbersOf names no file, so it is added here. parseObject then recognises the
// prefix and passes the message on as it is.
Vec3 vec3Of(const Value& v, const std::string& file) {
  try {
    auto n = numbersOf(v, 3, 3, "[x, y, z]");
    return {n[0], n[1], n[2]};
  } catch (const ContentError& e) {
    fail(file, v.line(), e.what());
  }
}

CompSrc parseComponent(const std::string& cls, const Value& body, int line,
                       const std::string& file) {
  CompSrc c{cls, {}, line, file};
  // "Class:" with nothing after it is a component with no fields set, not an error.
  if (body.isNull()) return c;
  if (body.kind() != Value::Kind::Map)
    fail(file, body.line(), "fields of " + cls + " must be a map, not " + body.describe());
  for (const auto& [name, v] : body.entries()) c.fields.push_back({name, v, file});
  return c;
}

// Reads one object and, by recursion, its children. nameOptional is set only for the object of a
// template that extends another, which can take its name from the parent in merge. Children always
// need a name, since merge matches them by it.
ObjSrc parseObject(const Value& v, const std::string& file, bool nameOptional = false) {
  if (v.kind() != Value::Kind::Map) fail(file, v.line(), "an object must be a map");
  ObjSrc o;
  o.line = v.line();
  o.file = file;
  try {
    for (const auto& [key, e] : v.entries()) {
      if (key == "name")
        o.name = e.asString();
      else if (key == "tag")
        o.tag = e.asString();
      else if (key == "layer")
        o.layer = e.asString();
      else if (key == "active")
        o.active = e.asBool();
      else if (key == "position")
        o.position = vec3Of(e, file);
      else if (key == "rotation")
        o.rotation = vec3Of(e, file);
      else if (key == "scale")
        o.scale = vec3Of(e, file);
      else if (key == "remove")
        o.remove = e.asBool();
      else if (key == "removeComponents")
        for (const Value& c : e.items()) o.removeComponents.push_back(c.asString());
      else if (key == "components") {
        // A list of single-entry maps ({Class: fields}) or one map of classes.
        if (e.kind() == Value::Kind::Map) {
          // In the map form a class with an empty body has no line, so the line of the whole
          // components entry stands in.
          for (const auto& [cls, body] : e.entries())
            o.comps.push_back(
                parseComponent(cls, body, body.line() ? body.line() : e.line(), file));
        } else {
          for (const Value& item : e.items()) {
            if (item.kind() != Value::Kind::Map || item.entries().size() != 1)
              fail(file, item.line(), "a component is a map with one entry, {Class: {fields}}");
            // In the list form the one-entry map around the class has a line even when the body is
            // empty.
            const auto& [cls, body] = item.entries().front();
            o.comps.push_back(parseComponent(cls, body, item.line(), file));
          }
        }
      } else if (key == "children") {
        for (const Value& c : e.items()) o.children.push_back(parseObject(c, file));
      } else {
        fail(file, e.line() ? e.line() : v.line(),
             "unknown object entry " + key +
                 " (name, tag, layer, active, position, rotation, scale, components, children, "
                 "remove, "
                 "removeComponents)");
      }
    }
  } catch (const ContentError& e) {
    // A message from a nested parseObject, vec3Of or fail already starts with the file. Without
    // this test each level of children would put another "file:line:" in front.
    if (std::string(e.what()).rfind(file + ":", 0) == 0) throw;
    fail(file, e.line() ? e.line() : v.line(), e.what());
  }
  if (o.name.empty() && !nameOptional) fail(file, v.line(), "an object needs a name");
  return o;
}

// The child template is the parent's tree with its own entries laid over it.
void merge(ObjSrc& base, const ObjSrc& over) {
  // Scalars and vectors are replaced whole: a child's position [0, 1, 0] does not keep the
  // parent's x or z.
  if (!over.name.empty()) base.name = over.name;
  if (over.tag) base.tag = over.tag;
  if (over.layer) base.layer = over.layer;
  if (over.active) base.active = over.active;
  if (over.position) base.position = over.position;
  if (over.rotation) base.rotation = over.rotation;
  if (over.scale) base.scale = over.scale;
  // Removal runs before the child's own components are added, so a child can remove a class and
  // list it again to start without the inherited fields.
  for (const std::string& cls : over.removeComponents) {
    auto n = std::erase_if(base.comps, [&](const CompSrc& c) { return c.cls == cls; });
    if (n == 0) fail(over.file, over.line, "no component " + cls + " to remove");
  }
  for (const CompSrc& c : over.comps) {
    // Components are matched by class name, and the first match takes the fields.
    auto it = std::find_if(base.comps.begin(), base.comps.end(),
                           [&](const CompSrc& b) { return b.cls == c.cls; });
    if (it == base.comps.end()) {
      // The next round searches the list with this one in it, so a second entry of the same class
      // in the child is laid over the first, not added beside it.
      base.comps.push_back(c);
      continue;
    }
    // With a parent of {a: 5, b: 2} and a child of {a: 7} the result is {a: 7, b: 2}. The whole
    // FieldSrc is replaced, so its file is now the child's. A list value is replaced too, not
    // joined.
    for (const FieldSrc& f : c.fields) {
      auto fit = std::find_if(it->fields.begin(), it->fields.end(),
                              [&](const FieldSrc& b) { return b.name == f.name; });
      if (fit == it->fields.end())
        it->fields.push_back(f);
      else
        *fit = f;
    }
  }
  // Children are matched by name among direct children only. Those the child template leaves out
  // stay as inherited.
  for (const ObjSrc& child : over.children) {
    auto it = std::find_if(base.children.begin(), base.children.end(),
                           [&](const ObjSrc& b) { return b.name == child.name; });
    if (child.remove) {
      if (it == base.children.end())
        fail(child.file, child.line, "no child " + child.name + " to remove");
      base.children.erase(it);
    } else if (it == base.children.end()) {
      base.children.push_back(child);
    } else {
      // The same rules apply one level down, removals included.
      merge(*it, child);
    }
  }
}

// Sets only what was written, so unset entries keep the ObjectSpec defaults. File names and
// removal entries are not carried over; lines are.
ObjectSpec toSpec(const ObjSrc& o) {
  ObjectSpec s;
  s.name = o.name;
  if (o.tag) s.tag = *o.tag;
  if (o.layer) s.layer = *o.layer;
  if (o.active) s.active = *o.active;
  if (o.position) s.position = *o.position;
  if (o.rotation) s.rotation = *o.rotation;
  if (o.scale) s.scale = *o.scale;
  s.line = o.line;
  for (const CompSrc& c : o.comps) {
    ComponentSpec cs;
    cs.className = c.cls;
    cs.line = c.line;
    for (const FieldSrc& f : c.fields) cs.fields.emplace_back(f.name, f.value);
    s.components.push_back(std::move(cs));
  }
  for (const ObjSrc& c : o.children) s.children.push_back(toSpec(c));
  return s;
}

// ---- Checking --------------------------------------------------------------------------------

const ObjSrc* findBelow(const ObjSrc& root, const std::string& path) {
  // Walks one path part at a time and takes the first child of that name. "Body/Arm" looks for
  // Body under root, then Arm under Body; a missing part gives null.
  const ObjSrc* o = &root;
  size_t at = 0;
  while (o && at <= path.size()) {
    size_t slash = path.find('/', at);
    std::string part = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    // Empty parts and "." stay on the current object, so "" and "." mean root itself and "Body/"
    // means Body. ".." has no special meaning and is looked up as a name.
    if (!part.empty() && part != ".") {
      const ObjSrc* next = nullptr;
      for (const ObjSrc& c : o->children)
        if (c.name == part) {
          next = &c;
          break;
        }
      o = next;
    }
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return o;
}

// Resolves paths against the described tree the way instantiation will, and hands out placeholder
// objects and components from a scratch world, so that field setters which reach for their
// object or world find one.
class CheckContext final : public FieldContext {
 public:
  // hasTemplate tells whether a template name resolves from where the checked file stands.
  CheckContext(std::vector<const ObjSrc*> roots, bool belowRoot, ContentSource& source,
               World& scratch, std::function<bool(const std::string&)> hasTemplate)
      : roots_(std::move(roots)),
        belowRoot_(belowRoot),
        source_(source),
        scratch_(scratch),
        hasTemplate_(std::move(hasTemplate)) {}

  bool hasTemplate(const std::string& name) const { return hasTemplate_(name); }

  // The result points into the tree given to the constructor. Errors carry a line but no file,
  // which checkObject adds.
  const ObjSrc* resolve(const Value& v) {
    const std::string& path = v.asString();
    const ObjSrc* found = nullptr;
    if (belowRoot_) {
      found = findBelow(*roots_.front(), path);
    } else {
      // In a scene the first part names a root: "Player/Gun/Muzzle" picks Player, then searches it
      // for "Gun/Muzzle". Only the first root of that name is tried.
      size_t slash = path.find('/');
      std::string first = path.substr(0, slash);
      for (const ObjSrc* r : roots_)
        if (r->name == first) {
          found = slash == std::string::npos ? r : findBelow(*r, path.substr(slash + 1));
          break;
        }
    }
    if (!found) throw ContentError("no object at path \"" + path + "\"", v.line());
    return found;
  }

  // Every call makes a new inactive object. The context owns it, and since the vector holds
  // pointers to it, the address stays valid as more are added.
  Object* placeholder(const std::string& name) {
    placeholders_.push_back(std::make_unique<Object>(scratch_, name));
    placeholders_.back()->setActive(false);
    return placeholders_.back().get();
  }

  Object* object(const Value& v) override {
    if (v.isNull()) return nullptr;
    return placeholder(resolve(v)->name);
  }

  Component* component(const Value& v, const std::string& className) override {
    if (v.isNull()) return nullptr;
    const ObjSrc* o = resolve(v);
    // The class must be listed on the target under exactly this name.
    bool has = std::any_of(o->comps.begin(), o->comps.end(),
                           [&](const CompSrc& c) { return c.cls == className; });
    if (!has) throw ContentError("object \"" + v.asString() + "\" has no " + className, v.line());
    const ClassInfo* info = Registry::find(className);
    // Not reported here: the class is listed in the tree being checked, so checkObject names it as
    // unknown when it gets to that component.
    if (!info || !info->create) return nullptr;
    return &placeholder(o->name)->addComponent(info->create(), *info);
  }

  std::shared_ptr<Sprite> sprite(const Value& v) override { return source_.checkSprite(v); }
  std::shared_ptr<AudioClip> audioClip(const Value& v) override {
    return source_.checkAudioClip(v);
  }

  ~CheckContext() override {
    // Placeholders go before the scratch world they belong to.
    while (!placeholders_.empty()) placeholders_.pop_back();
  }

 private:
  // Borrowed: the trees must outlive the context and stay unchanged.
  std::vector<const ObjSrc*> roots_;
  // True for a template, where paths start below its single root; false for a scene, where the
  // first part of a path names one of the roots.
  bool belowRoot_;
  ContentSource& source_;
  World& scratch_;
  std::function<bool(const std::string&)> hasTemplate_;
  std::vector<std::unique_ptr<Object>> placeholders_;
};

// Checks values by running the real field setters on throwaway components, so whatever a setter
// refuses is found here. Children follow by recursion with the same context, because references
// are resolved against the whole tree.
void checkObject(const ObjSrc& o, CheckContext& ctx) {
  for (const CompSrc& c : o.comps) {
    const ClassInfo* info = Registry::find(c.cls);
    if (!info || !info->create) fail(c.file, c.line, "unknown component class " + c.cls);
    // Each component gets a holder of its own, not one shared by the object's components.
    Object* holder = ctx.placeholder(o.name);
    Component& scratch = holder->addComponent(info->create(), *info);
    for (const FieldSrc& f : c.fields) {
      const FieldBinding* b = info->field(f.name);
      // A null value has no line, so the component's is used.
      int line = f.value.line() ? f.value.line() : c.line;
      if (!b) fail(f.file, line, "unknown field " + f.name + " for " + c.cls);
      try {
        b->assign(scratch, f.value, ctx);
      } catch (const ContentError& e) {
        // Setters know neither the file nor the field, so both are added here along with the type
        // the binding expects.
        fail(f.file, e.line() ? e.line() : line,
             std::string(e.what()) + " (field " + f.name + " of " + c.cls + ", " + b->type + ")");
      }
    }
    // Names the class itself declares, not the content, so a missing one is reported at the
    // component that uses the class.
    for (const std::string& name : info->templates)
      if (!ctx.hasTemplate(name))
        fail(c.file, c.line, c.cls + " builds the template \"" + name + "\", which no folder has");
  }
  for (const ObjSrc& child : o.children) checkObject(child, ctx);
}

// ---- Files -----------------------------------------------------------------------------------

struct TemplateSrc {
  // An empty extends means there is no parent.
  std::string name, folder, file, extends;
  int extendsLine = 0;
  ObjSrc object;
  // True once object holds everything inherited, so that a parent shared by several templates is
  // merged only once.
  bool resolved = false;
};

std::string str(const Value& v, const std::string& file, const char* what) {
  if (!v.isScalar()) fail(file, v.line(), std::string(what) + " must be text");
  return v.asString();
}

// A missing folder gives an empty list, which makes sounds, templates and scenes each optional.
std::vector<fs::path> yamlFiles(const fs::path& dir, bool recursive) {
  std::vector<fs::path> out;
  if (!fs::is_directory(dir)) return out;
  auto take = [&](const fs::directory_entry& e) {
    // Anything named .yaml but a folder is read, so that one which is not a file says so.
    if (e.path().extension() == ".yaml" && !e.is_directory()) out.push_back(e.path());
  };
  if (recursive)
    for (auto& e : fs::recursive_directory_iterator(dir)) take(e);
  else
    for (auto& e : fs::directory_iterator(dir)) take(e);
  // Directory order is unspecified. Sorting fixes which problem counts as the first and which of
  // two clashing files gets blamed.
  std::sort(out.begin(), out.end());
  return out;
}

// Runs one load from start to end, collecting templates, scenes and sounds in its members. Results
// are handed over only after check() has passed, and scenes_ is emptied into them, so an instance
// serves a single load.
class Loader {
 public:
  Loader(const std::string& dir, const ContentOptions& options)
      : dir_(dir),
        shownRoot_(fs::path(dir).lexically_normal().filename().string()),
        source_(std::make_shared<ContentSource>(dir, options.pixelDensity, options.cacheDir,
                                                options.rasterizeSeconds)) {
    // A trailing slash leaves an empty file name: for "game/content/" the parent path is
    // "game/content", which gives "content".
    if (shownRoot_.empty()) shownRoot_ = fs::path(dir).parent_path().filename().string();
  }

  // Whatever the standard library throws on the way (a folder that cannot be listed, memory)
  // becomes a message naming the file being read, like every other problem.
  std::shared_ptr<Assets> load() {
    try {
      return loadAll();
    } catch (const ContentError&) {
      // Already worded for the user, so it goes on unchanged instead of being wrapped again by the
      // last handler.
      throw;
    } catch (const std::bad_alloc&) {
      fail(current_.empty() ? shownRoot_ : current_, 1, "out of memory");
    } catch (const std::exception& e) {
      fail(current_.empty() ? shownRoot_ : current_, 1, e.what());
    }
  }

 private:
  std::shared_ptr<Assets> loadAll() {
    if (!fs::is_directory(dir_)) throw ContentError("no content folder " + dir_);
    // Sounds come first because check() asks source_ about audio clips.
    loadSounds();
    loadTemplates();
    // Runs after all templates are read, as a parent may be in any file. Each starts with an empty
    // chain.
    for (auto& [key, t] : templates_) resolve(t, {});
    loadScenes();
    // Needs merged templates and the scenes, and must precede the moves below, since it reads
    // scenes_.
    check();
    auto assets = std::make_shared<Assets>();
    for (auto& [key, t] : templates_)
      assets->addTemplate(t.name, toSpec(t.object), t.file, t.folder);
    for (auto& s : scenes_) assets->addScene(std::move(s));
    assets->setSource(source_);
    return assets;
  }

  std::function<std::string(const fs::path&)> shownOf() const {
    return [this](const fs::path& p) { return shown(p); };
  }
  std::string shown(const fs::path& p) const {
    // For dir "game/content" the file game/content/scenes/a.yaml is shown as
    // "content/scenes/a.yaml", with forward slashes on every platform.
    return shownRoot_ + "/" + fs::relative(p, dir_).generic_string();
  }

  // A file that says only `sound: other` is another file's sound under a second name, so old
  // names keep working when the parameters move.
  void loadSounds() {
    struct Alias {
      std::string name, file, target;
      int line;
    };
    std::vector<Alias> aliases;
    for (ParsedFile& f : readYamlFiles(yamlFiles(fs::path(dir_) / "sounds", false), shownOf())) {
      const fs::path& p = f.path;
      // Set before take(), which may throw, so that load() can name this file for errors that name
      // none.
      std::string file = current_ = f.shown;
      Value v = f.take();
      if (v.kind() != Value::Kind::Map) fail(file, v.line() ? v.line() : 1, "a sound is a map");
      // A sound is named by its file: sounds/shot.yaml is "shot".
      std::string name = p.stem().string();
      if (const Value* other = v.get("sound")) {
        if (v.entries().size() != 1)
          fail(file, other->line(), "a sound that names another has no other entries");
        // Put off until every file is read, because the target may sort after the alias.
        aliases.push_back({name, file, str(*other, file, "sound"), other->line()});
        continue;
      }
      try {
        checkSound(name, v);
        // Parsing kept only Values, so the text is read again to go to the source with them.
        source_->addSound(name, v, readRegularFile(p, kMaxYamlBytes, file));
      } catch (const ContentError& e) {
        fail(file, e.line() ? e.line() : 1, e.what());
      }
    }
    // Checked before any is added, so that a name for a name is refused whatever the order.
    for (const Alias& a : aliases)
      if (!source_->hasSound(a.target))
        fail(a.file, a.line, "no synthesized sound named " + a.target);
    for (const Alias& a : aliases) source_->addAlias(a.name, a.target);
  }

  void loadTemplates() {
    fs::path root = fs::path(dir_) / "templates";
    for (ParsedFile& f : readYamlFiles(yamlFiles(root, true), shownOf())) {
      const fs::path& p = f.path;
      std::string file = current_ = f.shown;
      Value v = f.take();
      if (v.kind() != Value::Kind::Map) fail(file, 1, "a template is a map");
      TemplateSrc t;
      t.file = file;
      // Relative to templates/: templates/pistol/1.yaml is in "pistol", and a file directly in
      // templates/ is in ".".
      t.folder = fs::relative(p.parent_path(), root).generic_string();
      const Value* object = nullptr;
      for (const auto& [key, e] : v.entries()) {
        if (key == "template")
          t.name = str(e, file, "template");
        else if (key == "extends")
          t.extends = str(e, file, "extends"), t.extendsLine = e.line();
        else if (key == "object")
          object = &e;
        else
          fail(file, e.line() ? e.line() : 1,
               "unknown template entry " + key + " (template, extends, object)");
      }
      if (t.name.empty()) fail(file, 1, "a template needs template: Name");
      if (!object) fail(file, 1, "template " + t.name + " has no object");
      t.object = parseObject(*object, file, !t.extends.empty());
      // The folder is part of the key, so "pistol" and "rifle" may each have a Bullet. Only a
      // repeat within one folder is refused.
      std::string key = t.folder + "/" + t.name;
      if (templates_.count(key))
        fail(file, 1, "template " + t.name + " is also defined in " + templates_[key].file);
      templates_.emplace(key, std::move(t));
    }
  }

  // Same folder first, then the one folder that has it.
  TemplateSrc* findParent(const TemplateSrc& t) {
    // A match in the same folder ends the search, even if other folders have the name. A template
    // that extends its own name finds itself here, which resolve() reports as a cycle.
    auto it = templates_.find(t.folder + "/" + t.extends);
    if (it != templates_.end()) return &it->second;
    TemplateSrc* found = nullptr;
    for (auto& [key, other] : templates_)
      if (other.name == t.extends) {
        // A second match elsewhere is an error, not a choice by order.
        if (found)
          fail(t.file, t.extendsLine,
               "extends " + t.extends + " is ambiguous: " + found->file + " and " + other.file);
        found = &other;
      }
    if (!found) fail(t.file, t.extendsLine, "extends " + t.extends + ": no such template");
    return found;
  }

  // Resolves the parent first, then lays this template over a copy of it. chain holds the
  // templates being resolved on the way here and must include t before the test for a cycle.
  void resolve(TemplateSrc& t, std::vector<const TemplateSrc*> chain) {
    if (t.resolved || t.extends.empty()) {
      t.resolved = true;
      return;
    }
    chain.push_back(&t);
    TemplateSrc* parent = findParent(t);
    auto again = std::find(chain.begin(), chain.end(), parent);
    // If X extends A, A extends B and B extends A, the chain is X, A, B and the parent is A. The
    // text starts at A, giving "A -> B -> A" in file names without X.
    if (again != chain.end()) {
      std::string cycle;
      for (auto it = again; it != chain.end(); ++it) cycle += (*it)->file + " -> ";
      fail(parent->file, parent->extendsLine, "extends cycle: " + cycle + parent->file);
    }
    resolve(*parent, chain);
    // A copy, as the parent is also a template of its own and may have other children.
    ObjSrc merged = parent->object;
    merge(merged, t.object);
    t.object = std::move(merged);
    t.resolved = true;
  }

  void loadScenes() {
    std::map<int, std::string> indexes;
    for (ParsedFile& f : readYamlFiles(yamlFiles(fs::path(dir_) / "scenes", false), shownOf())) {
      std::string file = current_ = f.shown;
      Value v = f.take();
      if (v.kind() != Value::Kind::Map) fail(file, 1, "a scene is a map");
      SceneSpec s;
      s.file = file;
      int indexLine = 1;
      std::vector<ObjSrc> roots;
      try {
        for (const auto& [key, e] : v.entries()) {
          if (key == "scene")
            s.name = str(e, file, "scene");
          else if (key == "buildIndex")
            s.buildIndex = e.asInt(), indexLine = e.line();
          else if (key == "folders")
            for (const Value& f : e.items()) {
              std::string folder = f.asString();
              // "templates/pistol" and "pistol" mean the same folder; 10 is the length of
              // "templates/".
              if (folder.rfind("templates/", 0) == 0) folder = folder.substr(10);
              if (!fs::is_directory(fs::path(dir_) / "templates" / folder))
                fail(file, f.line(), "no template folder " + f.asString());
              s.folders.push_back(folder);
            }
          else if (key == "objects")
            for (const Value& o : e.items()) roots.push_back(parseObject(o, file));
          else
            fail(file, e.line() ? e.line() : 1,
                 "unknown scene entry " + key + " (scene, buildIndex, folders, objects)");
        }
      } catch (const ContentError& e) {
        // Errors from parseObject and fail already name the file; bare ones from asInt or items
        // get it below.
        if (std::string(e.what()).rfind(file + ":", 0) == 0) throw;
        fail(file, e.line() ? e.line() : 1, e.what());
      }
      if (s.name.empty()) fail(file, 1, "a scene needs scene: Name");
      // A negative index takes no part in the clash test, so many scenes may have one.
      if (s.buildIndex >= 0) {
        auto [it, fresh] = indexes.emplace(s.buildIndex, file);
        if (!fresh)
          fail(file, indexLine,
               "build index " + std::to_string(s.buildIndex) + " is also " + it->second);
      }
      for (const ObjSrc& r : roots) s.roots.push_back(toSpec(r));
      // Must follow the toSpec loop, since the move empties roots. The sources are kept because
      // specs no longer know which file a field came from.
      sceneSources_.push_back(std::move(roots));
      scenes_.push_back(std::move(s));
    }
  }

  void check() {
    // Declared outside the loops so that it outlives every context whose placeholders live in it.
    World scratch;
    for (auto& entry : templates_) {
      // Not a structured binding: clang 14 cannot capture one in a lambda.
      TemplateSrc& t = entry.second;
      current_ = t.file;
      // A template's references start below its own root, and the template names it uses are
      // sought in its own folder first.
      CheckContext ctx({&t.object}, true, *source_, scratch,
                       [&](const std::string& name) { return resolves(name, {t.folder}); });
      checkObject(t.object, ctx);
    }
    for (size_t i = 0; i < sceneSources_.size(); ++i) {
      current_ = scenes_[i].file;
      std::vector<const ObjSrc*> ptrs;
      // Pointers into sceneSources_, which no longer changes at this point.
      for (const ObjSrc& r : sceneSources_[i]) ptrs.push_back(&r);
      const std::vector<std::string>& folders = scenes_[i].folders;
      CheckContext ctx(ptrs, false, *source_, scratch,
                       [&](const std::string& name) { return resolves(name, folders); });
      for (const ObjSrc& r : sceneSources_[i]) checkObject(r, ctx);
    }
  }

  // As instantiation finds a template: in the given folders first, else in the one folder that
  // has it.
  bool resolves(const std::string& name, const std::vector<std::string>& folders) const {
    for (const std::string& folder : folders)
      if (templates_.count(folder + "/" + name)) return true;
    // Exactly one: a name found in two folders, neither of them listed, does not resolve.
    return std::count_if(templates_.begin(), templates_.end(),
                         [&](const auto& entry) { return entry.second.name == name; }) == 1;
  }

  std::string dir_;
  std::string shownRoot_;
  std::string current_;  // the file being read or checked, for messages
  std::shared_ptr<ContentSource> source_;
  // Keyed by "folder/name". Map nodes do not move, so the pointers findParent returns stay valid.
  std::map<std::string, TemplateSrc> templates_;
  std::vector<SceneSpec> scenes_;
  // Same order and length as scenes_; check() pairs them by index.
  std::vector<std::vector<ObjSrc>> sceneSources_;
};

}  // namespace

// Refuses duplicate class names before touching the disk, then runs a Loader made for this call.
std::shared_ptr<Assets> loadContent(const std::string& dir, const ContentOptions& options) {
  // A name registered twice would make content mean one of two things.
  for (const std::string& d : Registry::duplicates()) throw ContentError(d);
  return Loader(dir, options).load();
}

}  // namespace gunsim
