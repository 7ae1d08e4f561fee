#pragma once
// What the game tells its page (web/shell.html, web/web_page.js), and what the page asks of it.
//
// The page states where the game stands on its <body>, for tests and for people debugging it:
//   data-start-level   the save's Level when play began, set as soon as the game runs;
//   data-result        once an autoplay run ends: "won N" (N levels won) or "failed: reason";
//   data-first-frame   milliseconds from navigation to the first frame drawn.
// A run that cannot start (a bad URL parameter, content that does not load, no WebGL2) shows
// its one line on the page in place of the game.
#include <string>

namespace web {

void SetBodyData(const std::string& name, const std::string& value);
// The page's message in place of the game.
void ShowFailure(const std::string& line);
// The first frame is on the screen: the progress bar goes, the time is noted.
void FirstFrameShown();
// The data folder changed: the page copies it to the browser's storage (soon, in order, one
// copy at a time; a copy that fails is reported as an error on the console and the page).
void PersistDataFolder();

// The run ends now, as a player's quit would (the page is closing). Set by web_main.cpp.
void EndRunNow();

}  // namespace web
