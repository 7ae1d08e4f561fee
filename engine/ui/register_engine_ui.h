#pragma once
// Registers the UI components (Canvas, RectTransform, CanvasGroup, Image, Text, Button,
// UiInput) in the content registry. Called by RegisterEngineTypes.
namespace eng {
void RegisterEngineUiTypes();
}
