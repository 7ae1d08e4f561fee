#include "engine/register_engine.h"

#include "engine/camera/register_camera.h"
#include "engine/graphics/register_graphics.h"
#include "engine/ui/register_ui.h"

namespace eng {

void RegisterEngineTypes() {
    RegisterCameraTypes();
    RegisterGraphicsTypes();
    RegisterUiTypes();
}

}  // namespace eng
