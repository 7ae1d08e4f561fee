#include "game/register_game.h"

#include "engine/register_engine.h"

void RegisterCoreTypes();
void RegisterFlowTypes();
void RegisterMinigameTypes();
void RegisterServicesTypes();
void RegisterUiTypes();

void RegisterGameTypes() {
    eng::RegisterEngineTypes();
    RegisterCoreTypes();
    RegisterFlowTypes();
    RegisterMinigameTypes();
    RegisterServicesTypes();
    RegisterUiTypes();
}
