#include "game/register_game.h"

void RegisterCoreTypes();
void RegisterFlowTypes();

void RegisterGameTypes() {
    RegisterCoreTypes();
    RegisterFlowTypes();
}
