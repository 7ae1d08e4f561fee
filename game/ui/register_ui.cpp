// Registration of the interface components.
#include "engine/content/registry.h"
#include "game/ui/gui_debugger.h"
#include "game/ui/tutorial_helper.h"
#include "game/ui/tutorial_manager.h"

void RegisterUiTypes() {
    auto& registry = eng::Registry::Instance();
    registry.Component<TutorialManager>("TutorialManager")
        .Field("tutorialAnimator", &TutorialManager::tutorialAnimator)
        .Field("tutorialText", &TutorialManager::tutorialText)
        .Method("ShowTutorial", &TutorialManager::ShowTutorial)
        .Method("HideTutorial", &TutorialManager::HideTutorial)
        .Method("StartTutorialTimer", &TutorialManager::StartTutorialTimer);
    registry.Component<TutorialHelper>("TutorialHelper")
        .Method("HideTutorial", &TutorialHelper::HideTutorial);
    registry.Component<GUIDebugger>("GUIDebugger")
        .Field("druknsInputEnable", &GUIDebugger::druknsInputEnable)
        .Field("CurrentThings", &GUIDebugger::CurrentThings)
        .Field("LogText", &GUIDebugger::LogText)
        .Method("ClearLog", &GUIDebugger::ClearLog);
}
