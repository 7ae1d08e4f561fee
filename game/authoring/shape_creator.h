#pragma once
// The outlines a level designer draws on a plot, for MeshColliderCreator to build collision
// volumes from. Points are in this object's space; editing keeps the object at the world origin
// (RefreshGoPosition), so they read as world points too.
//
//   { "type": "ShapeCreator", "shapes": [ { "points": [[0, 0, 0], [4, 0, 0], [4, 0, 3]] } ],
//     "OnShapeModifiedCallbacks": [ { "target": "Colliders", "component": "MeshColliderCreator",
//                                     "method": "UpdateMesh3D" } ] }
//
// Nothing here runs during play: an authoring tool edits the outlines and calls the operations.
#include <glm/glm.hpp>
#include <vector>

#include "engine/content/callback_list.h"
#include "engine/scene/component.h"
#include "game/authoring/shape.h"

// An axis-aligned box on the ground: its centre and its size (y is always 1 high, at 0).
struct ShapeBounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
};

class ShapeCreator : public eng::Component {
public:
    std::vector<Shape> shapes;
    // Editing options: whether more than one outline may be drawn, the size of the point
    // handles, and which lists the editor shows.
    bool allowMultipleShapes = false;
    float handleRadius = 0.5f;
    bool showShapesList = false;
    bool showPointsList = false;
    eng::CallbackList OnShapeModifiedCallbacks;

    // Raises OnShapeModifiedCallbacks.
    void OnShapeModified();
    // Moves the object to the world origin once there is a point to keep in place.
    void RefreshGoPosition();
    // The box around every point's x and z. With no points at all the extremes stay at their
    // start (the largest float either way round), so the box is not finite.
    ShapeBounds GetAllShapeBounds() const;
};
