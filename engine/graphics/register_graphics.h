#pragma once
// Registers what the scene draws (MeshRenderer, Light, LineRenderer, SpriteRenderer) in the
// content registry. Called by RegisterEngineTypes; it needs no window, so headless runs load the
// same content.
namespace eng {
void RegisterGraphicsTypes();
}
