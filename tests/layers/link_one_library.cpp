// One behaviour library, linked whole with only what its target declares. Run, it lists the
// classes the library registered, and fails when there are none.
#include <iostream>

#include "engine/core/Registry.h"

int main() {
  auto classes = gunsim::Registry::classes();
  for (const gunsim::ClassInfo* c : classes) std::cout << c->name << "\n";
  return classes.empty() ? 1 : 0;
}
