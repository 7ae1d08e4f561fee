#pragma once
// The progress bar of the running subtask: its fill follows "OnGUIProgressChanged", clamped to
// 0..1.
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "game/core/subscription.h"

class GUIProgressBar : public eng::Component {
public:
    eng::Ref<eng::Image> fillImage;

    void OnEnabled() override;
    void OnGUIProgressChanged(float progress);

private:
    Subscription subscription_{*this};  // its bus listeners, while enabled
};
