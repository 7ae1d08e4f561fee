#pragma once
// Checks, before play, every content file the game can reach (CheckGameContent: the
// configuration, the levels and their plots, every template play spawns mid-level, the game
// scene), each once and without building it, so that a file that does not load stops the game
// with one clear line before play begins instead of failing in the middle of a level. Throws
// the first error as eng::ContentError.
void CheckContent();
