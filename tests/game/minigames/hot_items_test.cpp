// Hot items: the zones shown at the start, picking up with the magnifying glass, carrying over
// the surface under the finger, placing on entry into a zone (glide, layer, tag, capacity), the
// progress of the pairs, and the controller's identifiers; on the repository's item and zone
// props, under a camera looking straight down, with the finger scripted through the input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/content/layers.h"
#include "engine/content/spawn.h"
#include "engine/physics/collider.h"
#include "engine/platform/desktop_haptics.h"
#include "engine/platform/haptics.h"
#include "engine/scene/world.h"
#include "game/flow/house.h"
#include "game/minigames/removal/hot_item_controller.h"
#include "game/minigames/removal/hot_item_drag_and_drop.h"
#include "game/minigames/removal/hot_item_pair.h"
#include "game/minigames/removal/hot_item_safe_zone.h"
#include "game/minigames/removal/hot_item_subtask.h"
#include "game/register_game.h"
#include "game/tools/tool_controller.h"
#include "support/bus_recorder.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/physics_scene.h"
#include "support/temp_folder.h"

namespace {

using testing_support::RunFrames;

// The widest row used here, four pairs, spans x = -2.4 to 2.4 with items and zones at z = -1.5 and
// 1.5, so it fits well inside.
constexpr float kGround = 5.0f;  // the ground's half width: beyond it the finger is over nothing

// Input takes the real path: a world point is projected to a pixel through the main camera, queued
// as a pointer event and handled in the next frame by the drag component. The outcome is read from
// the item's position and tag, the zone's state, the bus and the haptic counts. The items and
// zones lists run parallel to the subtask's pairs.
class HotItemsTest : public ::testing::Test {
protected:
    HotItemsTest() {
        RegisterGameTypes();
        testing_support::MakeGround(world, kGround);
        auto& camera = world.CreateObject("Main Camera");
        // PixelOf asks for the main camera, which is found by this tag.
        camera.SetTag(eng::Camera::kMainCameraTag);
        camera.transform().SetPosition({0.0f, 12.0f, 0.0f});
        camera.transform().SetEulerDegrees({90.0f, 0.0f, 0.0f});  // straight down, +z up the screen
        camera.AddComponent<eng::Camera>();
        tools = &world.CreateObject("Tools").AddComponent<ToolController>();
        // The default for the tests; picking up depends on the tool in hand, and the tool cases
        // change it.
        tools->CurrentTool = ToolType::MagnifyingGlass;
    }

    // A subtask with one pair per capacity, the pairs 1.6 m apart along x around the middle;
    // each pair's item (a space heater) lies 1.5 m in front of its zone (a safe mat).
    HotItemSubtask& MakeSubtask(const std::vector<int>& capacities) {
        auto& area = world.CreateObject("HotItems");
        area.Switch(false);  // so that the subtask is created with its pairs in place
        world.CreateObject("SubtaskCamera", &area.transform()).AddComponent<eng::VirtualCamera>();
        auto& center = world.CreateObject("ToolCenter", &area.transform());
        auto& drag = area.AddComponent<HotItemDragAndDrop>();
        // Two separate masks: one for the surfaces an item can ride on, one for the items a touch
        // can take. A placed item moves to the first layer, which puts it out of reach of the
        // second.
        drag.LayerMask = eng::LayerSet::Named("Default");
        drag.HotItemLayerMask = eng::LayerSet::Named("HotItem");
        auto& subtask = area.AddComponent<HotItemSubtask>();
        subtask.ToolCenterPositionTransform = center.transform();
        // Centres the row: one pair stands at x = 0, two at -0.8 and 0.8, four at -2.4, -0.8, 0.8
        // and 2.4. The list must not be empty, as the unsigned size minus one would wrap round.
        const float first = -0.8f * static_cast<float>(capacities.size() - 1);
        for (std::size_t i = 0; i < capacities.size(); ++i) {
            auto& root = world.CreateObject("Pair_" + std::to_string(i), &area.transform());
            root.transform().SetPosition({first + 1.6f * static_cast<float>(i), 0.0f, 0.0f});
            auto& pair = root.AddComponent<HotItemPair>();
            auto& item = eng::SpawnTemplate(world, "props/space_heater.json", &root.transform());
            item.transform().SetPositionInParent({0.0f, 0.0f, -1.5f});
            auto& zone = eng::SpawnTemplate(world, "props/safe_mat.json", &root.transform());
            // The item is at z = -1.5 and the zone at 1.5 from the pair's root, so a straight
            // carry covers 3 m.
            zone.transform().SetPositionInParent({0.0f, 0.0f, 1.5f});
            // Filled in while the area is still switched off. The zone counts this number down as
            // items are placed, so later it reads as the places left.
            zone.Find<HotItemSafeZone>()->capactiy = capacities[i];
            pair.endZone = *zone.Find<HotItemSafeZone>();
            pair.itemEndPosition = *zone.transform().Find("EndPosition");
            // These lists are only appended to. A test that builds a second subtask must clear
            // them first, or index 0 would still mean the destroyed one.
            items.emplace_back(item.transform());
            zones.emplace_back(*zone.Find<HotItemSafeZone>());
        }
        area.Switch(true);
        // Zones hide themselves on their first frame, so the subtask is returned with that already
        // done.
        RunFrames(world, 2);
        return subtask;
    }

    // The point at ground height under p, for aiming the finger.
    static glm::vec3 Flat(const glm::vec3& p) { return {p.x, 0.0f, p.z}; }
    static glm::vec2 PixelOf(const glm::vec3& point) {
        return glm::vec2(eng::Camera::main()->ProjectToScreen(point));
    }
    // The one event is handled in the first of the frames; in the others the finger simply stays
    // as it is.
    void Pointer(eng::Input::PointerEvent kind, const glm::vec3& over, int frames = 1) {
        world.input().QueuePointer(kind, PixelOf(over));
        RunFrames(world, frames);
    }
    // Touches the item (over the ground point below it) and drags the finger to `to` on the
    // ground in small steps, a few frames each so that physics sees every step; the finger
    // stays down. Points given to the finger are on the ground, where its ray meets the surface.
    void Carry(const eng::Ref<eng::Transform>& item, const glm::vec3& to) {
        const glm::vec3 from = Flat(item->position());
        Pointer(eng::Input::PointerEvent::Down, from);
        // The 3 m to the item's own zone become 20 steps of 0.15 m, and the last lands exactly on
        // the target. If a zone takes the item on the way, the remaining moves go on with an empty
        // hand.
        for (int step = 1; step <= 20; ++step)
            Pointer(eng::Input::PointerEvent::Move, glm::mix(from, to, static_cast<float>(step) / 20.0f), 2);
    }
    void Lift(const glm::vec3& over) { Pointer(eng::Input::PointerEvent::Up, over); }
    glm::vec3 ZoneCentre(std::size_t k) const { return zones[k]->transform().position(); }
    // False as soon as either half is off, so it cannot prove that both are; the test of the first
    // frame checks them one by one.
    static bool Shown(const HotItemSafeZone& zone) {
        return zone.visuals->isActiveInTree() && zone.object().Find<eng::Collider>()->enabled();
    }
    std::vector<std::string> Progress() const { return bus.Only({"OnGUIProgressChanged"}); }
    // Counts run from the start of the test and are not reset between cases.
    int Haptics(eng::HapticPreset preset) const { return haptics.presetCount(preset); }

    testing_support::RepositoryContent content;
    eng::DesktopHaptics& haptics = eng::Haptics::Use(std::make_unique<eng::DesktopHaptics>());
    eng::World world;
    testing_support::BusRecorder bus;
    // The component belongs to the world; this only points at it.
    ToolController* tools = nullptr;
    std::vector<eng::Ref<eng::Transform>> items;
    std::vector<eng::Ref<HotItemSafeZone>> zones;
};

TEST_F(HotItemsTest, ZonesHideOnTheFirstFrameAndTheStartShowsThemAllowsDraggingAndShowsTheFloor) {
    auto& house = world.CreateObject("House");
    auto& upstairs = world.CreateObject("SecondFloor", &house.transform());
    auto& roof = world.CreateObject("Roof", &house.transform());
    house.AddComponent<House>();
    house.Find<House>()->secondFloor = upstairs;
    house.Find<House>()->roof = roof;
    auto& subtask = MakeSubtask({1, 1});
    subtask.SubtaskPlacement = SubtaskPlacement::FirstFloor;
    // Picture and trigger are checked separately, since a zone with an invisible but live trigger
    // would still take items.
    for (const auto& zone : zones) {
        EXPECT_FALSE(zone->visuals->isActiveInTree());
        EXPECT_FALSE(zone->object().Find<eng::Collider>()->enabled()) << "no trigger before the start";
    }
    EXPECT_EQ(subtask.Pairs().size(), 2u);
    EXPECT_FALSE(subtask.HotItemDragAndDrop->IsEnabled);

    subtask.StartSubtask();
    // The filter keeps the order of the events, so this also fixes that the camera changes before
    // the floor does.
    const auto started = bus.Only({"ChangeCamera", "OnActiveFloorChange"});
    ASSERT_EQ(started.size(), 2u);
    // rfind from position 0 tests for a prefix; the camera event's second argument is left open.
    EXPECT_EQ(started[0].rfind("ChangeCamera(SubtaskCamera, ", 0), 0u) << started[0];
    EXPECT_EQ(started[1], "OnActiveFloorChange(FirstFloor)");
    EXPECT_TRUE(subtask.HotItemDragAndDrop->IsEnabled);
    for (const auto& zone : zones) EXPECT_TRUE(Shown(*zone));
    EXPECT_FALSE(upstairs.isActive()) << "the house shows the first floor";
    EXPECT_TRUE(house.isActive());

    testing_support::LogCapture log;
    subtask.SubtaskDone();
    EXPECT_FALSE(subtask.HotItemDragAndDrop->IsEnabled);
    EXPECT_TRUE(log.Contains("SubtaskDone HotItem"));
    // A full carry into the zone: had the item been picked up, placing it would have changed its
    // tag to StaticItem.
    Carry(items[0], ZoneCentre(0));
    EXPECT_EQ(items[0]->object().tag(), "HotItem") << "no dragging once done";
}

TEST_F(HotItemsTest, AHeldItemRidesOnTheSurfaceUnderTheFingerAndGlidesToTheEndPositionOfTheZoneItEnters) {
    auto& subtask = MakeSubtask({1});
    subtask.StartSubtask();
    HotItemDragAndDrop& drag = *subtask.HotItemDragAndDrop;
    const eng::Ref<eng::Transform> item = items[0];
    // A copy, since the item moves away from it.
    const glm::vec3 lying = item->position();

    // Touched 0.1 m beside the item's position, so that the grab offset is not zero and can be
    // seen at work below.
    Pointer(eng::Input::PointerEvent::Down, lying + glm::vec3(0.1f, 0.0f, 0.0f));
    EXPECT_EQ(drag.hotItemTR, item);
    EXPECT_EQ(Haptics(eng::HapticPreset::LightImpact), 1);
    EXPECT_EQ(item->position(), lying) << "not moved in the frame of the touch";
    RunFrames(world, 1);
    EXPECT_NEAR(glm::distance(item->position(), lying + drag.itemPositionGroundOffset), 0.0f, 1e-4f)
        << "held still, it is lifted by the ground offset and neither sinks nor jumps";
    // The finger goes from 0.1 to 1.1 in x, so the item should travel 1.0 rather than 1.1. Its y
    // rises by the ground offset of 0.1.
    Pointer(eng::Input::PointerEvent::Move, lying + glm::vec3(1.1f, 0.0f, 0.5f));
    EXPECT_NEAR(glm::distance(item->position(), lying + glm::vec3(1.0f, 0.1f, 0.5f)), 0.0f, 1e-3f)
        << "follows the finger with its grab offset";

    // Into the zone: from the step that sees it there, it is placed and glides.
    Pointer(eng::Input::PointerEvent::Move, ZoneCentre(0) + glm::vec3(0.0f, 0.0f, -0.4f), 3);
    EXPECT_FALSE(drag.hotItemTR) << "the finger lets go, though still down";
    // Tag and layer change at the moment of placing, before the glide is over, and that is why a
    // touch on the way finds nothing to take.
    EXPECT_EQ(item->object().tag(), "StaticItem");
    EXPECT_EQ(item->object().layer(), eng::Layers::IndexOf("Default"));
    const glm::vec3 end = subtask.Pairs()[0]->itemEndPosition->position();
    const glm::vec3 placedAt = item->position();
    // A fresh touch on the gliding item takes nothing.
    Lift(Flat(item->position()));
    Pointer(eng::Input::PointerEvent::Down, Flat(item->position()), 2);
    EXPECT_FALSE(drag.hotItemTR);
    EXPECT_EQ(Haptics(eng::HapticPreset::LightImpact), 1);
    // With the frame of the lift and the two of the touch this makes 30 since placedAt, half of
    // the one-second glide.
    RunFrames(world, 27);
    // The share of the way still left. Out-cubic leaves (1 - 0.5)^3 = 0.125 at half time, under
    // the bound of 0.2, while a linear glide would leave 0.5.
    const float halfWay = glm::distance(item->position(), end) / glm::distance(placedAt, end);
    EXPECT_LT(halfWay, 0.2f) << "out-cubic: most of the way in the first half second";
    EXPECT_GT(halfWay, 0.0f);
    // The finger is still down and moves 2 m off, which must not drag the item along; 30 + 40
    // frames are more than the glide needs.
    Pointer(eng::Input::PointerEvent::Move, ZoneCentre(0) + glm::vec3(2.0f, 0.0f, 0.0f), 40);
    EXPECT_NEAR(glm::distance(item->position(), end), 0.0f, 1e-4f) << "at rest after a second";
    EXPECT_FALSE(drag.hotItemTR) << "a placed item is never picked up again";

    EXPECT_TRUE(subtask.Pairs()[0]->isDone);
    EXPECT_EQ(Progress(), std::vector<std::string>{"OnGUIProgressChanged(1.0)"});
    EXPECT_EQ(Haptics(eng::HapticPreset::Success), 1);
    EXPECT_FALSE(Shown(*zones[0])) << "its one place taken";
}

TEST_F(HotItemsTest, AZoneTakesAsManyItemsAsItsCapacityAndThenHides) {
    struct Case {
        int capacity;
        int placed;  // of the two items carried in, one after the other
        bool shownAfter;
    };
    // Two items fill a zone for two and hide it, while a zone for three keeps one place and stays.
    // A zone for none takes nothing and remains shown, since hiding follows a placement.
    for (const Case c : {Case{2, 2, false}, Case{3, 2, true}, Case{0, 0, true}}) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity));
        // The second pair is there for its item. Its own zone is not used.
        auto& subtask = MakeSubtask({c.capacity, 1});
        subtask.StartSubtask();
        // The second pair's item is carried into the first pair's zone too.
        Carry(items[0], ZoneCentre(0));
        Lift(ZoneCentre(0));
        if (c.capacity == 2) {
            EXPECT_TRUE(Shown(*zones[0])) << "one place left";
            EXPECT_EQ(zones[0]->capactiy, 1);
        }
        // Set down 0.3 m beside the first, still within the same zone.
        Carry(items[1], ZoneCentre(0) + glm::vec3(0.3f, 0.0f, 0.0f));
        Lift(ZoneCentre(0));
        RunFrames(world, 70);
        int placed = 0;
        for (const auto& item : items) placed += item->object().HasTag("StaticItem") ? 1 : 0;
        EXPECT_EQ(placed, c.placed);
        // Each placement takes exactly one place, so what is left is the capacity minus the items
        // placed, and zero stays zero.
        EXPECT_EQ(zones[0]->capactiy, c.capacity - c.placed);
        EXPECT_EQ(Shown(*zones[0]), c.shownAfter);
        EXPECT_EQ(Progress().size(), static_cast<std::size_t>(c.placed));
        if (c.placed == 0) {
            EXPECT_NEAR(items[1]->position().z, ZoneCentre(0).z, 0.01f) << "dropped where the finger left it";
            EXPECT_FALSE(subtask.Pairs()[0]->isDone);
        }
        world.Destroy(subtask.object());
        RunFrames(world, 1);
        // The references are to destroyed objects now, and MakeSubtask would append the next
        // case's behind them.
        items.clear();
        zones.clear();
        bus.Clear();
    }
}

TEST_F(HotItemsTest, AnItemInAnotherPairsZoneRestsThereAndCountsForItsOwnPair) {
    auto& subtask = MakeSubtask({1, 1});
    subtask.StartSubtask();
    Carry(items[0], ZoneCentre(1));
    RunFrames(world, 70);
    // The resting place comes from the zone that was entered, the credit goes to the pair the item
    // belongs to. Pair 0 is therefore done while zone 1 loses its place.
    EXPECT_NEAR(glm::distance(items[0]->position(), subtask.Pairs()[1]->itemEndPosition->position()), 0.0f,
                1e-4f);
    EXPECT_TRUE(subtask.Pairs()[0]->isDone);
    EXPECT_FALSE(subtask.Pairs()[1]->isDone);
    EXPECT_EQ(zones[1]->capactiy, 0);
    EXPECT_EQ(zones[0]->capactiy, 1);
    EXPECT_EQ(Progress(), std::vector<std::string>{"OnGUIProgressChanged(0.5)"});
}

TEST_F(HotItemsTest, EachPlacedPairRaisesTheProgressByItsShareWithASuccessPulse) {
    auto& subtask = MakeSubtask({1, 1, 1, 1});
    subtask.StartSubtask();
    std::vector<int> pulses;
    for (std::size_t k = 0; k < items.size(); ++k) {
        Carry(items[k], ZoneCentre(k));
        Lift(ZoneCentre(k));
        // Read right after the lift, without waiting for the glide. A carry with its lift lasts
        // about 41 frames, less than the one-second glide, so the pulse comes with the placing and
        // not with the arrival.
        pulses.push_back(Haptics(eng::HapticPreset::Success));
    }
    EXPECT_EQ(Progress(),
              (std::vector<std::string>{"OnGUIProgressChanged(0.25)", "OnGUIProgressChanged(0.5)",
                                        "OnGUIProgressChanged(0.75)", "OnGUIProgressChanged(1.0)"}));
    EXPECT_EQ(pulses, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(subtask.progress, 1.0f);
}

TEST_F(HotItemsTest, ATouchPicksUpOnlyAHotItemWithTheGlassWhileDraggingIsAllowed) {
    struct Case {
        const char* what;
        ToolType tool;
        bool started;
        glm::vec3 touch;  // from the item's position
        bool picks;
    };
    // The first row picks the item up and each other row changes one condition, so a failure
    // points at the check that is broken.
    const Case cases[] = {
        {"the glass on the item", ToolType::MagnifyingGlass, true, {0, 0, 0}, true},
        {"the sponge on the item", ToolType::PoolSponge, true, {0, 0, 0}, false},
        {"before the start", ToolType::MagnifyingGlass, false, {0, 0, 0}, false},
        {"the glass on the bare ground", ToolType::MagnifyingGlass, true, {0.8f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        auto& subtask = MakeSubtask({1});
        if (c.started) subtask.StartSubtask();
        // Set after the start, so the touch is judged by the tool in hand at that moment.
        tools->CurrentTool = c.tool;
        const glm::vec3 lying = items[0]->position();
        const int taps = Haptics(eng::HapticPreset::LightImpact);
        Pointer(eng::Input::PointerEvent::Down, lying + c.touch);
        Pointer(eng::Input::PointerEvent::Move, lying + c.touch + glm::vec3(1, 0, 0), 3);
        EXPECT_EQ(static_cast<bool>(subtask.HotItemDragAndDrop->hotItemTR), c.picks) << c.what;
        // The finger moves 1 m: a held item follows by about that much and one left alone stays
        // put, so 0.5 m separates the two clearly.
        EXPECT_EQ(glm::distance(items[0]->position(), lying) > 0.5f, c.picks) << c.what;
        EXPECT_EQ(Haptics(eng::HapticPreset::LightImpact) - taps, c.picks ? 1 : 0) << c.what;
        // The finger is raised in each case, so the next one begins with a fresh touch.
        Lift(lying);
        world.Destroy(subtask.object());
        RunFrames(world, 1);
        items.clear();
        zones.clear();
    }
}

// A surface between the camera and the item (here a shelf above it; in a room, the top of the
// low front wall just in front of an item) is not what the grab is measured from: the item keeps
// riding the ground offset over the floor once the finger moves away, rather than sinking by the
// shelf's height.
TEST_F(HotItemsTest, ASurfaceInFrontOfTheTouchedItemDoesNotSinkItWhenCarried) {
    auto& subtask = MakeSubtask({1});
    const glm::vec3 lying = items[0]->position();
    // The shelf reaches 0.4 m to each side of the item, so the touch from above passes through it
    // first.
    testing_support::MakeBox(world, "Shelf", lying + glm::vec3(0.0f, 1.5f, 0.0f), {0.8f, 0.1f, 0.8f}, 0.0f);
    subtask.StartSubtask();
    Pointer(eng::Input::PointerEvent::Down, Flat(lying));
    ASSERT_TRUE(subtask.HotItemDragAndDrop->hotItemTR) << "the touch took the item under the shelf";
    for (int step = 1; step <= 10; ++step)
        Pointer(eng::Input::PointerEvent::Move,
                Flat(lying) + glm::vec3(0.15f * static_cast<float>(step), 0.0f, 0.0f));
    // By the last step the finger is 1.5 m out and its ray meets the floor again, so the height
    // must be that of a normal carry.
    EXPECT_NEAR(items[0]->position().y, lying.y + subtask.HotItemDragAndDrop->itemPositionGroundOffset.y,
                1e-3f);
    EXPECT_NEAR(items[0]->position().x, lying.x + 1.5f, 1e-3f);
}

TEST_F(HotItemsTest, OverNothingOrASteepFaceTheHeldItemWaitsAndOnceDroppedItCanBePickedUpAgain) {
    // A ramp too steep to lie on (70 degrees) beside the item.
    auto& ramp = testing_support::MakeBox(world, "Ramp", {-2.0f, 0.5f, -1.5f}, {0.2f, 3.0f, 2.0f}, 0.0f);
    // Tilted 20 degrees from upright, the broad side of the tall thin box slopes at 90 - 20 = 70
    // degrees.
    ramp.transform().SetEulerDegrees({0.0f, 0.0f, -20.0f});
    auto& subtask = MakeSubtask({1});
    subtask.StartSubtask();
    HotItemDragAndDrop& drag = *subtask.HotItemDragAndDrop;
    // Half a metre inside the ground's end, so the item's last valid place is close to the void
    // but still on the surface.
    const glm::vec3 edge(kGround - 0.5f, 0.0f, -1.5f);
    Carry(items[0], edge);
    const glm::vec3 lastOnGround = items[0]->position();
    EXPECT_NEAR(lastOnGround.x, edge.x, 1e-3f);
    // First a point 3 m beyond the ground, where the ray meets nothing, then one on the ramp's
    // face. The finger stays down throughout, and the equality is exact because a waiting item is
    // not moved at all.
    for (const glm::vec3 over : {glm::vec3(kGround + 3.0f, 0, -1.5f), glm::vec3(-2.0f, 0.8f, -1.5f)}) {
        Pointer(eng::Input::PointerEvent::Move, over, 3);
        EXPECT_EQ(items[0]->position(), lastOnGround) << "waits where it was";
    }
    // Letting go over nothing drops the item at its last place on the ground, not under the
    // finger.
    Lift(glm::vec3(kGround + 3.0f, 0, -1.5f));
    EXPECT_FALSE(drag.hotItemTR);
    RunFrames(world, 30);
    EXPECT_EQ(items[0]->position(), lastOnGround) << "stays where it was dropped";
    EXPECT_EQ(items[0]->object().tag(), "HotItem");
    // A dropped item keeps its HotItem tag, unlike a placed one, so a second touch can take it.
    Carry(items[0], ZoneCentre(0));
    RunFrames(world, 70);
    EXPECT_TRUE(subtask.Pairs()[0]->isDone) << "picked up again and placed";
}

TEST_F(HotItemsTest, AnItemThatGetsIntoAZoneWithoutTheFingerIsPlacedAndTheHeldOneStaysInHand) {
    auto& subtask = MakeSubtask({1, 1});
    subtask.StartSubtask();
    HotItemDragAndDrop& drag = *subtask.HotItemDragAndDrop;
    Pointer(eng::Input::PointerEvent::Down, items[0]->position());
    ASSERT_EQ(drag.hotItemTR, items[0]);
    // Moved there directly, with no finger on it. The zone must place what enters it, whether or
    // not that is the item in hand.
    items[1]->SetPosition(ZoneCentre(1));  // pushed in by something else
    RunFrames(world, 70);
    // Placing an item lets go only of that same item; releasing whatever is held would drop this
    // one halfway.
    EXPECT_EQ(drag.hotItemTR, items[0]) << "the finger keeps its item";
    EXPECT_EQ(items[0]->object().tag(), "HotItem");
    EXPECT_TRUE(subtask.Pairs()[1]->isDone);
    EXPECT_FALSE(subtask.Pairs()[0]->isDone);
    EXPECT_NEAR(glm::distance(items[1]->position(), subtask.Pairs()[1]->itemEndPosition->position()), 0.0f,
                1e-4f);
}

TEST_F(HotItemsTest, TheControllerOffersOneIdentifierForItsFirstSubtaskAndRoutesByIndex) {
    auto& subtask = MakeSubtask({1});
    auto& controllerObject = world.CreateObject("HotItemController");
    auto& controller = controllerObject.AddComponent<HotItemController>();
    EXPECT_TRUE(controller.GetSubtaskGuiIdenitfiers().empty()) << "no subtasks";
    auto& other = world.CreateObject("OtherHotItems");
    // The second object carries no hot item subtask; it is listed only to show that it adds no
    // identifier.
    controller.subtasks = {eng::Ref<eng::SceneObject>(subtask.object()), eng::Ref<eng::SceneObject>(other)};
    const auto identifiers = controller.GetSubtaskGuiIdenitfiers();
    ASSERT_EQ(identifiers.size(), 1u) << "one, however many subtask objects";
    EXPECT_EQ(identifiers[0]->MinigameTaskType, MinigameTaskType::HotItem);
    EXPECT_EQ(identifiers[0]->SubtaskIndex, 0);
    EXPECT_EQ(identifiers[0]->TargetTransform, eng::Ref<eng::Transform>(subtask.transform()));

    // The identifier's index 0 selects the first entry of the list, and the drag flag shows that
    // its subtask was started.
    controller.OnMinigameTaskStart(identifiers[0]);
    EXPECT_TRUE(subtask.HotItemDragAndDrop->IsEnabled);
    // Index and target are the same as in the real identifier and only the kind differs, so the
    // controller has to compare the kind before it ends its subtask.
    controller.OnMinigameTaskDone(
        eng::MakeShared<SubtaskIdentifier>(MinigameTaskType::Drunks, 0, identifiers[0]->TargetTransform));
    EXPECT_TRUE(subtask.HotItemDragAndDrop->IsEnabled) << "another kind's done is not ours";
    controller.OnMinigameTaskDone(identifiers[0]);
    EXPECT_FALSE(subtask.HotItemDragAndDrop->IsEnabled);
}

}  // namespace
