// The SDL renderer. Every drawable is a textured quad taken through its full world transform and
// the camera's view and projection, so tilted quads foreshorten and a mirrored projection mirrors.
// It draws into a window or, headless, into an offscreen surface on SDL's software renderer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Overlay.h"
#include "engine/render/Renderer.h"

struct SDL_Window;

namespace gunsim {

class SdlRenderer final : public Renderer {
 public:
  struct Options {
    std::string fontPath;  // empty: DejaVu Sans found through fontconfig
    bool vsync = true;     // window only
    // Headless only: draw into XRGB8888, the format of a desktop window's surface, instead of
    // RGBA (benchmarks measure both).
    bool windowFormat = false;
  };

  // Draws into the window every frame. Null (with a message in error) when SDL refuses.
  static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window, const Options& options,
                                                std::string* error = nullptr);
  // Draws into a width × height offscreen picture, only on frames that are asked for.
  static std::unique_ptr<SdlRenderer> headless(int width, int height, const Options& options,
                                               std::string* error = nullptr);
  ~SdlRenderer() override;

  // ---- Renderer ----
  bool wantsFrame() const override;
  void drawScene(World& world) override;
  void drawOverlay(World& world, const Overlay& overlay) override;
  void present() override;
  int maxTextureSide() const override;

  // ---- Control ----
  // Output size in pixels (the window's drawable size, or the offscreen size).
  Vec2 outputSize() const;
  // Headless: draw every frame anyway (benchmarks).
  void setDrawEveryFrame(bool on);
  // The next drawn frame is saved to path as a PNG when it is presented.
  void requestScreenshot(const std::string& path);
  // Draws the scene and the world's last overlay now and saves it; false (and a log error) on
  // failure.
  bool capture(World& world, const std::string& path);
  // Screen-space commands drawn over the world's overlay each frame (desktop effects, the
  // developer overlay); replaced by each call.
  void setExtraOverlay(std::vector<OverlayCommand> commands);
  // Pixels that the whole scene is moved by (a shake).
  void setSceneOffset(Vec2 pixels);
  // Reads back what is drawn: RGBA rows top to bottom.
  std::vector<uint8_t> readPixels(int* width, int* height) const;

  struct Impl;

 private:
  explicit SdlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gunsim
