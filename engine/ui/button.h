#pragma once
// A button: the UI input dispatcher (ui_input.h) clicks it when the pointer goes down and up
// over it. A click runs onClick: first the calls bound in content, then code listeners
// (onClick.AddListener).
//
//   { "type": "Button", "onClick": [ { "target": "Panels/Menu",
//       "component": "MenuPanel", "method": "OnPlayClick" } ] }
//
// A button takes clicks while it is interactable: its own flag, its component enabled, its
// object active, and every canvas group above it interactable.
#include "engine/content/callback_list.h"
#include "engine/scene/component.h"

namespace eng {

class Button : public Component {
public:
    bool interactable = true;
    CallbackList onClick;

    bool IsInteractable() const;
    // Runs onClick when interactable; returns whether it ran.
    bool Click();
};

}  // namespace eng
