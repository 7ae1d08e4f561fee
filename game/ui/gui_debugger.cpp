/*
 * Keeps a status line current without building strings on steady frames. Each frame OnFrame
 * gathers the few values the line depends on, compares them with those behind the last line
 * written, and rewrites the text only on a difference. The log and the indicator colour work apart
 * from this cycle.
 */
#include "game/ui/gui_debugger.h"

#include "engine/core/enum_names.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "game/core/gui_configuration.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"

void GUIDebugger::OnCreate() {
    if (auto* canvas = object().Find<eng::Canvas>()) {
        canvas->SetEnabled(GUIConfiguration::instance()->DebugGuiVisible);
    }
}

void GUIDebugger::AddLog(const std::string& log) { LogText->text = LogText->text + "\n" + log; }

void GUIDebugger::ClearLog() { LogText->text = ""; }

void GUIDebugger::ShowDrunksInput(bool enabled) {
    GUIDebugger* debugger = Existing();
    if (debugger == nullptr || !debugger->druknsInputEnable) return;
    debugger->druknsInputEnable->color =
        enabled ? glm::vec4(0.0f, 1.0f, 0.0f, 1.0f) : glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
}

void GUIDebugger::OnFrame() {
    // With no level manager, plot or subtask, `now` keeps its defaults (null plot, state -1), and
    // that null plot selects the "NULL" text below.
    const LevelManager* levels = LevelManager::Existing();
    StatusInputs now;
    if (levels != nullptr && levels->currentBuildingPlot && levels->currentBuildingPlot->currentSubtask) {
        const BuildingPlot& plot = *levels->currentBuildingPlot;
        now = {&plot, plot.currentSubtask.get(), plot.currentSubtask->isDone,
               static_cast<bool>(plot.currentSubtask->TargetTransform),
               static_cast<int>(GameManager::instance()->GameState())};
    }
    // The first frame's inputs can equal the default shown_, so statusShown_ is needed to get
    // "NULL" written at all.
    if (statusShown_ && now == shown_ && CurrentThings) return;
    if (now.plot != nullptr) {
        const BuildingPlot& plot = *levels->currentBuildingPlot;
        CurrentThings->text = plot.ToString() + "   " + plot.currentSubtask->ToString() + "   " +
                              eng::EnumName(GameManager::instance()->GameState());
    } else {
        CurrentThings->text = "NULL";
    }
    shown_ = now;
    statusShown_ = true;
}
