/*
 * Gives the service tests a world, a temporary data folder and freshly reset clients. A test adds
 * the services, runs frames or calls a manager, then reads back what was written through
 * AnalyticsEvents or AppEvents, which read their file anew on each call. The application's
 * previous data folder is saved before it is replaced and restored at the end.
 */
#pragma once
// The services template (content/scenes/services.json) built into a fresh world, with a data
// folder of its own and the process-wide clients back to a fresh start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/spawn.h"
#include "engine/platform/analytics_client.h"
#include "engine/platform/application.h"
#include "engine/platform/social_client.h"
#include "engine/scene/world.h"
#include "game/register_game.h"
#include "support/frames.h"
#include "support/json_lines.h"
#include "support/temp_folder.h"

namespace testing_support {

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() : previousData_(eng::Application::dataFolderAsSet()) {
        RegisterGameTypes();
        eng::Application::SetDataFolder(data.path());
        eng::AnalyticsClient::Reset();
        eng::SocialClient::Reset();
    }
    ~ServicesTest() override {
        // The destructor body runs before the members are destroyed, so the clients are reset
        // while the world and the temporary folder still exist.
        eng::AnalyticsClient::Reset();
        eng::SocialClient::Reset();
        eng::Application::SetDataFolder(previousData_);
    }

    eng::SceneObject& AddServices() { return eng::SpawnTemplate(world, "scenes/services.json"); }
    void Frames(int n) { testing_support::RunFrames(world, n); }
    std::vector<std::string> AnalyticsEvents() const { return ReadEvents(data / "analytics.jsonl"); }
    std::vector<std::string> AppEvents() const { return ReadEvents(data / "app-events.jsonl"); }

    RepositoryContent content;
    TempFolder data;
    eng::World world;

private:
    std::string previousData_;
};

}  // namespace testing_support
