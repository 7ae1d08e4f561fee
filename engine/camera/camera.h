#pragma once
// The rendering camera: a perspective view from its object's transform (position and
// rotation; scale is ignored), looking along its +z.
//
// Screen points are pixels of the world's screen (World::screen()) with the origin at the
// bottom left and y up; their z is the depth, the distance along the camera's forward axis
// (negative behind the camera). The aspect ratio always follows the screen, so a resize needs
// no update here.
//
// The game never moves this camera itself: a CameraBrain on the same object writes the pose
// of the live virtual camera into it each OnAfterFrame.
#include <glm/glm.hpp>

#include "engine/camera/ray.h"
#include "engine/scene/component.h"

namespace eng {

class Camera : public Component {
public:
    float verticalFov = 60.0f;  // vertical, degrees, at the narrowest aspect the view keeps whole
    float near = 0.3f;
    float far = 1000.0f;
    // Screens narrower than this (width / height) see as much across as this aspect does: the
    // vertical field of view widens instead of the sides being cut off, so a plot authored for
    // a 9:16 phone still shows whole on a 19.5:9 one. 0 keeps the vertical field as it is.
    float narrowestAspect = 9.0f / 16.0f;

    // The first camera, in scene order, that is enabled, on an active object and tagged
    // "MainCamera"; nullptr when there is none. The world is World::Current() unless given.
    static Camera* main();
    static Camera* main(const World& world);
    static constexpr const char* kMainCameraTag = "MainCamera";

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height of the screen
    // The vertical field of view this screen is drawn with (see narrowestAspect), degrees.
    float drawnVerticalFov() const;

    glm::vec3 ProjectToScreen(const glm::vec3& worldPoint) const;
    // The point is in front of the camera and inside the screen.
    bool Shows(const glm::vec3& worldPoint) const;
    // The world point at screen pixel (x, y) and depth z; the inverse of ProjectToScreen.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    // The ray from the near plane through screen pixel (x, y); z is ignored.
    Ray RayThroughPixel(const glm::vec3& screenPoint) const;
    Ray RayThroughPixel(const glm::vec2& screenPoint) const {
        return RayThroughPixel(glm::vec3(screenPoint, 0.0f));
    }

    // For the renderer: world to camera space (+z forward), and camera space to clip space
    // (depth -1..1 from near to far).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

private:
    // Camera-space direction (z = 1) through a screen pixel.
    glm::vec3 ViewDirection(float x, float y) const;
    float TanHalfFov() const;
};

}  // namespace eng
