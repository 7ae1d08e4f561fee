/*
 * Forwards to the engine's registration and then to one function per area of the game, declared
 * here by hand, so a new area needs both a declaration and a call below.
 */
#include "game/register_game.h"

#include "engine/register_engine.h"

void RegisterCoreTypes();
void RegisterFlowTypes();
void RegisterMinigameTypes();
void RegisterDestructibleTypes();
void RegisterUiTypes();
void RegisterServicesTypes();
void RegisterCameraTypes();
void RegisterToolsTypes();
void RegisterShapeTypes();
void RegisterEditorUtilityTypes();

void RegisterGameTypes() {
    eng::RegisterEngineTypes();
    RegisterCoreTypes();
    RegisterFlowTypes();
    RegisterMinigameTypes();
    RegisterDestructibleTypes();
    RegisterUiTypes();
    RegisterServicesTypes();
    RegisterCameraTypes();
    RegisterToolsTypes();
    RegisterShapeTypes();
    RegisterEditorUtilityTypes();
}
