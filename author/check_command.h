#pragma once
// tidyplot-author check DIR: every template, scene and asset of a content folder checked at once
// (the game's own start-up check, then every other JSON file of the folder), each error on a
// line of its own (file: /json/pointer: reason), then a summary. Exit 0 when clean, 1 when not.
#include <ostream>
#include <string>
#include <vector>

int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
