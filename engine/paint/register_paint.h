#pragma once

namespace eng {

// Registers the painting module's components with the content registry.
void RegisterPaintTypes();

}  // namespace eng
