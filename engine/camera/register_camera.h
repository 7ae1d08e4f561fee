#pragma once
// Registers the camera module's loadable types (Camera, VirtualCamera, CameraBrain,
// ImpulseSource and the CustomBlendList asset). Called by RegisterEngineTypes.
namespace eng {
void RegisterCameraTypes();
}
