#pragma once
// tidyplot-author copy-components FILE --from PATH --to PATH [--box] [--capsule] [--body]
// [--hinge] [--source TEMPLATE] [--content DIR]: runs CopyComponentsByGOName::CopyComponents from
// one rig to another (object paths inside the template, "." for its root; the --from rig in the
// template --source when given, else in FILE) and writes the new components into FILE, leaving
// the rest of its text as it was.
#include <ostream>
#include <string>
#include <vector>

int RunCopyComponentsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
