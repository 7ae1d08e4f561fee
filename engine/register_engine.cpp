#include "engine/register_engine.h"

#include "engine/camera/virtual_camera.h"
#include "engine/content/registry.h"
#include "engine/ui/register_engine_ui.h"

namespace eng {

void RegisterEngineTypes() {
    Registry::Instance()
        .Component<VirtualCamera>("VirtualCamera")
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("fieldOfView", &VirtualCamera::fieldOfView);
    RegisterEngineUiTypes();
}

}  // namespace eng
