#pragma once
// Loads every configuration asset and builds (without running) every level's plot template,
// so that a content file that does not load stops the game with one clear line before play
// begins, instead of failing in the middle of a level. Throws eng::ContentError.
void CheckContent();
