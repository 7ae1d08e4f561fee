#include "engine/register_engine.h"

#include "engine/camera/register_camera.h"

namespace eng {

void RegisterEngineTypes() { RegisterCameraTypes(); }

}  // namespace eng
