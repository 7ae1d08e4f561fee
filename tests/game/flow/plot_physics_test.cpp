// The physics of the authored plots, spawned on their own and stepped headless: the sponge's
// downward cast finds each pool's water with a texture coordinate, the parked car rests on the
// ground as a body of its own, and casts pass through the safe zones of the hot items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/layers.h"
#include "engine/content/spawn.h"
#include "engine/geometry/shape_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"
#include "game/minigames/cleaning/garbage_removal_subtask.h"
#include "game/register_game.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/physics_scene.h"
#include "support/temp_folder.h"

namespace {

// Every test here goes through this list, spawns each plot in a fresh world, looks up the objects
// it cares about by name and probes them with ray casts or by stepping frames. Because the checks
// sit inside loops over whatever was found, a renamed or missing object would let them pass
// unnoticed. Each test therefore counts what it examined and ends with a minimum for that count.
// The trace added inside the loops names the plot in a failure.
const std::vector<std::string> kPlots = {"plots/small_cottage.json", "plots/small_cottage_party.json",
                                         "plots/medium_bungalow.json", "plots/medium_bungalow_driveway.json",
                                         "plots/big_villa.json"};

class PlotPhysicsTest : public ::testing::Test {
protected:
    // Plots name their components by type, so the types must be registered before a test spawns
    // one.
    PlotPhysicsTest() { RegisterGameTypes(); }

    // Every object of the plot named `name`, inactive ones too.
    std::vector<eng::SceneObject*> Named(eng::SceneObject& plot, const std::string& name) {
        std::vector<eng::SceneObject*> found;
        // Returning true keeps the walk going after a match, so all objects of that name are
        // collected.
        plot.VisitDepthFirst(false, [&](eng::SceneObject& o) {
            if (o.name() == name) found.push_back(&o);
            return true;
        });
        return found;
    }

    testing_support::LogCapture log;
    testing_support::RepositoryContent content;
    eng::World world;
};

TEST_F(PlotPhysicsTest, TheSpongesCastFindsEachPoolsWaterWithItsTextureCoordinate) {
    int pools = 0;
    for (const std::string& file : kPlots) {
        eng::World plotWorld;
        eng::SceneObject& plot = eng::SpawnTemplate(plotWorld, file);
        testing_support::RunFrames(plotWorld, 1);
        for (eng::SceneObject* water : Named(plot, "Water")) {
            SCOPED_TRACE(file);
            ++pools;
            const eng::Transform& t = water->transform();
            const glm::vec3 half = t.worldScale() * 0.5f;
            // The centre and a point near a corner: both on the water, at different coordinates.
            const glm::vec3 points[] = {t.position(),
                                        t.position() + glm::vec3(-0.8f * half.x, 0, 0.8f * half.z)};
            glm::vec2 previous(-1.0f);
            for (const glm::vec3& p : points) {
                eng::RayHit hit;
                ASSERT_TRUE(eng::Physics::CastRay(p + glm::vec3(0, 5, 0), {0, -1, 0}, hit, 1000.0f,
                                                  eng::LayerSet::Named("Paint")));
                EXPECT_EQ(&hit.collider->object(), water);
                EXPECT_NEAR(hit.point.y, t.position().y + half.y, 1e-3f) << "on the water's surface";
                for (int axis : {0, 1}) {
                    EXPECT_GE(hit.textureCoord[axis], 0.0f);
                    EXPECT_LE(hit.textureCoord[axis], 1.0f);
                }
                EXPECT_NE(hit.textureCoord, previous) << "the coordinate follows the point";
                previous = hit.textureCoord;
            }
        }
    }
    EXPECT_GE(pools, 3);
}

TEST_F(PlotPhysicsTest, TheParkedCarIsABodyThatSettlesOnTheGroundAndSleeps) {
    int cars = 0;
    for (const std::string& file : kPlots) {
        eng::World plotWorld;
        eng::SceneObject& plot = eng::SpawnTemplate(plotWorld, file);
        for (eng::SceneObject* car : Named(plot, "ParkedCar")) {
            SCOPED_TRACE(file);
            ++cars;
            auto* body = car->Find<eng::RigidBody>();
            ASSERT_NE(body, nullptr);
            EXPECT_FALSE(body->kinematic) << "the crane lifts a dynamic body";
            const glm::vec3 start = car->transform().position();
            float lowest = start.y;
            float highest = start.y;
            for (int frame = 0; frame < 300; ++frame) {
                testing_support::RunFrames(plotWorld, 1);
                lowest = std::min(lowest, car->transform().position().y);
                highest = std::max(highest, car->transform().position().y);
            }
            EXPECT_GT(lowest, start.y - 0.03f) << "it neither falls through nor drops onto the ground";
            EXPECT_LT(highest, start.y + 0.03f) << "nor hops";
            EXPECT_NEAR(glm::length(car->transform().position() - start), 0.0f, 0.03f);
            EXPECT_TRUE(body->IsSleeping()) << "at rest it sleeps";
        }
    }
    EXPECT_GE(cars, 3);
}

TEST_F(PlotPhysicsTest, CastsPassThroughTheSafeZones) {
    int zones = 0;
    for (const std::string& file : kPlots) {
        eng::World plotWorld;
        eng::SceneObject& plot = eng::SpawnTemplate(plotWorld, file);
        for (const char* prefix : {"SafeZone"}) {
            for (eng::SceneObject* zone : Named(plot, prefix)) {
                SCOPED_TRACE(file + " " + prefix);
                ++zones;
                // Shown, as while its subtask runs, and cast at from above its box.
                for (eng::Transform* t = &zone->transform(); t != nullptr; t = t->parent())
                    t->object().Switch(true);
                testing_support::RunFrames(plotWorld, 1);
                const glm::vec3 above = zone->transform().position() + glm::vec3(0, 2.5f, 0);
                for (int mask : {eng::Physics::kDefaultCastLayers, eng::LayerSet::Named("Default")}) {
                    eng::RayHit hit;
                    if (!eng::Physics::CastRay(above, {0, -1, 0}, hit, 1000.0f, mask)) continue;
                    EXPECT_FALSE(hit.collider->trigger) << "hit " << hit.collider->object().name();
                }
            }
        }
    }
    EXPECT_GE(zones, 4);
}

TEST_F(PlotPhysicsTest, GarbageThatNobodyTouchesStaysWhereItCameToRest) {
    // Round pieces (bottles, the can) once rolled on by themselves and crept off the lawn within
    // a minute. Each piece is watched from where it settled after its authored drop.
    int pieces = 0;
    for (const char* file :
         {"plots/small_cottage.json", "plots/medium_bungalow.json", "plots/big_villa.json"}) {
        SCOPED_TRACE(file);
        eng::World plotWorld;
        eng::SceneObject& plot = eng::SpawnTemplate(plotWorld, file);
        std::vector<eng::Transform*> trash;
        for (GarbageRemovalSubtask* subtask : plot.FindAllInTree<GarbageRemovalSubtask>())
            for (const auto& piece : subtask->trashItems) trash.push_back(piece.get());
        testing_support::RunSeconds(plotWorld, 3.0f);
        std::vector<glm::vec3> settled;
        for (eng::Transform* piece : trash) settled.push_back(piece->position());
        testing_support::RunSeconds(plotWorld, 60.0f);
        for (std::size_t i = 0; i < trash.size(); ++i) {
            ++pieces;
            EXPECT_LT(glm::distance(trash[i]->position(), settled[i]), 0.02f) << trash[i]->object().name();
            EXPECT_TRUE(trash[i]->object().Find<eng::RigidBody>()->IsSleeping()) << trash[i]->object().name();
        }
    }
    EXPECT_GE(pieces, 30);
}

TEST_F(PlotPhysicsTest, AFenceBoardKnockedLooseStaysOnTheGroundWhenSomethingPressesOnIt) {
    // A loose board lying flat, pressed into the ground by something that does not give way (a
    // kinematic body moving down to 0.1 or 0.3 m below the top): out of a ground 0.1 m thick the board
    // was pushed through its underside and fell for ever.
    for (const float depth : {0.1f, 0.3f}) {
        SCOPED_TRACE(depth);
        eng::World plotWorld;
        eng::SceneObject& plot = eng::SpawnTemplate(plotWorld, "plots/big_villa.json");
        eng::SceneObject* board = Named(plot, "Board_0").at(0);
        testing_support::RunFrames(plotWorld, 1);
        board->Find<eng::RigidBody>()->kinematic = false;
        const glm::vec3 at = board->transform().position() + glm::vec3(0.0f, 0.0f, -1.5f);
        board->transform().SetPosition({at.x, 0.05f, at.z});
        board->transform().SetEulerDegrees({90, 0, 0});
        testing_support::RunSeconds(plotWorld, 1.0f);
        auto& press =
            testing_support::MakeBox(plotWorld, "Press", {at.x, 0.6f, at.z}, {0.3f, 0.2f, 0.3f}, 1.0f);
        auto* pressBody = press.Find<eng::RigidBody>();
        pressBody->kinematic = true;
        float lowest = board->transform().position().y;
        for (int frame = 0; frame < 90; ++frame) {
            const float y = std::max(-depth, 0.6f - frame * 0.02f);
            pressBody->MoveTo({at.x, y + 0.1f, at.z});
            testing_support::RunFrames(plotWorld, 1);
            lowest = std::min(lowest, board->transform().position().y);
        }
        EXPECT_GT(lowest, -0.5f) << "the board stays in the ground";
    }
}

}  // namespace

namespace {

TEST_F(PlotPhysicsTest, EveryPlotBuildsItsShapesAndItsGardenBlocksNothing) {
    // Every shape fits the object it is on (the check of a file alone cannot see the scales
    // above it), and the trees and bushes have no colliders: garbage, drunks, hot items and the
    // car pass where they stand.
    const std::vector<std::string> plots = {"plots/small_cottage.json",
                                            "plots/medium_bungalow.json",
                                            "plots/big_villa.json",
                                            "plots/small_cottage_party.json",
                                            "plots/medium_bungalow_driveway.json",
                                            "plots/small_cottage_nap.json",
                                            "plots/medium_bungalow_move.json",
                                            "plots/medium_bungalow_wash.json",
                                            "plots/big_villa_upstairs.json",
                                            "plots/big_villa_pool_party.json"};
    for (const std::string& file : plots) {
        SCOPED_TRACE(file);
        eng::World plotWorld;
        eng::SceneObject& plot = eng::SpawnTemplate(plotWorld, file);
        int shapes = 0;
        plot.VisitDepthFirst(false, [&](eng::SceneObject& o) {
            if (const auto* shape = o.Find<eng::ShapeMesh>()) {
                ++shapes;
                EXPECT_NE(shape->sharedMesh(), nullptr) << o.name();
            }
            return true;
        });
        EXPECT_GT(shapes, 50);
        const std::vector<eng::SceneObject*> gardens = Named(plot, "Garden");
        ASSERT_EQ(gardens.size(), 1u);
        gardens[0]->VisitDepthFirst(false, [&](eng::SceneObject& o) {
            EXPECT_EQ(o.Find<eng::Collider>(), nullptr) << o.name();
            return true;
        });
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

}  // namespace
