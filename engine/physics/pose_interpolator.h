#pragma once
// Smooth drawing of a body: physics moves bodies 50 times a second, frames come 60 times, so a
// drawn body would stand still on one frame in six. Put this on a child object of the body
// that holds its visuals (and no collider: a collider there would be part of the body): after
// each frame's code it places its object between the body's last two step poses, by how far
// the frame is past the last step. The body's own transform stays the exact physics pose, for
// game code to read; the visuals lag one step behind it.
//
//   { "name": "Can", "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}],
//     "children": [{"name": "Look", "components": [{"type": "PoseInterpolator"},
//                                                  {"type": "MeshRenderer", "mesh": "Cube"}]}] }
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"

namespace eng {

class PoseInterpolator : public Component {
public:
    bool MovesItsObject() const override { return true; }
    void OnEnabled() override;
    void OnAfterFrame() override;
    bool ReceivesPhysicsMessages() const override { return false; }

private:
    // The object's pose relative to the body, as it was when enabled.
    glm::vec3 offsetPosition_{0.0f};
    glm::quat offsetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 offsetScale_{1.0f};
    bool placed_ = false;  // the offset is known
};

}  // namespace eng
