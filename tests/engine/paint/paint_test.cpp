// The painting module: exact incremental counts under any sequence of stamps, brush strokes
// through the physics casts (world-unit radius, no gaps on a fast stroke, painting towards the
// reference or a colour), decal stampers, and the rectangles left for upload.
#include <gtest/gtest.h>

#include <random>

#include "engine/paint/decal_stamper.h"
#include "engine/paint/paint_brush.h"
#include "engine/paint/paint_counter.h"
#include "engine/paint/paintable_surface.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "support/frames.h"

namespace {

using eng::BrushStamp;
using eng::ChangeCounter;
using eng::ChannelCounter;
using eng::PaintableSurface;

// Turns a threshold from 0 to 1 into steps of an 8-bit channel, rounded to the nearest: 0.05 gives
// 12.75 and so 13, 0.35 gives 89.25 and so 89. The counts are compared exactly, so this rounding
// has to agree with the counters' own.
int Level(float threshold) { return static_cast<int>(std::lround(threshold * 255.0f)); }

// A flat slab whose top face (y = 0.05) is the surface: 4 x 2 world units.
class PaintTest : public ::testing::Test {
protected:
    // The scaled box is centred on the origin and spans x from -2 to 2 and z from -1 to 1. Its
    // collider is what the brush and stamper casts hit; stamps passed straight to Paint do not
    // need it.
    PaintableSurface& MakeSurface(int width, int height, eng::SurfaceLook look = eng::SurfaceLook::Tiles) {
        auto& slab = world.CreateObject("Slab");
        slab.transform().SetLocalScale({4.0f, 0.1f, 2.0f});
        slab.AddComponent<eng::BoxCollider>();
        auto& surface = slab.AddComponent<PaintableSurface>();
        surface.textureWidth = width;
        surface.textureHeight = height;
        surface.look = look;
        surface.tileTexels = 8;
        surface.color = {0.5f, 0.75f, 0.9f, 1.0f};
        // The fields take effect through Rebuild, so it comes after them; a test that changes one
        // later has to call it again.
        surface.Rebuild();
        return surface;
    }
    // The brush works without a pointer, so each frame run by a test can paint. Its paint target
    // stays at the default, which restores the reference.
    eng::PaintBrush& MakeBrush(const glm::vec3& at) {
        auto& o = world.CreateObject("Brush");
        o.transform().SetPosition(at);
        auto& brush = o.AddComponent<eng::PaintBrush>();
        brush.whilePointerHeld = false;
        return brush;
    }
    // Every pixel, counted from scratch.
    static eng::MatchCounts FullCount(PaintableSurface& s, float threshold, bool perChannel) {
        // The whole texture is the rectangle here, so nothing carried over from earlier stamps
        // enters the result. Callers read .all without perChannel and .channel with it.
        return eng::CountMatches(s.texture(), s.reference(), {0, 0, s.width(), s.height()}, Level(threshold),
                                 perChannel);
    }
    // Tells whether a pixel differs from the reference now, not whether a stamp ever touched it: a
    // pixel that was restored, or painted in its own colour, reads as unpainted.
    static bool Painted(PaintableSurface& s, int x, int y) {
        return s.texture().GetPixel(x, y) != s.reference().GetPixel(x, y);
    }

    eng::World world;
};

// Three counters with different thresholds follow the same random strokes and must equal a full
// recount at every check. The width of 97 is not a multiple of four, so a path that takes four
// pixels at a time has one left over on a full row.
TEST_F(PaintTest, CountsStayEqualToAFullRecountThroughThousandsOfRandomStamps) {
    PaintableSurface& surface = MakeSurface(97, 61);
    auto& change = surface.object().AddComponent<ChangeCounter>();
    change.threshold = 0.1f;
    auto& loose = surface.object().AddComponent<ChangeCounter>();
    loose.threshold = 0.35f;
    auto& channels = surface.object().AddComponent<ChannelCounter>();
    channels.threshold = 0.05f;
    EXPECT_FLOAT_EQ(change.ratio(), 1.0f) << "untouched: everything matches";

    // The seed is fixed so that a failing sequence can be run again.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<ChangeCounter*> extra;
    // Stamps keep pointers to these shapes, so the vector is filled before the first stroke and
    // does not grow afterwards.
    std::vector<eng::BlotchShape> blotches;
    for (int i = 0; i < 16; ++i)
        blotches.push_back(eng::BlotchShape::FromSeed(static_cast<std::uint32_t>(i)));
    for (int batch = 0; batch < 1500; ++batch) {
        // Strokes of one to four stamps, partly off the edges, big and tiny, soft and hard.
        std::vector<BrushStamp> stroke(1 + rng() % 4);
        for (BrushStamp& s : stroke) {
            // Centres run from -10 to 107 across and from -10 to 71 down, so some stamps are
            // clipped at each edge.
            s.center = {unit(rng) * 117.0f - 10.0f, unit(rng) * 81.0f - 10.0f};
            s.radius = {0.3f + unit(rng) * 14.0f, 0.3f + unit(rng) * 9.0f};
            s.hardness = unit(rng);
            s.opacity = unit(rng) < 0.3f ? 1.0f : unit(rng);
            s.towardsReference = unit(rng) < 0.5f;
            s.color = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                       static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())};
            s.blotch = unit(rng) < 0.25f ? &blotches[rng() % blotches.size()] : nullptr;
        }
        // The stamps of a stroke go in as one call and may overlap, yet a pixel must not be
        // counted twice.
        surface.Paint(stroke.data(), stroke.size());
        if (batch == 750) {
            // More counters than the four-pixel path keeps: the rest runs one pixel at a time.
            extra.push_back(&surface.object().AddComponent<ChangeCounter>());
            // The counter added just before this one gets no Recount, so joining a surface that is
            // already painted must itself give a correct starting count.
            extra.push_back(&surface.object().AddComponent<ChangeCounter>());
            extra.back()->threshold = 0.0f;
            extra.back()->Recount();  // a new threshold counts from a recount
        }
        // Comparing after batches 49, 99 and so on up to 1499 keeps the test fast. The three first
        // counters are not recounted in between, so an error in their running counts can carry
        // over to the next check.
        if (batch % 50 != 49) continue;
        for (ChangeCounter* c : extra) ASSERT_EQ(c->matching(), FullCount(surface, c->threshold, false).all);
        ASSERT_EQ(change.matching(), FullCount(surface, 0.1f, false).all) << "after batch " << batch;
        ASSERT_EQ(loose.matching(), FullCount(surface, 0.35f, false).all) << "after batch " << batch;
        const eng::MatchCounts perChannel = FullCount(surface, 0.05f, true);
        for (int c = 0; c < 4; ++c) ASSERT_EQ(channels.count(c), perChannel.channel[c]) << "channel " << c;
    }
    EXPECT_GT(change.ratio(), 0.0f);
    EXPECT_LT(change.ratio(), 1.0f) << "the stamps must have left both kinds of pixel";
    EXPECT_EQ(change.total(), 97 * 61);

    // Restoring the surface has to reach the counters as well: all 97 * 61 = 5917 pixels match
    // again without a Recount from the test.
    surface.ResetToReference();
    EXPECT_FLOAT_EQ(change.ratio(), 1.0f);
    EXPECT_EQ(channels.count(3), 97 * 61);
}

// With a total of 0 the ratio has no divisor, and it must read 0 rather than NaN. The world holds
// no ChannelCounter either, so the sum over all of them is empty.
TEST_F(PaintTest, ACounterWithoutASurfaceCountsNothingAndReadsZero) {
    auto& lone = world.CreateObject("Lone").AddComponent<ChangeCounter>();
    EXPECT_EQ(lone.total(), 0);
    EXPECT_FLOAT_EQ(lone.ratio(), 0.0f);
    EXPECT_EQ(ChannelCounter::Sum({}, world).total, 0);
}

// An empty list means every live counter in the world; a list with entries limits the sum to
// those.
TEST_F(PaintTest, ChannelSumsCoverTheGivenCountersOrEveryLiveOne) {
    PaintableSurface& a = MakeSurface(10, 10, eng::SurfaceLook::Plain);
    auto& ca = a.object().AddComponent<ChannelCounter>();
    auto& b = world.CreateObject("Other").AddComponent<PaintableSurface>();
    b.textureWidth = 5;
    b.textureHeight = 4;
    b.Rebuild();
    auto& cb = b.object().AddComponent<ChannelCounter>();
    // Paint red over part of white a: green and blue differ there, red and alpha do not.
    BrushStamp red;
    red.center = {5, 5};
    red.radius = {3, 3};
    red.hardness = 1.0f;
    red.towardsReference = false;
    red.color = {255, 0, 0, 255};
    // MakeSurface gave a tinted colour. Red paint leaves the red channel alone only on white, so
    // the surface is rebuilt in white before the stamp.
    a.color = {1, 1, 1, 1};
    a.Rebuild();
    a.Paint(red);
    const auto both = ChannelCounter::Sum({}, world);
    EXPECT_EQ(both.total, 100 + 20);
    EXPECT_EQ(both.count[0], 120) << "red of a white surface stays 255";
    EXPECT_EQ(both.count[3], 120);
    // A disc of radius 3 covers about 28 texels, so more than 20 of the 120 must have lost their
    // green.
    EXPECT_LT(both.count[1], 120 - 20);
    EXPECT_EQ(both.count[1], both.count[2]);
    EXPECT_EQ(ChannelCounter::Sum({eng::Ref<ChannelCounter>(cb)}, world).total, 20);
    ca.SetEnabled(false);
    EXPECT_EQ(ChannelCounter::Sum({}, world).total, 20) << "a disabled counter is not summed";
}

TEST_F(PaintTest, TheBrushRadiusIsInWorldUnitsWhateverTheTexelDensity) {
    // 400 x 100 texels over 4 x 2 world units: 100 texels a unit along u, 50 along v.
    PaintableSurface& surface = MakeSurface(400, 100, eng::SurfaceLook::Plain);
    surface.object().AddComponent<ChangeCounter>();
    eng::PaintBrush& brush = MakeBrush({0.0f, 0.2f, 0.0f});
    brush.paint = eng::PaintTarget::Color;
    brush.color = {0, 0, 0, 1};
    brush.radius = 0.5f;
    brush.hardness = 1.0f;
    surface.texture().TakeChanges();  // the first upload, whole
    testing_support::RunFrames(world, 1);
    ASSERT_EQ(brush.stampsLastFrame(), 1);
    // Centre (200, 50); the disc reaches 50 texels along u and 25 along v.
    EXPECT_TRUE(Painted(surface, 152, 50));
    // The texels tried lie just either side of the edges: 148 is 52 from the centre where the
    // reach is 50, and 77 is 27 from it where the reach is 25.
    EXPECT_FALSE(Painted(surface, 148, 50));
    EXPECT_TRUE(Painted(surface, 200, 73));
    EXPECT_FALSE(Painted(surface, 200, 77));
    const auto changes = surface.texture().TakeChanges();
    ASSERT_EQ(changes.size(), 1u) << "only the stamp's rectangle goes up";
    // The rectangle starts at 200 - 50 = 150 and 50 - 25 = 25, and is twice the reach in each
    // direction.
    EXPECT_EQ(changes[0], (eng::PixelRect{150, 25, 100, 50}));
}

TEST_F(PaintTest, AFastStrokeLeavesNoGapAndTheSpongeRestoresTheReference) {
    PaintableSurface& surface = MakeSurface(200, 100);
    auto& counter = surface.object().AddComponent<ChangeCounter>();
    // Dirty the whole surface.
    BrushStamp dirt;
    dirt.center = {100, 50};
    // Far larger than the 200 x 100 texture, so the corners are covered too.
    dirt.radius = {400, 400};
    dirt.hardness = 1.0f;
    dirt.towardsReference = false;
    dirt.color = {60, 50, 20, 255};
    surface.Paint(dirt);
    // The checks below read a clean texel as the sponge's work, which holds only if no clean one
    // was left here.
    ASSERT_FLOAT_EQ(counter.ratio(), 0.0f);

    eng::PaintBrush& sponge = MakeBrush({-1.8f, 0.2f, 0.0f});
    sponge.radius = 0.1f;  // 5 texels
    sponge.hardness = 1.0f;
    // This frame sets the stroke's first point; the next one joins the new position to it.
    testing_support::RunFrames(world, 1);
    sponge.transform().SetPosition({1.8f, 0.2f, 0.0f});  // across the surface in one frame
    testing_support::RunFrames(world, 1);
    // The brush travels 3.6 units, or 180 texels, so more than 30 stamps means less than 6 texels
    // from one to the next on average.
    EXPECT_GT(sponge.stampsLastFrame(), 30);
    for (int x = 10; x <= 190; ++x) EXPECT_FALSE(Painted(surface, x, 50)) << "gap at texel " << x;
    EXPECT_GT(counter.ratio(), 0.04f);

    // Off the surface the stroke ends: coming back does not draw a line from where it left.
    sponge.transform().SetPosition({0.0f, 0.2f, 5.0f});
    testing_support::RunFrames(world, 1);
    EXPECT_FALSE(sponge.stroking());
    sponge.transform().SetPosition({0.0f, 0.2f, 0.8f});
    testing_support::RunFrames(world, 1);
    // A stroke still joined to its old end near texel 190 would need many stamps to get here; a
    // single one shows that a new stroke began.
    EXPECT_EQ(sponge.stampsLastFrame(), 1);
    EXPECT_TRUE(Painted(surface, 100, 70)) << "between the two points: untouched";
}

TEST_F(PaintTest, ABrushThatWaitsForThePointerPaintsOnlyWhileItIsHeld) {
    PaintableSurface& surface = MakeSurface(40, 20, eng::SurfaceLook::Plain);
    eng::PaintBrush& brush = MakeBrush({0.0f, 0.2f, 0.0f});
    brush.whilePointerHeld = true;
    brush.paint = eng::PaintTarget::Color;
    testing_support::RunFrames(world, 2);
    EXPECT_FALSE(Painted(surface, 20, 10));
    // The press is queued and takes effect in the next frame. Its position does not steer the
    // brush, which paints below its own object.
    world.input().QueuePointer(eng::Input::PointerEvent::Down, {10, 10});
    testing_support::RunFrames(world, 1);
    EXPECT_TRUE(Painted(surface, 20, 10));
}

TEST_F(PaintTest, ABrushCastsAlongItsOwnAxis) {
    PaintableSurface& surface = MakeSurface(40, 20, eng::SurfaceLook::Plain);
    eng::PaintBrush& brush = MakeBrush({0.0f, 0.05f, 0.0f});
    brush.paint = eng::PaintTarget::Color;
    // Turned as a tool is on the ground: its forward along the surface's normal.
    brush.transform().SetLocalEulerDegrees({-90.0f, 0.0f, 0.0f});
    testing_support::RunFrames(world, 1);
    EXPECT_FALSE(brush.stroking()) << "its own down axis lies along the surface";
    // The cast direction is in the brush's own space. Pitched by -90 degrees, its forward points
    // up, so its own -z is the way down to the slab.
    brush.castDirection = {0.0f, 0.0f, -1.0f};
    testing_support::RunFrames(world, 1);
    EXPECT_TRUE(brush.stroking());
    EXPECT_TRUE(Painted(surface, 20, 10));
}

TEST_F(PaintTest, ADecalStamperPaintsAnIrregularBlotchOnceWhereItFaces) {
    PaintableSurface& surface = MakeSurface(200, 100, eng::SurfaceLook::Plain);
    auto& counter = surface.object().AddComponent<ChangeCounter>();
    // All three stampers share radius and rotation and differ only in position, so that
    // differences between two blotches come from their outlines.
    const auto makeStamper = [this](const char* name, const glm::vec3& at) -> eng::DecalStamper& {
        auto& o = world.CreateObject(name);
        o.transform().SetPosition(at);
        o.transform().SetLocalEulerDegrees({90.0f, 30.0f, 0.0f});  // forward points down
        auto& s = o.AddComponent<eng::DecalStamper>();
        s.radius = 0.4f;
        s.hardness = 1.0f;
        return s;
    };
    eng::DecalStamper& left = makeStamper("Left", {-1.0f, 0.5f, 0.0f});
    eng::DecalStamper& right = makeStamper("Right", {1.0f, 0.5f, 0.0f});
    eng::DecalStamper& off = makeStamper("Off", {10.0f, 0.5f, 0.0f});
    // HitNow paints at once, without a frame being run. At 50 texels a unit, x = -1 lands on texel
    // 50 and x = 1 on texel 150.
    EXPECT_EQ(left.HitNow(), 1);
    const std::int64_t afterOne = counter.matching();
    EXPECT_LT(afterOne, 200 * 100);
    EXPECT_EQ(right.HitNow(), 1);
    // At x = 10 the stamper is past the slab's end at x = 2.
    EXPECT_EQ(off.HitNow(), 0) << "nothing in front of it";
    EXPECT_TRUE(Painted(surface, 50, 50)) << "the centre of the left blotch";
    // Two blotches of the same size are not alike: compare their footprints.
    int differ = 0;
    int inLeft = 0;
    for (int y = 20; y < 80; ++y) {
        for (int x = 0; x < 50; ++x) {
            // The two windows are 100 texels apart, just as the stampers are, so each pair of
            // texels has the same offset from its own blotch's centre.
            const bool a = Painted(surface, 20 + x, y);
            inLeft += a ? 1 : 0;
            differ += a != Painted(surface, 120 + x, y) ? 1 : 0;
        }
    }
    // A full disc of radius 20 texels would cover about 1257, so the limits leave room for an
    // irregular outline.
    EXPECT_GT(inLeft, 300);
    EXPECT_LT(inLeft, 50 * 60) << "a blotch, not the whole square";
    EXPECT_GT(differ, 40);
}

}  // namespace
