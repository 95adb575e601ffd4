// Reading a "file:" address the way every downloads backend does.
#pragma once

#include <string>
#include <vector>

namespace gunsim {

// Reads a "file:" address into body when it names a regular file inside one of the folders,
// reached a component at a time so that neither ".." nor a link leads out, and holds no more
// than maxBytes. Returns the error, empty on success.
std::string readFileInside(const std::string& url, const std::vector<std::string>& folders,
                           size_t maxBytes, std::string& body);

}  // namespace gunsim
