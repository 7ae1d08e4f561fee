#pragma once
// Registers the UI components (Canvas, UiRect, CanvasGroup, Image, Text, Button,
// UiInput) in the content registry. Called by RegisterEngineTypes.
namespace eng {
void RegisterEngineUiTypes();
}
