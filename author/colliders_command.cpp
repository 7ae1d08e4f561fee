#include "author/colliders_command.h"

// Stands in until the outline colliders land: says so and fails as a command that cannot run.
int RunCollidersCommand(const std::vector<std::string>& /*args*/, std::ostream& /*out*/, std::ostream& err) {
    err << "tidyplot-author: the colliders command is not built yet\n";
    return 2;
}
