/*
 * Tells addresses apart by their scheme and turns a downloaded body into a texture, reporting
 * failure as text; no state is kept between calls.
 */
#include "engine/platform/DownloadRules.h"

#include <cctype>

#include "engine/platform/ImageCodec.h"

namespace gunsim {

namespace {

bool hasSchemeNoCase(std::string_view url, std::string_view scheme) {
  if (url.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}

}  // namespace

bool isFileUrl(std::string_view url) {
  return hasSchemeNoCase(url, "file:");
}

bool isWebUrl(std::string_view url) {
  return hasSchemeNoCase(url, "http://") || hasSchemeNoCase(url, "https://");
}

std::vector<std::string> withoutTrailingSlashes(std::vector<std::string> folders) {
  // Stopping at one character keeps the root folder: "/data//" becomes "/data", but "/" stays "/".
  for (std::string& f : folders)
    while (f.size() > 1 && f.back() == '/') f.pop_back();
  return folders;
}

std::string tooLargeText(size_t maxBytes) {
  return "too large (more than " + std::to_string(maxBytes) + " bytes)";
}

std::string decodePicture(ImageCodec& codec, const std::string& url, const std::string& body,
                          std::shared_ptr<Texture>& texture) {
  std::vector<uint8_t> bytes(body.begin(), body.end());
  std::string error;
  texture = codec.decodePng(bytes, error);
  // An empty string means success to the caller, so a null texture always needs some words.
  if (!texture) return error.empty() ? "not a PNG picture" : error;
  texture->source = url;
  return {};
}

}  // namespace gunsim
