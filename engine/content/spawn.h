#pragma once
// Content into a running world: a template built under a parent, or a scene file in place of the
// current scene. Both build the whole tree first (TemplateBuilder) and only then hand it to the
// World, so a file that does not load throws ContentError and leaves the world as it was.
#include <string>

namespace eng {

class SceneObject;
class Transform;
class World;

// Builds the template file (path relative to the content folder) under `parent`; OnCreate and
// OnEnabled have run for every active object when it returns.
SceneObject& SpawnTemplate(World& world, const std::string& templatePath, Transform* parent = nullptr);

// Replaces every object not kept with World::KeepAcrossScenes by the scene file's objects.
void LoadScene(World& world, const std::string& scenePath);

}  // namespace eng
