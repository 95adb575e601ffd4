// Reading the files of a content folder: only regular files, only inside the folder, only up to a
// size, so that a stray FIFO, a link out of the folder or a huge file ends the load with a
// message instead of blocking it or filling the machine; and writing them whole. Private to the
// loader.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace gunsim {

// Every YAML file of the content (scenes, templates, sounds) is at most this big.
inline constexpr size_t kMaxYamlBytes = 1u << 20;
// A picture file (SVG text or PNG bytes) is at most this big.
inline constexpr size_t kMaxArtBytes = 16u << 20;

// The bytes of a regular file, at most maxBytes of them. Throws ContentError (without a line)
// naming shown when it is not a regular file, cannot be read or is larger.
std::string readRegularFile(const std::filesystem::path& path, size_t maxBytes,
                            const std::string& shown);

// The file that rel (a path written in content, "art/pistol/slide.svg") names under root, or a
// ContentError when it is absolute, climbs out with "..", or leads out of root through a link.
std::filesystem::path fileInside(const std::filesystem::path& root, const std::string& rel);

// Writes all n bytes to fd, through interruptions; false when it cannot.
bool writeAll(int fd, const void* data, size_t n);

}  // namespace gunsim
