// Pool cleaning: the progress steps over the change counter (new lows, one haptic tick a frame,
// the final announcement), the stains stamped over the plot's first frames, the meter over
// the channel counters, and a pool scrubbed clean by a brush through the level's own flow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/content/layers.h"
#include "engine/content/spawn.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/paint/decal_stamper.h"
#include "engine/paint/paint_brush.h"
#include "engine/paint/paint_counter.h"
#include "engine/paint/paintable_surface.h"
#include "engine/platform/desktop_haptics.h"
#include "engine/platform/haptics.h"
#include "engine/scene/world.h"
#include "game/flow/building_plot.h"
#include "game/flow/level_manager.h"
#include "game/minigames/cleaning/paint_change_progress.h"
#include "game/minigames/cleaning/paint_progress.h"
#include "game/minigames/cleaning/pool_stains_randomizer.h"
#include "support/bus_recorder.h"
#include "support/frames.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"
#include "support/repository_files.h"

namespace {

// Makes the first `matching` pixels of a 10 x 10 surface match its reference and the rest
// dark, then recounts: the counter's ratio becomes matching / 100.
void SetRatio(eng::PaintableSurface& surface, eng::ChangeCounter& counter, int matching) {
    // Both buffers are read as packed four-byte pixels, and the loop below covers 100 of them, so
    // the surface must hold at least 100 pixels, as the fixture's 10 x 10 one does.
    std::uint8_t* p = surface.texture().data();
    const std::uint8_t* ref = surface.reference().data();
    for (int i = 0; i < 100; ++i) {
        for (int c = 0; c < 4; ++c) p[i * 4 + c] = i < matching ? ref[i * 4 + c] : (c == 3 ? 255 : 20);
    }
    // The bytes above go straight into the texture, so the recount has to follow them; a frame run
    // afterwards then finds the new ratio.
    counter.Recount();
}

// Puts the surface, its change counter and the meter on one object, because the meter is expected
// to find its counter there. Tests move the ratio by hand through FrameAt and read what a single
// frame announces and ticks.
class PaintChangeProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& o = world.CreateObject("Water");
        surface = &o.AddComponent<eng::PaintableSurface>();
        // 100 pixels in all, so one pixel is one per cent and SetRatio's `matching` reads as a
        // percentage.
        surface->textureWidth = surface->textureHeight = 10;
        // Has to come after the size is set and before SetRatio, which writes the full 100 pixels.
        surface->Rebuild();
        counter = &o.AddComponent<eng::ChangeCounter>();
        meter = &o.AddComponent<PaintChangeProgress>();
    }
    // One frame at `matching` % clean; returns the progress broadcasts of that frame.
    std::vector<std::string> FrameAt(int matching) {
        SetRatio(*surface, *counter, matching);
        // Cleared after the recount and right before the frame, so broadcasts left from earlier
        // frames are not taken for this one's.
        bus.Clear();
        testing_support::RunFrames(world, 1);
        return bus.Only({"OnGUIProgressChanged"});
    }
    // A running total since SetUp, so tests compare two readings rather than expect an absolute
    // number.
    int Ticks() const { return haptics.presetCount(eng::HapticPreset::LightImpact); }

    // Declared first, so the folders exist before the world is built and are removed after it is
    // destroyed.
    testing_support::GameFolders folders{1};
    eng::DesktopHaptics& haptics = eng::Haptics::Use(std::make_unique<eng::DesktopHaptics>());
    eng::World world;
    testing_support::BusRecorder bus;
    // Plain pointers to components that the world owns; they are filled in SetUp and must not
    // outlive `world`.
    eng::PaintableSurface* surface = nullptr;
    eng::ChangeCounter* counter = nullptr;
    PaintChangeProgress* meter = nullptr;
};

TEST_F(PaintChangeProgressTest, ProgressRunsFromTheLowestRatioSeenToOne) {
    EXPECT_EQ(meter->changeCounter.get(), counter) << "found on its own object";
    EXPECT_FLOAT_EQ(meter->hapticsPercentage, meter->hapticsFrequency);
    EXPECT_TRUE(FrameAt(70).empty()) << "idle until the subtask starts";

    // The frame before this call already had a ratio of 0.7, yet it must not count as the low: the
    // first row below still expects 0.7 to be new.
    meter->StartUpdatingProgress();
    struct Step {
        int matching;
        bool announced;
        float progress;
    };
    // The rows build on each other, as the lowest ratio carries over. Normally progress is (ratio
    // - low) / (1 - low): at 0.85 with a low of 0.7 that is 0.15 / 0.3 = 0.5. In the frame of a
    // new low, the previous frame's ratio stands in the numerator, which is why 60 % gives 0.625
    // and the very first reading, with 0 before it, goes negative.
    const Step steps[] = {
        {70, true, -7.0f / 3.0f},                    // the stained pool: a new low, (0 - 0.7) / 0.3
        {70, false, 0.0f},                           // 0 is never announced
        {85, true, 0.5f},         {85, true, 0.5f},  // every frame while counting, changed or not
        {60, true, 0.625f},                          // a new low: (0.85 - 0.6) / 0.4
        {100, true, 1.0f},                           // clean: announced, then counting stops
        {100, false, 1.0f},
    };
    for (const Step& s : steps) {
        const auto broadcasts = FrameAt(s.matching);
        // Fatal on a mismatch, because the block below takes broadcasts[0].
        ASSERT_EQ(broadcasts.size(), s.announced ? 1u : 0u) << "at " << s.matching << " %";
        EXPECT_NEAR(meter->progress, s.progress, 1e-5f) << "at " << s.matching << " %";
        if (s.announced) {
            const std::string& b = broadcasts[0];
            // The recorder keeps a broadcast as text such as OnGUIProgressChanged(1.0); the number
            // starts after the bracket and stof stops at the closing one.
            const float value = std::stof(b.substr(b.find('(') + 1));
            EXPECT_FLOAT_EQ(value, meter->progress);
        }
    }
    EXPECT_FALSE(meter->calculateProgress);
    // The table ends with a second frame at 100 %, so a meter that kept counting would have played
    // this twice.
    EXPECT_EQ(haptics.presetCount(eng::HapticPreset::Success), 1);
    EXPECT_FLOAT_EQ(meter->tmp, 1.0f);
}

TEST_F(PaintChangeProgressTest, AJumpOverSeveralStepsTicksOnceAFrame) {
    meter->calculateProgress = true;
    FrameAt(0);  // the low: progress 0 from here on is the ratio itself
    // Read after the frame that sets the low, so the total at the end covers the table's rows
    // alone.
    const int before = Ticks();
    struct Step {
        int matching;
        int ticks;
    };
    // From 5 to 37 the progress passes 0.1, 0.2 and 0.3. One step is worked off per frame, so
    // three frames tick and the fourth is quiet although the ratio stays at 37. The next step is
    // 0.4: 39 falls short and 40 reaches it.
    const Step steps[] = {{5, 0}, {37, 1}, {37, 1}, {37, 1}, {37, 0}, {39, 0}, {40, 1}};
    for (const Step& s : steps) {
        const int at = Ticks();
        FrameAt(s.matching);
        EXPECT_EQ(Ticks() - at, s.ticks) << "at " << s.matching << " %";
    }
    EXPECT_EQ(Ticks() - before, 4);
}

TEST_F(PaintChangeProgressTest, APoolCountedCleanIsDrawnCleanWithoutTheFaintTraceTheThresholdLetsThrough) {
    meter->calculateProgress = true;
    // A stained frame first, so the meter has a low of 0.4 and the later 100 % is a real climb,
    // not a pool that was clean from the start.
    FrameAt(40);
    // Every pixel within the counter's threshold of the clean look, half of them not exactly.
    std::uint8_t* p = surface->texture().data();
    const std::uint8_t* ref = surface->reference().data();
    for (int i = 0; i < 100; ++i) {
        // Alpha is left alone. The subtraction needs reference channels of at least 12, as a
        // smaller value would wrap round to a bright one and fall outside the threshold.
        for (int c = 0; c < 3; ++c)
            p[i * 4 + c] = static_cast<std::uint8_t>(ref[i * 4 + c] - (i % 2 == 0 ? 12 : 0));
    }
    counter->Recount();
    // The premise of the test: the counter already reports 1 while 50 of the 100 pixels are still
    // 12 steps too dark.
    ASSERT_FLOAT_EQ(counter->ratio(), 1.0f);
    testing_support::RunFrames(world, 1);
    EXPECT_FALSE(meter->calculateProgress) << "done";
    // Compares all 400 bytes, 100 pixels of four, because the ratio alone would accept the
    // leftover difference.
    EXPECT_EQ(std::memcmp(surface->texture().data(), surface->reference().data(), 400), 0)
        << "at 100 % the pool shows no stain";
}

TEST_F(PaintChangeProgressTest, ACleanPoolIsDoneAtItsFirstReadingAndAMissingCounterStaysSilent) {
    meter->calculateProgress = true;
    EXPECT_EQ(FrameAt(100), (std::vector<std::string>{"OnGUIProgressChanged(1.0)"}))
        << "nothing lowered the ratio: done, not 0 / 0";
    EXPECT_FALSE(meter->calculateProgress);

    // The first meter has just stopped, so a broadcast in the next frame could come only from this
    // one, which has no counter on its object.
    auto& bare = world.CreateObject("Bare").AddComponent<PaintChangeProgress>();
    bare.calculateProgress = true;
    EXPECT_TRUE(FrameAt(50).empty());
    // Still switched on: a missing counter is not taken for a finished pool.
    EXPECT_TRUE(bare.calculateProgress);
}

TEST_F(PaintChangeProgressTest, TheMeterCountsAChannelOfTheGivenOrEveryLiveCounter) {
    auto& channels = surface->object().AddComponent<eng::ChannelCounter>();
    // SetRatio recounts the change counter it is given, so the channel counter on the same surface
    // needs its own recount after it.
    SetRatio(*surface, *counter, 37);
    channels.Recount();
    // No counters are assigned yet, so the cases below run on the live ones it finds, here the
    // single one with 100 pixels.
    auto& percent = world.CreateObject("Meter").AddComponent<PaintProgress>();
    struct Case {
        PaintProgress::ChannelType channel;
        bool inverse;
        int decimals;
        float percent;
    };
    // Dark pixels are (20, 20, 20, 255): the alpha of every pixel matches.
    const Case cases[] = {
        {PaintProgress::ChannelType::Alpha, false, 0, 100.0f},
        {PaintProgress::ChannelType::Red, false, 0, 37.0f},
        {PaintProgress::ChannelType::Red, true, 2, 63.0f},
        {static_cast<PaintProgress::ChannelType>(7), false, 0, 0.0f},
        {static_cast<PaintProgress::ChannelType>(7), true, -1, 100.0f},
    };
    // Inverse turns the share round, so 37 becomes 63. Channel value 7 matches nothing: 0, or 100
    // when inverted. A negative number of decimals must still leave that 100 whole.
    for (const Case& c : cases) {
        percent.Channel() = c.channel;
        percent.Inverse() = c.inverse;
        percent.DecimalPlaces() = c.decimals;
        testing_support::RunFrames(world, 1);
        EXPECT_FLOAT_EQ(percent.percent, c.percent) << static_cast<int>(c.channel) << " " << c.inverse;
    }
    // The settings of the last case still apply, so the count is inverted as well: 0 matching
    // pixels of 100 read as 100 of 100.
    percent.Format() = "{COUNT} of {TOTAL}: {PERCENT} %";
    EXPECT_EQ(percent.Text(), "100 of 100: 100 %");
    EXPECT_FLOAT_EQ(percent.GetCurrentProgress(), 1.0f);

    // Truncated, not rounded: 2 of 3 pixels.
    auto& other = world.CreateObject("Three").AddComponent<eng::PaintableSurface>();
    other.textureWidth = 3;
    other.textureHeight = 1;
    other.Rebuild();
    auto& third = other.object().AddComponent<eng::ChannelCounter>();
    // One of three pixels loses its red, leaving 2 / 3 = 66.66... %. With one decimal, cutting
    // gives 66.6 where rounding would give 66.7.
    other.texture().SetPixel(0, 0, {0, 0, 0, 255});
    third.Recount();
    // An explicit list replaces the search, which keeps the first surface's 37 of 100 out of this
    // reading.
    percent.Counters() = {eng::Ref<eng::ChannelCounter>(third)};
    percent.Channel() = PaintProgress::ChannelType::Red;
    percent.Inverse() = false;
    percent.DecimalPlaces() = 1;
    testing_support::RunFrames(world, 1);
    EXPECT_FLOAT_EQ(percent.percent, 66.6f);
}

// A plot with a pool (or none) and a stain randomizer of five stampers over it.
std::string PoolPlot(bool withPool) {
    std::string stampers;
    // Side by side along x at height 1, which is less than the cast distance of 2, so the water
    // near height 0 is within reach.
    const float xs[] = {-1.5f, -0.7f, 0.0f, 0.7f, 1.5f};
    for (int i = 0; i < 5; ++i) {
        // The comma goes before the second and later entries, since JSON allows none after the
        // last. The names S0 to S4 have to match the stainDecals paths further down.
        stampers +=
            std::string(i > 0 ? ", " : "") + R"({"name": "S)" + std::to_string(i) +
            R"(", "transform": {"position": [)" + std::to_string(xs[i]) +
            R"(, 1, 0]}, "components": [{"type": "DecalStamper", "radius": 0.4, "castDistance": 2}]})";
    }
    // `withPool` decides only whether the controller lists the pool as a subtask; the pool, its
    // counter and the stampers are there either way, so the test without a subtask can still read
    // the ratio. The 160 x 100 texture over a 4 x 2.5 pool keeps its pixels square, 40 to a unit.
    return R"({"name": "Plot", "components": [{"type": "BuildingPlot"}], "children": [
        {"name": "Pool", "components": [{"type": "PoolCleaningSubtask", "ToolCenterPositionTransform": "Pool",
                                         "paintChangeProgress": "Pool/Water"}],
         "children": [
           {"name": "Cam", "components": [{"type": "VirtualCamera"}]},
           {"name": "Water", "transform": {"scale": [4, 0.1, 2.5]},
            "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer"},
              {"type": "PaintableSurface", "textureWidth": 160, "textureHeight": 100, "look": "Tiles"},
              {"type": "ChangeCounter", "threshold": 0.1}, {"type": "PaintChangeProgress"}]}]},
        {"name": "Stains", "components": [{"type": "PoolStainsRandomizer", "maxOffset": [0.3, 0.3],
           "stainDecals": ["Stains/S0", "Stains/S1", "Stains/S2", "Stains/S3", "Stains/S4"]}],
         "children": [)" +
           stampers + R"(]},
        {"name": "Minigames", "children": [
          {"name": "P", "components": [{"type": "PoolCleaningController", "subtasks": [)" +
           (withPool ? R"("Pool")" : "") + R"(]}]},
          {"name": "C", "components": [{"type": "CarRemovalController", "subtasks": []}]},
          {"name": "G", "components": [{"type": "GarbageRemovalController", "subtasks": []}]},
          {"name": "D", "components": [{"type": "DrunksController", "subtasks": []}]},
          {"name": "H", "components": [{"type": "HotItemController", "subtasks": []}]}]}]})";
}

// A plot whose only subtask is the repository's pool prop.
std::string RepositoryPoolPlot() {
    // The pool sits under Yard, so its subtask path has two parts. The plot has no randomizer of
    // its own; the stains come with the template.
    return R"({"name": "Plot", "components": [{"type": "BuildingPlot"}], "children": [
        {"name": "Yard", "children": [{"template": "props/pool.json", "name": "Pool"}]},
        {"name": "Minigames", "children": [
          {"name": "P", "components": [{"type": "PoolCleaningController", "subtasks": ["Yard/Pool"]}]},
          {"name": "C", "components": [{"type": "CarRemovalController", "subtasks": []}]},
          {"name": "G", "components": [{"type": "GarbageRemovalController", "subtasks": []}]},
          {"name": "D", "components": [{"type": "DrunksController", "subtasks": []}]},
          {"name": "H", "components": [{"type": "HotItemController", "subtasks": []}]}]}]})";
}

class PoolCleaningTest : public ::testing::Test {
protected:
    void Start(bool withPool) { Start(PoolPlot(withPool)); }
    // Both files have to be written before LoadScene reads the scene. The three building sizes
    // share one slot, so the plot lands there whatever its size. No frame is run here; tests run
    // some before they look for the plot's objects.
    void Start(const std::string& plot) {
        folders.content.Write("plots/plot_0.json", plot);
        folders.content.Write("scenes/game.json", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "TimeManager", "components": [{"type": "TimeManager"}]},
            {"name": "LevelManager", "components": [{"type": "LevelManager", "smallBuildingSlot": "Slot",
               "mediumBuildingSlot": "Slot", "bigBuildingSlot": "Slot"}]},
            {"name": "Slot"}]})");
        eng::LoadScene(world, "scenes/game.json");
    }
    // Searches anew at each call and does not check for null, so the plot must have been spawned
    // by then.
    eng::ChangeCounter& Counter() { return *world.FindObject("Water")->Find<eng::ChangeCounter>(); }
    // Sweeps `brush` over rows `rowStep` apart across the x-z rectangle, each row in ten frames.
    void Sweep(eng::PaintBrush& brush, glm::vec2 half, float rowStep) {
        // The extra 0.01 keeps the last row when the added steps drift slightly past the edge.
        // Half 1.2 with steps of 0.4 gives seven rows from -1.2 to 1.2, each of eleven positions,
        // so 77 frames.
        for (float z = -half.y; z <= half.y + 0.01f; z += rowStep) {
            for (int i = 0; i <= 10; ++i) {
                const float x = -half.x + 2.0f * half.x * static_cast<float>(i) / 10.0f;
                brush.transform().SetPosition({x, 0.3f, z});
                // A frame after each move, as the brush paints during the world's update; moving
                // it twice in between would skip a position.
                testing_support::RunFrames(world, 1);
            }
        }
    }

    testing_support::GameFolders folders{1};
    eng::World world;
    testing_support::BusRecorder bus;
};

TEST_F(PoolCleaningTest, ThreeOfFiveStampersStainThePoolOneAFrameThenTheRandomizerGoes) {
    Start(true);
    eng::Ref<PoolStainsRandomizer> randomizer;
    std::vector<std::size_t> left;
    // Eight frames leave room for the spawn before the randomizer's four. The comparison below
    // reads four entries from the first 4 on, so that one has to appear by the fifth frame.
    for (int frame = 0; frame < 8; ++frame) {
        testing_support::RunFrames(world, 1);
        // Looked up again until the plot is there. Once the object is destroyed the reference
        // tests false, the search finds nothing, and 99 is recorded, just as before the spawn.
        if (!randomizer) {
            if (auto* o = world.FindObject("Stains"))
                randomizer = eng::Ref<PoolStainsRandomizer>(o->Find<PoolStainsRandomizer>());
        }
        left.push_back(randomizer ? randomizer->stainDecals.size() : 99);
    }
    // From its first frame: 4, 3, 2 stampers left; in the next frame it removes its object
    // (at the frame's end), so the fifth frame runs without it.
    const auto first = std::find(left.begin(), left.end(), 4u);
    ASSERT_NE(first, left.end());
    EXPECT_EQ(std::vector<std::size_t>(first, first + 4), (std::vector<std::size_t>{4, 3, 2, 99}));
    EXPECT_EQ(world.FindObject("S0"), nullptr) << "the stampers went with it";
    // A range rather than one number, since the stained share depends on where the three stamps
    // fall and how much they overlap.
    EXPECT_LT(Counter().ratio(), 0.97f);
    EXPECT_GT(Counter().ratio(), 0.5f);
}

TEST_F(PoolCleaningTest, APlotWithoutAPoolSubtaskStampsNoStains) {
    Start(false);
    // Longer than the stamping takes in a plot that has the subtask, so an untouched list means it
    // never began.
    testing_support::RunFrames(world, 8);
    auto* stains = world.FindObject("Stains");
    ASSERT_NE(stains, nullptr) << "the randomizer stays";
    EXPECT_EQ(stains->Find<PoolStainsRandomizer>()->stainDecals.size(), 5u);
    EXPECT_FLOAT_EQ(Counter().ratio(), 1.0f);
}

TEST_F(PoolCleaningTest, ASpongeSweptOverTheStartedPoolFinishesTheSubtask) {
    Start(true);
    testing_support::LogCapture log;
    testing_support::RunFrames(world, 6);
    // Makes sure there is something to scrub; on a clean pool the sweep would prove nothing.
    ASSERT_LT(Counter().ratio(), 1.0f);
    LevelManager::instance()->StartSubtask();
    // One frame with the stains still in place, so the meter takes its low before the sponge
    // starts.
    testing_support::RunFrames(world, 1);
    auto& sponge = world.CreateObject("Sponge").AddComponent<eng::PaintBrush>();
    // No pointer is pressed in this test, so the brush has to paint without one.
    sponge.whilePointerHeld = false;
    sponge.radius = 0.35f;
    sponge.hardness = 0.6f;
    // The sponge is 0.7 across and the rows lie 0.4 apart, so neighbouring rows overlap and leave
    // no strip between them.
    Sweep(sponge, {2.3f, 1.2f}, 0.4f);
    EXPECT_FLOAT_EQ(Counter().ratio(), 1.0f);
    const auto done = bus.Only({"OnMinigameTaskDone"});
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NE(done[0].find("PoolCleaning 0 Pool"), std::string::npos);
    EXPECT_TRUE(log.Contains("SubtaskDone PoolCleaning"));
    const auto progress = bus.Only({"OnGUIProgressChanged"});
    ASSERT_FALSE(progress.empty());
    // The last one recorded is still 1.0 because the meter stops announcing once it is done, even
    // if the sweep goes on.
    EXPECT_EQ(progress.back(), "OnGUIProgressChanged(1.0)");
}

TEST_F(PoolCleaningTest, TheRepositoryPoolLooksTiledGetsDarkBlotchesAndScrubsClean) {
    testing_support::CopyRepositoryContent(folders.content, {"props/pool.json", "layers.json"});
    // Has to follow the copy, so that names such as Paint, used for the sponge's mask below, are
    // looked up in the repository's layers.json.
    eng::Layers::Reload();
    Start(RepositoryPoolPlot());
    testing_support::RunFrames(world, 6);
    EXPECT_EQ(world.FindObject("Stains"), nullptr) << "the randomizer is done and gone";
    ASSERT_NE(world.FindObject("Water"), nullptr);
    auto& surface = *world.FindObject("Water")->Find<eng::PaintableSurface>();
    // The mesh must draw the very texture the brush and stampers change; otherwise the pixel
    // checks below would say nothing about what is seen.
    ASSERT_EQ(world.FindObject("Water")->Find<eng::MeshRenderer>()->texture(), surface.sharedTexture());
    // Tiles: joints lighter than the tiles; stains darker than both.
    const eng::Texture& clean = surface.reference();
    const auto brightness = [](eng::Texture::Color32 c) { return c.x + c.y + c.z; };
    EXPECT_GT(brightness(clean.GetPixel(1, 1)), brightness(clean.GetPixel(16, 16)));
    int dark = 0;
    // Steps of two both ways look at a quarter of the pixels, so 800 dark hits stand for about
    // 3200.
    for (int y = 0; y < surface.height(); y += 2) {
        for (int x = 0; x < surface.width(); x += 2) {
            // Measured against the clean look of the same pixel, so the lighter joints do not hide
            // a stain, nor the darker tiles pass for one.
            if (brightness(surface.texture().GetPixel(x, y)) < brightness(clean.GetPixel(x, y)) / 2) ++dark;
        }
    }
    EXPECT_GT(dark, 800) << "three blotches of the pool's size";
    const float stained = Counter().ratio();
    EXPECT_GT(stained, 0.6f);
    EXPECT_LT(stained, 0.97f);

    LevelManager::instance()->StartSubtask();
    // The sponge of content/scenes/tools.json.
    auto& sponge = world.CreateObject("Sponge").AddComponent<eng::PaintBrush>();
    sponge.whilePointerHeld = false;
    sponge.radius = 0.35f;
    sponge.hardness = 0.6f;
    sponge.opacity = 0.35f;
    sponge.layerMask = eng::LayerSet::Named("Paint");
    // Seven rows from -1.1 to 1.0; the next would be at 1.35, beyond the limit of 1.11. The
    // sponge's radius covers the rest of the way to the edge.
    Sweep(sponge, {1.9f, 1.1f}, 0.35f);
    EXPECT_FLOAT_EQ(Counter().ratio(), 1.0f);
    const auto done = bus.Only({"OnMinigameTaskDone"});
    ASSERT_EQ(done.size(), 1u);
}

}  // namespace
