// Car removal on the repository's crane tool, car and landing pad over a real ground: the
// crane's appearance and its press / lower / catch / lift / hold / release cycle, the presses it
// ignores, the magnet meeting the ground or nothing, the car's way back to where it was parked,
// the landing report, and the controller's identifiers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/virtual_camera.h"
#include "engine/content/spawn.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/desktop_haptics.h"
#include "engine/platform/haptics.h"
#include "engine/scene/world.h"
#include "game/core/assets_configuration.h"
#include "game/core/gameplay_configuration.h"
#include "game/minigames/removal/car.h"
#include "game/minigames/removal/car_removal_controller.h"
#include "game/minigames/removal/car_removal_subtask.h"
#include "game/minigames/removal/crane_controller.h"
#include "game/minigames/removal/magnete_controller.h"
#include "game/register_game.h"
#include "game/tools/tool_controller.h"
#include "support/bus_recorder.h"
#include "support/frames.h"
#include "support/physics_scene.h"
#include "support/temp_folder.h"

namespace {

using testing_support::RunFrames;
using testing_support::RunSeconds;

const GameplayConfiguration& Config() { return *GameplayConfiguration::instance(); }

// The crane tool, a parked car and a landing pad over a wide ground, in a world of its own.
struct CraneScene {
    CraneScene() {
        RegisterGameTypes();
        ground = &testing_support::MakeGround(world, 30.0f);
        tools = eng::SpawnTemplate(world, "scenes/tools.json").Find<ToolController>();
        craneTool = tools->Tools[static_cast<int>(ToolType::CarCrane)].ToolGO.get();
        crane = craneTool->FindInTree<CraneController>(true);
        magnet = crane->magneteController.get();
        car = &eng::SpawnTemplate(world, "props/car.json");
        zone = &eng::SpawnTemplate(world, "props/car_landing_zone.json");
    }

    // The car parked at `at`, the crane's foot above it, shown and appeared.
    void Appear(glm::vec3 at = {5.0f, 0.01f, -3.0f}) {
        car->transform().SetPosition(at);
        zone->transform().SetPosition(at + glm::vec3(0.0f, 0.0f, 6.0f));
        craneTool->transform().SetPosition({at.x, 0.5f, at.z});
        RunFrames(world, 5);  // the car settles on its wheels and takes its parked pose
        craneTool->Switch(true);
        RunSeconds(world, Config().appearTime + 0.1f);
        ASSERT_TRUE(crane->isCarRemoval);
    }
    void Press() { world.input().QueuePointer(eng::Input::PointerEvent::Down, {500, 900}); }
    void LetGo() { world.input().QueuePointer(eng::Input::PointerEvent::Up, {500, 900}); }
    // Presses and holds until the crane has caught the car and lifted it back up.
    void CatchAndLift() {
        Press();
        for (int i = 0; i < 300 && !crane->hasCar; ++i) RunFrames(world, 1);
        ASSERT_TRUE(crane->hasCar);
        RunSeconds(world, Config().pullUpDelay + Config().pullUpDuration + 0.1f);
    }
    // Catches the car, holds it over the landing pad until it hangs still and lets go; returns
    // once it has landed (or after two seconds).
    void CarryToThePadAndLetGo() {
        CatchAndLift();
        craneTool->transform().SetPosition(zone->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f));
        RunSeconds(world, 1.5f);
        LetGo();
        for (int i = 0; i < 120 && bus.Only({"CarHasLanded"}).empty(); ++i) RunFrames(world, 1);
    }
    float CraneY() const { return crane->transform().position().y; }
    // A car-removal subtask on an object of its own (with its camera), not started.
    CarRemovalSubtask& MakeSubtask(const std::string& name) {
        auto& area = world.CreateObject(name);
        area.Switch(false);
        world.CreateObject("SubtaskCamera", &area.transform()).AddComponent<eng::VirtualCamera>();
        auto& subtask = area.AddComponent<CarRemovalSubtask>();
        subtask.ToolCenterPositionTransform = area.transform();
        area.Switch(true);
        return subtask;
    }
    Car& TheCar() const { return *car->Find<Car>(); }
    int Impacts(eng::HapticPreset preset) const { return haptics.presetCount(preset); }

    eng::DesktopHaptics& haptics = eng::Haptics::Use(std::make_unique<eng::DesktopHaptics>());
    eng::World world;
    testing_support::BusRecorder bus;
    eng::SceneObject* ground = nullptr;
    ToolController* tools = nullptr;
    eng::SceneObject* craneTool = nullptr;
    CraneController* crane = nullptr;
    MagneteController* magnet = nullptr;
    eng::SceneObject* car = nullptr;
    eng::SceneObject* zone = nullptr;
};

// The repository's content folder, set before the scene is built from it.
struct RepositoryFolder {
    testing_support::RepositoryContent content;
};

class CarRemovalTest : public ::testing::Test, public RepositoryFolder, public CraneScene {};

TEST_F(CarRemovalTest, TheCraneSlidesIntoViewThenReportsWhereItIsAndTheCarTakesItsAllowedArea) {
    Appear();
    EXPECT_NEAR(CraneY(), Config().magnetPosY, 1e-3f);
    const std::vector<std::string> pulled = bus.Only({"OnCarPulled"});
    ASSERT_EQ(pulled.size(), 1u);
    EXPECT_EQ(pulled[0], "OnCarPulled([5.0,4.5,-3.0])");
    const float a = tools->Tools[1].BoundriesRangeFromStartPoint + 5.0f;
    EXPECT_FLOAT_EQ(TheCar().minX, 5.0f - a);
    EXPECT_FLOAT_EQ(TheCar().maxX, 5.0f + a);
    EXPECT_FLOAT_EQ(TheCar().minZ, -3.0f - a);
    EXPECT_FLOAT_EQ(TheCar().maxZ, -3.0f + a);
    EXPECT_FALSE(TheCar().isOnMagnet);

    // The rope runs through its points, from the jib down to the hook, as the hook moves.
    for (int i = 0; i < 2; ++i) {
        const std::vector<glm::vec3> drawn = crane->ropeRenderer->WorldPositions();
        ASSERT_EQ(drawn.size(), crane->ropePoints.size());
        for (std::size_t k = 0; k < drawn.size(); ++k)
            EXPECT_LT(glm::distance(drawn[k], crane->ropePoints[k]->position()), 1e-3f) << "point " << k;
        crane->transform().SetPosition(crane->transform().position() - glm::vec3(0.0f, 2.0f, 0.0f));
        RunFrames(world, 1);
    }
}

TEST_F(CarRemovalTest, AHeldPressLowersTheCraneCatchesTheCarWhereItTouchesAndLiftsIt) {
    Appear();
    const int light = Impacts(eng::HapticPreset::LightImpact);
    Press();
    RunSeconds(world, Config().pullDownDelay * 0.5f);
    EXPECT_NEAR(CraneY(), Config().magnetPosY, 1e-3f) << "the lowering waits for its delay";
    // Caught on the way down: the car, parked away from the origin, does not move when caught.
    const glm::vec3 parked = car->transform().position();
    for (int i = 0; i < 120 && !crane->hasCar; ++i) RunFrames(world, 1);
    ASSERT_TRUE(crane->hasCar);
    EXPECT_EQ(bus.Only({"OnObjectTouched"}), std::vector<std::string>{"OnObjectTouched(true)"});
    EXPECT_TRUE(TheCar().isOnMagnet);
    EXPECT_EQ(car->layer(), 2) << "out of the aim ray's sight";
    auto* joint = car->Find<eng::HingeJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->attachedBody.get(), magnet->object().Find<eng::RigidBody>());
    EXPECT_EQ(magnet->objectJoint.get(), joint);
    EXPECT_TRUE(joint->limited && joint->sprung);
    EXPECT_GT(Impacts(eng::HapticPreset::LightImpact), light) << "the catch knocks lightly";
    const glm::vec3 underMagnet = magnet->transform().PointToLocal(car->transform().position());
    RunFrames(world, 10);
    EXPECT_LT(glm::distance(car->transform().position(), parked), 0.2f) << "no jump when caught";

    RunSeconds(world, Config().pullUpDelay + Config().pullUpDuration + 0.5f);
    EXPECT_NEAR(CraneY(), Config().magnetPosY, 1e-3f);
    EXPECT_GT(car->transform().position().y, parked.y + Config().magnetPosY - 2.5f)
        << "lifted with the crane";
    EXPECT_LT(glm::distance(magnet->transform().PointToLocal(car->transform().position()), underMagnet), 0.2f)
        << "hanging where it was caught";
    EXPECT_NEAR(car->transform().position().x, parked.x, 0.2f);
    EXPECT_NEAR(car->transform().position().z, parked.z, 0.2f);
}

TEST_F(CarRemovalTest, TheMagnetAndTheChainComeOffTheCraneOneFrameAfterTheyAreToldTo) {
    Appear();
    crane->UnparentMagnetInNextFrame();
    EXPECT_EQ(crane->magneteTR->parent(), &crane->transform());
    RunFrames(world, 1);
    EXPECT_EQ(crane->magneteTR->parent(), nullptr);
    EXPECT_EQ(crane->chainTR->parent(), nullptr);
}

TEST_F(CarRemovalTest, LettingGoDropsTheCarBackOnItsLayerBeforeItLands) {
    Appear();
    CatchAndLift();
    const float hanging = car->transform().position().y;
    LetGo();
    RunFrames(world, 1);
    EXPECT_FALSE(crane->hasCar);
    EXPECT_FALSE(TheCar().isOnMagnet);
    EXPECT_EQ(car->layer(), 12);
    EXPECT_GT(car->transform().position().y, hanging - 0.1f) << "still in the air";
    RunFrames(world, 3);
    EXPECT_EQ(car->Find<eng::HingeJoint>(), nullptr) << "the car's weight broke the joint";
    EXPECT_FALSE(magnet->objectJoint);
    RunSeconds(world, 2.0f);
    EXPECT_LT(car->transform().position().y, 0.2f) << "back on the ground";
    EXPECT_NEAR(CraneY(), Config().magnetPosY, 1e-3f);
}

TEST(CarRemovalPressTest, PressesThatMustNotLowerTheCrane) {
    testing_support::RepositoryContent content;
    enum class Kind { Short, WhileLowering, WhileHolding };
    struct Case {
        const char* what;
        Kind kind;
    };
    for (const Case& c : {Case{"released before the delay", Kind::Short},
                          Case{"while the crane comes down", Kind::WhileLowering},
                          Case{"while holding the car", Kind::WhileHolding}}) {
        SCOPED_TRACE(c.what);
        CraneScene s;
        s.Appear();
        if (c.kind == Kind::Short) {
            s.Press();
            RunSeconds(s.world, Config().pullDownDelay * 0.5f);
            s.magnet->SetActiveAim(false);
            EXPECT_TRUE(s.magnet->aimTR->object().isActive()) << "not hidden while it shrinks";
            s.LetGo();
            RunFrames(s.world, 1);
            auto* sprite = s.magnet->aimTR->object().FindInTree<eng::SpriteRenderer>();
            EXPECT_EQ(s.magnet->aimTR->localScale(), glm::vec3(1.0f));
            EXPECT_EQ(sprite->color, AssetsConfiguration::instance()->unBindColor);
            RunSeconds(s.world, 2.0f);
            EXPECT_NEAR(s.CraneY(), Config().magnetPosY, 1e-3f);
            EXPECT_TRUE(s.bus.Only({"OnObjectTouched"}).empty());
            s.magnet->SetActiveAim(false);
            EXPECT_FALSE(s.magnet->aimTR->object().isActive());
            continue;
        }
        if (c.kind == Kind::WhileLowering) {
            // Over the lawn beside the car; let go once it is on its way down.
            s.craneTool->transform().SetPosition({-4.0f, 0.5f, -3.0f});
            s.Press();
            RunSeconds(s.world, Config().pullDownDelay + 0.1f);
            ASSERT_LT(s.CraneY(), Config().magnetPosY - 0.1f);
            s.LetGo();
            RunFrames(s.world, 1);
        } else {
            s.CatchAndLift();
        }
        // A tap: up and down again within one frame.
        s.LetGo();
        s.Press();
        RunFrames(s.world, 1);
        EXPECT_FALSE(s.crane->delayPullTween) << "no lowering scheduled";
        RunSeconds(s.world, Config().pullDownDelay + 0.2f);
        if (c.kind == Kind::WhileHolding) {
            EXPECT_TRUE(s.crane->hasCar);
            EXPECT_NEAR(s.CraneY(), Config().magnetPosY, 1e-3f);
        }
        EXPECT_LE(s.bus.Only({"OnObjectTouched"}).size(), 1u) << "one descent, one touch";
    }
}

TEST_F(CarRemovalTest, TheMagnetMeetingTheGroundRisesWithoutACarAndMeetingNothingStaysDown) {
    Appear();
    // Beside the car: the magnet comes down on the lawn.
    craneTool->transform().SetPosition({-4.0f, 0.5f, -3.0f});
    RunFrames(world, 1);
    const int medium = Impacts(eng::HapticPreset::MediumImpact);
    Press();
    for (int i = 0; i < 150 && bus.Only({"OnObjectTouched"}).empty(); ++i) RunFrames(world, 1);
    EXPECT_EQ(bus.Only({"OnObjectTouched"}), std::vector<std::string>{"OnObjectTouched(false)"});
    EXPECT_EQ(Impacts(eng::HapticPreset::MediumImpact), medium + 1);
    EXPECT_FALSE(crane->hasCar);
    EXPECT_LT(CraneY(), 0.5f) << "stopped on the lawn";
    RunSeconds(world, Config().pullUpDelay + Config().pullUpDuration + 0.1f);
    EXPECT_NEAR(CraneY(), Config().magnetPosY, 1e-3f) << "back up";
    LetGo();
    RunFrames(world, 1);

    // Past the ground's edge nothing stops the descent.
    bus.Clear();
    craneTool->transform().SetPosition({40.0f, 0.5f, 0.0f});
    Press();
    RunSeconds(world, Config().pullDownDelay + Config().pullDownDuration + 0.2f);
    EXPECT_NEAR(CraneY(), CraneController::kLowestY, 1e-3f);
    RunSeconds(world, 3.0f);
    EXPECT_NEAR(CraneY(), CraneController::kLowestY, 1e-3f) << "stays there";
    EXPECT_TRUE(bus.Only({"OnObjectTouched"}).empty());
}

TEST_F(CarRemovalTest, ACarIsPutBackWhereItWasParkedOnlyOutsideTheAreaOrDeepDown) {
    Appear();
    Car& c = TheCar();
    const glm::vec3 parked = c.startPosition;
    struct Case {
        const char* what;
        glm::vec3 at;
        bool putBack;
    };
    const Case cases[] = {
        {"inside", {c.maxX - 1.0f, 0.5f, c.minZ + 1.0f}, false},
        {"on the X bound", {c.maxX, 0.5f, parked.z}, false},
        {"past the X bound", {c.maxX + 0.01f, 0.5f, parked.z}, true},
        {"before the X bound", {c.minX - 0.01f, 0.5f, parked.z}, true},
        {"past the Z bound", {parked.x, 0.5f, c.maxZ + 0.01f}, true},
        {"before the Z bound", {parked.x, 0.5f, c.minZ - 0.01f}, true},
        {"at -2", {parked.x, -2.0f, parked.z}, false},
        {"below -2", {parked.x, -2.01f, parked.z}, true},
    };
    for (const Case& k : cases) {
        car->transform().SetPosition(k.at);
        c.MoveCarInPoolIfNessessary();
        EXPECT_EQ(car->transform().position() == parked, k.putBack) << k.what;
    }

    // Through the physics: dropped on the ground beyond the area, it comes back; dropped on a
    // bump (layer 8) beyond it, it only knocks.
    car->transform().SetPosition(parked);
    RunSeconds(world, 1.0f);
    auto& bump =
        testing_support::MakeBox(world, "Bump", {c.minX - 4.0f, 0.25f, parked.z}, {4, 0.5f, 6}, 0.0f);
    bump.SetLayer(Car::kBumpLayer);
    for (const bool onBump : {false, true}) {
        SCOPED_TRACE(onBump ? "on the bump" : "on the ground");
        const int medium = Impacts(eng::HapticPreset::MediumImpact);
        const glm::vec3 drop(onBump ? c.minX - 4.0f : c.maxX + 3.0f, 2.0f, parked.z);
        car->transform().SetPosition(drop);
        RunSeconds(world, 1.5f);
        EXPECT_GE(Impacts(eng::HapticPreset::MediumImpact), medium + 1);
        EXPECT_EQ(glm::distance(car->transform().position(), parked) < 0.3f, !onBump);
        car->transform().SetPosition(parked);
        RunSeconds(world, 1.0f);
    }
}

TEST_F(CarRemovalTest, TwoLandingsHideTheCraneAndReportTheProgressOnceAfterTheDelay) {
    CarRemovalSubtask& subtask = MakeSubtask("Driveway");
    car->transform().SetParent(&subtask.transform());
    zone->transform().SetParent(&subtask.transform());
    subtask.StartSubtask();
    Appear();
    CarryToThePadAndLetGo();
    ASSERT_FALSE(bus.Only({"CarHasLanded"}).empty());
    EXPECT_TRUE(subtask.isSent);
    const std::int64_t landed = world.clock().frameNumber();
    // Lifted out of the zone and dropped back into it before the report is due.
    RunFrames(world, 3);
    car->transform().SetPosition(car->transform().position() + glm::vec3(0.0f, 3.0f, 0.0f));
    const std::size_t landings = bus.Only({"CarHasLanded"}).size();
    const auto due = landed + static_cast<std::int64_t>(Config().hideCraneTime * 60.0f + 0.5f);
    while (world.clock().frameNumber() < due - 2) RunFrames(world, 1);
    EXPECT_GT(bus.Only({"CarHasLanded"}).size(), landings) << "landed again";
    EXPECT_TRUE(bus.Only({"OnGUIProgressChanged"}).empty()) << "not yet: " << Config().hideCraneTime << " s";
    RunFrames(world, 3);  // due within a frame of the delay
    EXPECT_EQ(bus.Only({"OnGUIProgressChanged"}), std::vector<std::string>{"OnGUIProgressChanged(1.0)"});
    RunSeconds(world, Config().appearTime + 1.0f);
    EXPECT_EQ(bus.Only({"OnGUIProgressChanged"}).size(), 1u);
    EXPECT_NEAR(CraneY(), CraneController::kHiddenY, 1e-3f) << "out of view";
}

TEST_F(CarRemovalTest, OnlyItsOwnCarInItsOwnZoneWhileItRunsWinsTheSubtask) {
    // The previous level's plot lives on for a moment in the same slot: its landed car sits
    // inside the new plot's pad. Neither that car, nor a landing before the start or after the
    // end, may report: it would win the new subtask with no car caught, or be used up before the
    // start and leave the level unfinishable.
    CarRemovalSubtask& previous = MakeSubtask("PreviousDriveway");
    CarRemovalSubtask& current = MakeSubtask("Driveway");
    car->transform().SetParent(&current.transform());
    zone->transform().SetParent(&current.transform());
    eng::SceneObject& oldCar = eng::SpawnTemplate(world, "props/car.json", &previous.transform());
    oldCar.transform().SetPosition({-6.0f, 0.01f, 8.0f});
    previous.StartSubtask();
    previous.SubtaskDone();
    Appear();
    const glm::vec3 oldCarAside(-6.0f, 0.01f, 8.0f);
    const auto dropInto = [&](eng::SceneObject& which) {
        which.transform().SetPosition(zone->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
        RunSeconds(world, 1.0f);
        if (&which == &oldCar) {
            oldCar.transform().SetPosition(oldCarAside);
            RunSeconds(world, 0.5f);
        }
    };

    dropInto(oldCar);
    EXPECT_TRUE(bus.Only({"CarHasLanded"}).empty()) << "another subtask's car";
    dropInto(*car);
    EXPECT_TRUE(bus.Only({"CarHasLanded"}).empty()) << "its own car, before its start";
    EXPECT_FALSE(current.isSent);
    RunSeconds(world, Config().hideCraneTime + 0.5f);
    EXPECT_TRUE(bus.Only({"OnGUIProgressChanged"}).empty());
    EXPECT_NEAR(CraneY(), Config().magnetPosY, 1e-3f) << "the crane stays in play";

    current.StartSubtask();
    car->transform().SetPosition(TheCar().startPosition);
    RunSeconds(world, 1.0f);
    dropInto(oldCar);
    EXPECT_TRUE(bus.Only({"CarHasLanded"}).empty()) << "another subtask's car, while it runs";
    dropInto(*car);
    const std::size_t landings = bus.Only({"CarHasLanded"}).size();
    EXPECT_GE(landings, 1u) << "its own car, while it runs (once for each of its colliders)";
    RunSeconds(world, Config().hideCraneTime + 0.2f);
    EXPECT_EQ(bus.Only({"OnGUIProgressChanged"}), std::vector<std::string>{"OnGUIProgressChanged(1.0)"});

    current.SubtaskDone();
    car->transform().SetPosition(TheCar().startPosition);
    RunSeconds(world, 1.0f);
    dropInto(*car);
    EXPECT_EQ(bus.Only({"CarHasLanded"}).size(), landings) << "its own car, after the end";
}

TEST_F(CarRemovalTest, AfterTheLandingAPressNoLongerLowersTheCrane) {
    // A press used to lower the leaving crane, whose magnet could catch the landed car again
    // before the subtask completed.
    Appear();
    CarryToThePadAndLetGo();
    ASSERT_FALSE(bus.Only({"CarHasLanded"}).empty());
    EXPECT_FALSE(crane->isCarRemoval);
    for (int press = 0; press < 3; ++press) {
        Press();
        RunSeconds(world, Config().pullDownDelay + 0.3f);
        EXPECT_FALSE(crane->delayPullTween);
        LetGo();
        RunFrames(world, 1);
    }
    RunSeconds(world, Config().appearTime);
    EXPECT_NEAR(CraneY(), CraneController::kHiddenY, 1e-3f);
    EXPECT_EQ(car->Find<eng::HingeJoint>(), nullptr) << "the landed car stays free";
    EXPECT_FALSE(TheCar().isOnMagnet);

    // Shown again for the next car, it reads the finger once it has appeared.
    craneTool->Switch(false);
    craneTool->Switch(true);
    EXPECT_FALSE(crane->isCarRemoval);
    RunSeconds(world, Config().appearTime + 0.1f);
    EXPECT_TRUE(crane->isCarRemoval);
}

TEST_F(CarRemovalTest, OnceTheCarHasLandedTheCraneStaysOutOfView) {
    // Let go over the pad: the car, which the magnet dented a little when it caught it, touches
    // the magnet once more as it falls away, and a lift follows that touch; the landing's hide
    // must win over it.
    Appear();
    CarryToThePadAndLetGo();
    ASSERT_FALSE(bus.Only({"CarHasLanded"}).empty());
    // Its second collider lands a moment later and slides the crane up once more.
    RunSeconds(world, Config().appearTime + 0.5f);
    float lowest = CraneY();
    for (int i = 0; i < 120; ++i) {
        RunFrames(world, 1);
        lowest = std::min(lowest, CraneY());
    }
    EXPECT_NEAR(lowest, CraneController::kHiddenY, 1e-3f);
}

TEST(CarRemovalPlotsTest, EveryDescentWithinTheCranesReachMeetsSomethingOnThePlots) {
    // A descent that meets nothing would leave the crane below the plot for good: on each plot
    // with a car, the whole box the crane can be dragged in has something under it that the
    // magnet touches before it is all the way down.
    testing_support::RepositoryContent content;
    RegisterGameTypes();
    int plots = 0;
    for (const char* file :
         {"plots/big_villa.json", "plots/medium_bungalow.json", "plots/medium_bungalow_driveway.json"}) {
        SCOPED_TRACE(file);
        eng::World world;
        eng::SceneObject& plot = eng::SpawnTemplate(world, file);
        ToolController& tools = *eng::SpawnTemplate(world, "scenes/tools.json").Find<ToolController>();
        RunFrames(world, 1);
        auto* subtask = plot.FindInTree<CarRemovalSubtask>();
        ASSERT_NE(subtask, nullptr);
        ++plots;
        const glm::vec3 centre = subtask->ToolCenterPositionTransform->position();
        const float reach = tools.Tools[1].BoundriesRangeFromStartPoint;
        const float magnetHalf =
            0.5f * tools.Tools[1].ToolGO->FindInTree<MagneteController>(true)->transform().localScale().y;
        for (const float dx : {-1.0f, 0.0f, 1.0f}) {
            for (const float dz : {-1.0f, 0.0f, 1.0f}) {
                const glm::vec3 from(centre.x + dx * reach, Config().magnetPosY, centre.z + dz * reach);
                eng::RayHit hit;
                const bool met = eng::Physics::CastRay(from, {0, -1, 0}, hit, 50.0f, eng::Physics::AllLayers,
                                                       eng::TriggerHits::Skip);
                EXPECT_TRUE(met && hit.point.y > CraneController::kLowestY - magnetHalf)
                    << "nothing under (" << from.x << ", " << from.z << ")";
            }
        }
    }
    EXPECT_EQ(plots, 3);
}

TEST(CarRemovalControllerTest, ListsOneIdentifierForTheFirstSubtaskOrNone) {
    RegisterGameTypes();
    eng::World world;
    for (const int count : {3, 0}) {
        SCOPED_TRACE(count);
        auto& holder = world.CreateObject("Controller");
        auto& controller = holder.AddComponent<CarRemovalController>();
        for (int i = 0; i < count; ++i)
            controller.subtasks.emplace_back(world.CreateObject("Car_" + std::to_string(i)));
        const auto identifiers = controller.GetSubtaskGuiIdenitfiers();
        ASSERT_EQ(identifiers.size(), count > 0 ? 1u : 0u);
        if (count > 0) {
            EXPECT_EQ(identifiers[0]->MinigameTaskType, MinigameTaskType::CarRemoval);
            EXPECT_EQ(identifiers[0]->SubtaskIndex, 0);
            EXPECT_EQ(identifiers[0]->TargetTransform.get(), &controller.subtasks[0]->transform());
        }
    }
}

}  // namespace
