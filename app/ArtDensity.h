// Keeps art drawn pixel for pixel: when the pixels per world unit that the first camera shows
// have stayed away from the art's for a quarter of a second (a window being resized settles
// first), the art is made again at the screen's density.
#pragma once

namespace gunsim {

class AssetSource;
class World;

class ArtDensity {
 public:
  // Seconds of unscaled time a new density must hold before the art is made again.
  static constexpr double kHold = 0.25;

  explicit ArtDensity(float density) : density_(density) {}

  // Called before each frame.
  void watch(World& world, AssetSource& source);
  float density() const { return density_; }

 private:
  float density_;
  float pending_ = 0;  // the density the screen has shown since `since_`; 0: none
  double since_ = 0;
};

// The density the world's first camera (by depth) shows its screen at; 0 when no orthographic
// camera draws.
float screenDensity(World& world);

}  // namespace gunsim
