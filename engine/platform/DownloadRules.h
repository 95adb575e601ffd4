// What every downloads backend does alike: which addresses it takes, how a picture is decoded,
// and the words its errors use. Reading a "file:" address is the files backend's
// (readFileInside).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Texture.h"

namespace gunsim {

class ImageCodec;

bool isFileUrl(std::string_view url);
bool isWebUrl(std::string_view url);
std::string tooLargeText(size_t maxBytes);
// The folders as given, without trailing slashes.
std::vector<std::string> withoutTrailingSlashes(std::vector<std::string> folders);

// Decodes a downloaded PNG into texture (its source the address). Returns the error, empty on
// success.
std::string decodePicture(ImageCodec& codec, const std::string& url, const std::string& body,
                          std::shared_ptr<Texture>& texture);

}  // namespace gunsim
