#pragma once
// tidyplot-author copy-components FILE --from PATH --to PATH [--box] [--capsule] [--body]
// [--hinge] [--content DIR]: runs CopyComponentsByGOName::CopyComponents from one rig of a
// template to another (object paths inside the template, "." for its root) and writes the new
// components into the file, leaving the rest of its text as it was.
#include <ostream>
#include <string>
#include <vector>

int RunCopyComponentsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
