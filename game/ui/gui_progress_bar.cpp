#include "game/ui/gui_progress_bar.h"

#include "game/core/messenger.h"

void GUIProgressBar::OnEnabled() {
    Messenger<float>::AddListener("OnGUIProgressChanged", {this, &GUIProgressBar::OnGUIProgressChanged});
}

void GUIProgressBar::OnDisabled() {
    Messenger<float>::RemoveListener("OnGUIProgressChanged", {this, &GUIProgressBar::OnGUIProgressChanged});
}

void GUIProgressBar::OnGUIProgressChanged(float progress) { fillImage->SetFillAmount(progress); }
