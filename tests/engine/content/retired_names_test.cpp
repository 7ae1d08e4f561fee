// Content that still uses an old name is refused like any unknown one, with the name that
// replaced it and the command that converts a folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/content_error.h"
#include "engine/content/registry.h"
#include "engine/content/spawn.h"
#include "engine/register_engine.h"
#include "engine/scene/world.h"
#include "support/temp_folder.h"

namespace {

// Spawns templates that each use one retired name, for a field, a nested field, an enum value or a
// layer, and checks the refusal. Every row gets its own content folder and world, so no row can
// see another's old.json. Loading is itself a failure: SpawnTemplate has to throw a ContentError
// whose text holds the row's hint and the migrate command.
TEST(RetiredNamesTest, AnOldNameIsRefusedWithWhatItBecame) {
    struct Case {
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "RigidBody", "isKinematic": true}]})",
         "/components/0/isKinematic: unknown field 'isKinematic' of RigidBody; it is now 'kinematic'"},
        {R"({"name": "A", "components": [{"type": "RigidBody", "locks": "FreezeAll"}]})",
         "it is now 'LockAll'"},
        {R"({"name": "A", "components": [{"type": "ParticleSystem", "emitter": {"rateOverTime": 3}}]})",
         "it is now 'perSecond'"},
        {R"({"name": "A", "components": [{"type": "SphereCollider", "isTrigger": true}]})",
         "unknown field 'isTrigger' of SphereCollider; it is now 'trigger'"},
        {R"({"name": "A", "layer": "Ignore Raycast"})", "it is now 'NoRays'"},
    };
    // Needed before the first spawn, so that RigidBody, SphereCollider and the others are known
    // types and the refusal is about the old name inside them.
    eng::RegisterEngineTypes();
    for (const Case& c : cases) {
        testing_support::TempContent content;
        content.Write("old.json", c.file);
        eng::World world;
        try {
            eng::SpawnTemplate(world, "old.json");
            ADD_FAILURE() << c.file << " loaded";
        } catch (const eng::ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
            EXPECT_NE(what.find("tidyplot-author migrate DIR"), std::string::npos) << what;
        }
    }
}

}  // namespace
