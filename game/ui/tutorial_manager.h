#pragma once
// The hint of the first levels: at every subtask start while the player's Level is below
// GameplayConfiguration::tutorialShowLevels, the tutorial canvas shows the task's hint text,
// popping in with a bouncing scale, and the hint animator plays the animation chosen by its
// integer parameter "TutorialId". Picking any tool hides it, and so do the end of the subtask and
// the level's end (the win screen); content may call HideTutorial too (TutorialHelper
// offers it to other objects). No timer hides a hint.
//
// On the first level (Level 0), with GUIConfiguration::toolTutorialText set, a subtask start
// first shows that text ("tap the tool", hint 4); picking the tool then shows the task's gesture
// hint, which goes when the finger next comes down to play.
//
// The manager sits on the tutorial canvas's object, which stays active so that the manager
// keeps hearing the bus; the animator's object is active only while a hint shows.
#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/core/game_state.h"
#include "game/core/singleton_behaviour.h"
#include "game/core/subscription.h"
#include "game/core/tool_type.h"
#include "game/flow/subtask_identifier.h"

class TutorialManager : public SingletonBehaviour<TutorialManager> {
public:
    eng::Ref<eng::Animator> tutorialAnimator;
    eng::Ref<eng::Text> tutorialText;

    void OnCreate() override;
    void OnEnabled() override;

    void OnFrame() override;

    void OnMinigameTaskStart(SubtaskIdentifierPtr subtaskId);
    void OnToolChanged(ToolType obj);
    void OnMinigameTaskDone(SubtaskIdentifierPtr subtaskId);
    void OnGameStateChange(GameState state, GameState previous);
    void ShowTutorial();
    void HideTutorial();
    // Notes that a hint started (the pool, car and garbage hints do it themselves); nothing
    // reads the note yet.
    void StartTutorialTimer();

    float tutorialTimer() const { return tutorialTimer_; }
    bool tutorialTimerRunning() const { return tutorialTimerRunning_; }

private:
    void ShowGestureHint(MinigameTaskType type);

    eng::Ref<eng::Canvas> tutorialCanvas;    // the canvas on this object, taken when created
    SubtaskIdentifierPtr gestureAfterTool_;  // the first level's subtask whose tool is to be tapped
    bool gestureShowing_ = false;            // its gesture hint shows, until the gesture begins
    eng::TweenHandle textScaleTween_;
    float tutorialTimer_ = 0.0f;
    bool tutorialTimerRunning_ = false;
    Subscription subscription_{*this};  // its bus listeners, while enabled
};
