#pragma once
// The developers' on-screen overlay: every frame a status line naming the current building
// plot, its current subtask and the game state ("NULL" while there is no current subtask), an
// append-only log that any code may write to and clear, and an indicator image that the drunks'
// drag control colours through DebugLamps (green while its input is enabled, red while not).
// Whether a build's scene has the overlay is content; whether its canvas is drawn follows
// GUIConfiguration.DebugGuiVisible (off for players), while its texts keep updating for the
// developer menu.
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/singleton_behaviour.h"

class GUIDebugger : public SingletonBehaviour<GUIDebugger> {
public:
    eng::Ref<eng::Image> druknsInputEnable;
    eng::Ref<eng::Text> CurrentThings;
    eng::Ref<eng::Text> LogText;

    // Appends a line break and `log` to the log text.
    void AddLog(const std::string& log);
    void ClearLog();
    // Colours the overlay's drunks indicator, when there is an overlay with one.
    static void ShowDrunksInput(bool enabled);

    void OnCreate() override;
    void OnFrame() override;

private:
    // What the status line was built from: the line is rebuilt only when one of these changes,
    // so a steady frame builds no strings. (Object names are taken as fixed while a subtask runs.)
    struct StatusInputs {
        const void* plot = nullptr;
        const void* subtask = nullptr;
        bool subtaskDone = false;
        bool subtaskHasTarget = false;
        int state = -1;
        bool operator==(const StatusInputs&) const = default;
    };
    StatusInputs shown_;
    bool statusShown_ = false;
};
