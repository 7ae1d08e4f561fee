#pragma once
// Gameplay tuning: thresholds of the task flow, tutorial levels, the tools' and minigames'
// authored values. Times in seconds.
#include "game/core/configuration.h"

class GameplayConfiguration : public ConfigurationAsset<GameplayConfiguration> {
public:
    float minimumProgressToTaskDone = 1.0f;
    float minimumProgressToDoneButton = 0.8f;
    float tutorialShowTime = 2.0f;
    float tutorialTextShowTime = 4.0f;
    int tutorialShowLevels = 3;
    float blowerRange = 0.0f;
    float blowerForce = 0.0f;
    float maxDistanceTillItemDissapear = 0.0f;
    float animationTimer = 0.0f;
    float pullUpDelay = 0.0f;
    float pullUpDuration = 0.0f;
    float pullDownDelay = 0.0f;
    float pullDownDuration = 0.0f;
    float appearTime = 0.0f;
    float magnetPosY = 0.0f;
    float hideCraneTime = 0.0f;
    float wakeupMoveDistance = 10.0f;
    float ToGroundPoseAnimTime = 1.0f;
    float DrunkWalkSpeed = 5.0f;
    float ragdollHitDistanceBonus = 4.0f;
    float ragdollHitTimeOffset = 1.0f;

    // Times and distances are at least 0; the progress thresholds lie in 0..1.

    // Maintenance command: deletes the save file and logs "All data cleared!". The engine
    // keeps no other stored preferences for the game.
    void ClearAllGameFiles();
};
