/*
 * Gives each event kind its fixed lower-case name for use in text.
 */
#include "engine/base/Events.h"

namespace gunsim {

const char* eventKindName(EventKind kind) {
  switch (kind) {
    case EventKind::Anim:
      return "anim";
    case EventKind::Sound:
      return "sound";
    case EventKind::Emit:
      return "emit";
    case EventKind::Spawn:
      return "spawn";
    case EventKind::Destroy:
      return "destroy";
    case EventKind::Scene:
      return "scene";
    case EventKind::Host:
      return "host";
    case EventKind::Url:
      return "url";
    case EventKind::Store:
      return "store";
    case EventKind::Text:
      return "text";
    case EventKind::State:
      return "state";
    case EventKind::Download:
      return "download";
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new kind lacks a name.
  return "";
}

}  // namespace gunsim
