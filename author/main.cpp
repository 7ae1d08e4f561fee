// tidyplot-author: the authoring command line over content files. Each command is a function
// of its own file; this only dispatches, prints the usage and turns a bad argument into one
// line and exit status 2.
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "author/check_command.h"
#include "author/colliders_command.h"
#include "author/copy_components_command.h"

namespace {

constexpr const char* kUsage =
    "usage: tidyplot-author COMMAND ...\n"
    "  check DIR                     check every template, scene and asset of a content folder;\n"
    "                                one line per error (file: /json/pointer: reason), exit 1 if any\n"
    "  copy-components FILE --from PATH --to PATH [--box] [--capsule] [--body] [--hinge] [--source TEMPLATE] "
    "[--content DIR]\n"
    "                                copy physics components between two rigs of a template by name\n"
    "                                and write them into the file\n"
    "  colliders FILE [--check]      rebuild the outline colliders of a template (--check: exit 1\n"
    "                                when the file is not up to date)\n";

using Command = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

}  // namespace

int main(int argc, char** argv) {
    // Drops the program name, so args[0] is the command and the rest are its own arguments: `check
    // content` gives {"check", "content"}.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << "tidyplot-author: a command is needed (check, copy-components, colliders); see "
                     "--help\n";
        return 2;
    }
    // Asking for help is a success: the usage goes to standard output with status 0, while a
    // missing or unknown command writes to standard error and returns 2.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kUsage;
        return 0;
    }
    // Keys must match the typed word exactly. A command added here has to share the Command
    // signature, and its name also has to be added by hand to kUsage and to the message for an
    // empty command line.
    const std::map<std::string, Command> commands = {
        {"check", RunCheckCommand},
        {"copy-components", RunCopyComponentsCommand},
        {"colliders", RunCollidersCommand},
    };
    const auto command = commands.find(args[0]);
    if (command == commands.end()) {
        std::cerr << "tidyplot-author: unknown command '" << args[0] << "'; see --help\n";
        return 2;
    }
    try {
        // The handler sees only what follows its name, and its return value becomes the exit
        // status.
        return command->second(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
    } catch (const std::invalid_argument& e) {
        // A command reports bad arguments by throwing this type; no other exception is handled
        // here.
        std::cerr << "tidyplot-author: " << e.what() << '\n';
        return 2;
    }
}
