// Keeps saving a growing total into the settings store at argv[1] until it is killed. After
// each save has reached the disk it writes the total it saved, one line, to its standard output.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/sqlite/SqliteSettingsStore.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // A save that fails is logged, not reported; the parent must never hear of a total that
  // did not reach the disk.
  gunsim::Log::addSink([](const gunsim::LogLine& line) {
    if (line.level == gunsim::LogLevel::Error) std::_Exit(3);
  });
  gunsim::SqliteSettingsStore store(argv[1]);
  if (!store.persistent()) return 4;
  int total = store.getInt("total", 0);
  for (;;) {
    ++total;
    store.setInt("total", total);
    store.setString("total_text", std::to_string(total));
    store.setInt("ukupnometkova", total * 2);
    store.save();
    if (!store.finishSaving(10)) return 6;
    std::string line = std::to_string(total) + "\n";
    if (::write(1, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 5;
  }
}
