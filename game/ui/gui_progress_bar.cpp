/*
 * Feeds each progress value heard on the bus to the image's fill amount, unaltered.
 */
#include "game/ui/gui_progress_bar.h"

#include "game/core/event_names.h"

void GUIProgressBar::OnEnabled() {
    subscription_.Listen(EventName::OnGUIProgressChanged, this, &GUIProgressBar::OnGUIProgressChanged);
}

void GUIProgressBar::OnGUIProgressChanged(float progress) { fillImage->SetFillAmount(progress); }
