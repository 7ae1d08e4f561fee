#pragma once
// tidyplot-author colliders FILE [--check]: rebuilds the outline colliders of a template.
#include <ostream>
#include <string>
#include <vector>

int RunCollidersCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
