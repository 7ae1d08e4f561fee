/*
 * Gathers content errors in one ContentCheck and throws the first, if any.
 */
#include "app/content_check.h"

#include "engine/content/content_check.h"
#include "game/content_rules.h"

void CheckContent() {
    eng::ContentCheck check;
    CheckGameContent(check);
    if (!check.errors().empty()) throw check.errors().front();
}
