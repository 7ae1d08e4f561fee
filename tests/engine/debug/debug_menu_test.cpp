// The debug menu that game code fills without knowing how it is drawn.
#include "engine/debug/debug_menu.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"

namespace {

TEST(DebugMenuTest, ItemsComeAndGoWithTheirOwnerAndCallBackSafely) {
    int presses = 0;
    float value = 0.25f;
    // Declared outside the block so that the button can still be pressed by its id after its owner
    // is gone.
    int buttonId = 0;
    {
        eng::DebugMenuItems items;
        items.AddButton("Level", "Win", [&] { ++presses; });
        // The range is passed as 1 to 0 on purpose; setting 3 must still clamp to 1.
        items.AddSlider(
            "Level", "Progress", 1.0f, 0.0f, [&] { return value; }, [&](float v) { value = v; });
        items.AddText("Stats", [] { return std::string("coins 3"); });
        items.AddButton("Level", "Broken", [] { throw std::runtime_error("no plot"); });
        EXPECT_EQ(eng::DebugMenu::Sections(), (std::vector<std::string>{"Level", "Stats"}));
        // Items are listed in the order they were added, across sections, so index 2 is the text
        // and index 3 the throwing button.
        const auto& all = eng::DebugMenu::Items();
        ASSERT_EQ(all.size(), 4u);
        buttonId = all[0].id;
        EXPECT_TRUE(eng::DebugMenu::Press(buttonId));
        EXPECT_EQ(presses, 1);
        EXPECT_TRUE(eng::DebugMenu::Set(all[1].id, 3.0f));
        EXPECT_FLOAT_EQ(value, 1.0f) << "clamped to the slider's range, given either way round";
        EXPECT_EQ(all[2].text(), "coins 3");

        testing_support::LogCapture log;
        EXPECT_FALSE(eng::DebugMenu::Press(all[3].id)) << "a throwing callback is logged, not fatal";
        EXPECT_TRUE(log.Contains("no plot"));
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    }
    EXPECT_TRUE(eng::DebugMenu::Items().empty()) << "the owner removed its items";
    // The callback captured variables of this test, so an id whose owner is gone must be refused
    // without calling it.
    EXPECT_FALSE(eng::DebugMenu::Press(buttonId));
    EXPECT_EQ(presses, 1);
}

}  // namespace
