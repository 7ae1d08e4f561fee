#include "game/ui/tutorial_manager.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_manager.h"
#include "game/core/event_names.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/gui_configuration.h"
#include "game/flow/game_manager.h"

namespace {

constexpr const char* kTutorialId = "TutorialId";
// The hint animation of the "tap the tool" step: a finger tapping at the tool bar.
constexpr int kTapToolHint = 4;
constexpr float kTextPopTime = 0.5f;

}  // namespace

void TutorialManager::OnCreate() {
    tutorialCanvas = eng::Ref<eng::Canvas>(object().Find<eng::Canvas>());
    tutorialAnimator->object().Switch(false);
    HideTutorial();
}

void TutorialManager::OnEnabled() {
    subscription_.Listen(EventName::OnMinigameTaskStart, this, &TutorialManager::OnMinigameTaskStart);
    subscription_.Listen(EventName::OnToolChanged, this, &TutorialManager::OnToolChanged);
    subscription_.Listen(EventName::OnMinigameTaskDone, this, &TutorialManager::OnMinigameTaskDone);
    subscription_.Listen(EventName::PostGameStateChange, this, &TutorialManager::OnGameStateChange);
}

void TutorialManager::OnMinigameTaskDone(SubtaskIdentifierPtr /*subtaskId*/) {
    // A hint speaks of its own subtask: it never outlives it, pressed or not.
    HideTutorial();
}

void TutorialManager::OnGameStateChange(GameState state, GameState /*previous*/) {
    // The level's end screen shows no hint of the level it closes.
    if (state == GameState::PostGameplay || state == GameState::GameOverWin ||
        state == GameState::GameOverLose)
        HideTutorial();
}

void TutorialManager::OnMinigameTaskStart(SubtaskIdentifierPtr subtaskId) {
    if (GameManager::instance()->Progress.Level >= GameplayConfiguration::instance()->tutorialShowLevels)
        return;
    ShowTutorial();
    gestureAfterTool_.reset();
    gestureShowing_ = false;

    // The pop-in starts again from nothing at every start, also over a hint that still shows.
    eng::Transform& textRect = tutorialText->transform();
    eng::KillTween(textScaleTween_);
    textRect.SetLocalScale(glm::vec3(0.0f));
    textScaleTween_ = eng::Tweens(world()).Scale(textRect, 1.0f, kTextPopTime).WithEase(eng::Ease::OutBounce);

    // On the very first level a person is shown the tool to tap first, and the gesture once
    // the tool is in hand.
    const eng::Ref<GUIConfiguration> texts = GUIConfiguration::instance();
    if (GameManager::instance()->Progress.Level == 0 && !texts->toolTutorialText.empty()) {
        tutorialAnimator->SetInt(kTutorialId, kTapToolHint);
        tutorialText->text = texts->toolTutorialText;
        gestureAfterTool_ = subtaskId;
        return;
    }
    ShowGestureHint(subtaskId->MinigameTaskType);
}

void TutorialManager::ShowGestureHint(MinigameTaskType type) {
    const eng::Ref<GUIConfiguration> texts = GUIConfiguration::instance();
    switch (type) {
        case MinigameTaskType::PoolCleaning:
            tutorialAnimator->SetInt(kTutorialId, 0);
            tutorialText->text = texts->poolTutorialText;
            StartTutorialTimer();
            break;
        case MinigameTaskType::CarRemoval:
            tutorialAnimator->SetInt(kTutorialId, 3);
            tutorialText->text = texts->carRemovalTutorialText;
            StartTutorialTimer();
            break;
        case MinigameTaskType::GarbageRemoval:
            tutorialAnimator->SetInt(kTutorialId, 0);
            tutorialText->text = texts->garbageTutorialText;
            StartTutorialTimer();
            break;
        case MinigameTaskType::Drunks:
            tutorialAnimator->SetInt(kTutorialId, 1);
            tutorialText->text = texts->drunksTutorialText;
            break;
        case MinigameTaskType::HotItem:
            tutorialAnimator->SetInt(kTutorialId, 2);
            tutorialText->text = texts->hotItemTutorialText;
            break;
        default:
            // A kind without a hint keeps the number and text the hint last had.
            break;
    }
}

void TutorialManager::OnFrame() {
    // The gesture hint of the first level goes once the gesture begins.
    if (gestureShowing_ && world().input().ScenePointerPressed()) HideTutorial();
}

void TutorialManager::OnToolChanged(ToolType /*obj*/) {
    if (gestureAfterTool_) {
        const MinigameTaskType type = gestureAfterTool_->MinigameTaskType;
        HideTutorial();
        ShowTutorial();
        ShowGestureHint(type);
        gestureShowing_ = true;
        return;
    }
    HideTutorial();
}

void TutorialManager::ShowTutorial() {
    tutorialCanvas->SetEnabled(true);
    tutorialAnimator->object().Switch(true);
}

void TutorialManager::HideTutorial() {
    tutorialAnimator->SetInt(kTutorialId, -1);
    tutorialAnimator->object().Switch(false);
    tutorialCanvas->SetEnabled(false);
    tutorialText->text = "";
    tutorialTimerRunning_ = false;
    gestureAfterTool_.reset();
    gestureShowing_ = false;
}

void TutorialManager::StartTutorialTimer() {
    tutorialTimer_ = 0.0f;
    tutorialTimerRunning_ = true;
}
