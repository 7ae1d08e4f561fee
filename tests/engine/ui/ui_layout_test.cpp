// Canvas scaling and UI rectangles: where objects land on screens of several sizes.
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace {

eng::UiRect& Place(eng::SceneObject& object, glm::vec2 anchorLow, glm::vec2 anchorHigh, glm::vec2 origin,
                   glm::vec2 position, glm::vec2 size) {
    auto& rt = object.AddComponent<eng::UiRect>();
    rt.anchorLow = anchorLow;
    rt.anchorHigh = anchorHigh;
    rt.origin = origin;
    rt.offset = position;
    rt.size = size;
    return rt;
}

void ExpectRect(const std::optional<eng::Rect>& rect, glm::vec2 min, glm::vec2 max, const std::string& what) {
    ASSERT_TRUE(rect.has_value()) << what;
    EXPECT_NEAR(rect->min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(rect->min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(rect->max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(rect->max.y, max.y, 1e-3f) << what;
}

TEST(UiLayoutTest, TheCanvasScalesItsReferenceLayoutToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.0f},              // the reference itself
        {540, 960, 0.5f, 0.5f},                // same shape, half size
        {1080, 2400, 0.0f, 1.0f},              // taller phone, follow the width
        {1080, 2400, 1.0f, 1.25f},             // taller phone, follow the height
        {1080, 2400, 0.5f, std::sqrt(1.25f)},  // halfway, in log space
        {2160, 1920, 0.5f, std::sqrt(2.0f)},   // a wide screen
    };
    for (const Case& c : cases) {
        const std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        eng::World world(eng::WorldSettings{1, {c.width, c.height}});
        auto& canvasObject = world.CreateObject("Canvas");
        auto& canvas = canvasObject.AddComponent<eng::Canvas>();
        canvas.heightWeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f) << what;

        // A 300 x 120 button 200 units above the bottom centre keeps its place in proportion.
        auto& button = world.CreateObject("Button", &canvasObject.transform());
        Place(button, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, {0, 200}, {300, 120});
        const float s = c.scale;
        const float centreX = static_cast<float>(c.width) / 2.0f;
        ExpectRect(eng::ScreenRectOf(button), {centreX - 150 * s, 140 * s}, {centreX + 150 * s, 260 * s},
                   what);
        // The canvas object itself covers the screen.
        ExpectRect(eng::ScreenRectOf(canvasObject), {0, 0},
                   {static_cast<float>(c.width), static_cast<float>(c.height)}, what);
    }
}

TEST(UiLayoutTest, AnchorsPivotAndSizeNestUnderTheirParents) {
    eng::World world;  // 1080 x 1920, scale 1
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<eng::Canvas>();
    // A bar stretched along the top with 40-unit margins, 200 high.
    auto& bar = world.CreateObject("Bar", &canvas.transform());
    Place(bar, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 200});
    // A square in the bar's right end, origin at its right edge.
    auto& icon = world.CreateObject("Icon", &bar.transform());
    Place(icon, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {100, 100});
    // A plain container without a UiRect fills its parent; its child fills half of it.
    auto& holder = world.CreateObject("Holder", &bar.transform());
    auto& half = world.CreateObject("Half", &holder.transform());
    Place(half, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    ExpectRect(eng::ScreenRectOf(bar), {40, 1680}, {1040, 1880}, "bar");
    ExpectRect(eng::ScreenRectOf(icon), {930, 1730}, {1030, 1830}, "icon");
    ExpectRect(eng::ScreenRectOf(holder), {40, 1680}, {1040, 1880}, "holder");
    ExpectRect(eng::ScreenRectOf(half), {40, 1680}, {540, 1880}, "half");

    auto& offCanvas = world.CreateObject("World object");
    EXPECT_FALSE(eng::ScreenRectOf(offCanvas).has_value()) << "objects outside a canvas have no UI rectangle";

    const auto tap = eng::TapPointOf(world, "Icon");
    ASSERT_TRUE(tap.has_value());
    EXPECT_NEAR(tap->x, 980.0f, 1e-3f);
    EXPECT_NEAR(tap->y, 1780.0f, 1e-3f);
    icon.Switch(false);
    EXPECT_FALSE(eng::TapPointOf(world, "Icon").has_value()) << "an inactive object cannot be tapped";
    EXPECT_TRUE(eng::ScreenRectOf(icon).has_value()) << "but it keeps its rectangle";
}

}  // namespace
