// The content loader under a fuzzer: one input is a whole content folder, packed as a bundle of
// files. Each file starts with a line "@@ PATH" (scenes/S.yaml, templates/main/T.yaml,
// sounds/s.yaml, art/x.svg, art/pistol/x.png); its bytes run up to the next such line.
#pragma once

#include <cstddef>
#include <cstdint>

// Loads the bundle as content and, when it loads, builds every scene and template and runs two
// frames of each. Any failure but a content or game error is a fault and escapes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
