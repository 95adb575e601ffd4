// Camera: orthographic or perspective. It looks along its object's +z with +y up; the matrices
// follow the usual view-space convention (looking down −z). The projection and world-to-camera
// matrices can be set for a frame and reset to the computed ones. A camera draws, and picks
// among, the objects of its layers; several cameras stack by depth.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace gunsim {

class Camera final : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 5;  // half the view's height, world units
  // Orthographic: the least width the view shows, world units. A window narrower than that
  // shows more height instead, so what fits across a wide window fits across a narrow one.
  float fitWidth = 0;
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;  // cameras draw in order of depth
  Color background = {0.1f, 0.1f, 0.12f, 1};
  bool clearBackground = true;
  bool invertCulling = false;
  // The object layers it draws and picks (Object::layer); empty: every layer.
  std::vector<std::string> layers;

  bool sees(const Object& object) const;
  float aspect() const;
  // Half the orthographic view's height and width, world units, after fitWidth.
  Vec2 viewHalfSize() const;
  Mat4 projectionMatrix() const;
  void setProjectionMatrix(const Mat4& m) { projection_ = m; }
  void resetProjectionMatrix() { projection_.reset(); }
  Mat4 computedProjection() const;
  Mat4 worldToCameraMatrix() const;
  void setWorldToCameraMatrix(const Mat4& m) { view_ = m; }
  void resetWorldToCameraMatrix() { view_.reset(); }
  Mat4 computedWorldToCamera() const;

  // Screen points are pixels from the bottom-left; z is the distance in front of the camera.
  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Ray screenPointToRay(Vec2 screen) const;

 protected:
  void attached() override;
  void detached() override;

 private:
  std::optional<Mat4> projection_;
  std::optional<Mat4> view_;
};

}  // namespace gunsim
