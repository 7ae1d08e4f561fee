// The game's screens as a player sees them, in a window: the plot view's prompt, a subtask's
// tool bar and progress bar, the first level's tutorial hint, the win screen's stars and each
// tool's model in use. Each case plays a script, takes a screenshot and checks the pixels where
// a fault would show.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/spawn.h"
#include "engine/platform/file_system.h"
#include "engine/render/sdl_window.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/core/encryptor.h"
#include "game/register_game.h"
#include "support/game_fixture.h"
#include "support/needs_display.h"
#include "support/temp_folder.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Screenshot {
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, stbi_image_free};

    // RGB at a screen point (pixels, origin bottom left, as the UI's rectangles).
    glm::vec3 At(int x, int y) const {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // Share of the rectangle's pixels within `tolerance` of `color`.
    float Share(const eng::Rect& r, const glm::vec3& color, float tolerance = 0.12f) const {
        int hits = 0;
        int all = 0;
        for (int y = static_cast<int>(r.min.y) + 1; y < static_cast<int>(r.max.y) - 1; ++y) {
            for (int x = static_cast<int>(r.min.x) + 1; x < static_cast<int>(r.max.x) - 1; ++x) {
                ++all;
                if (glm::length(At(x, y) - color) < tolerance) ++hits;
            }
        }
        return all > 0 ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
    // The relative luminance (sRGB) of the pixels of `r`, sorted.
    std::vector<float> Luminances(const eng::Rect& r) const {
        const auto linear = [](float c) {
            return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        };
        std::vector<float> out;
        for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(height, static_cast<int>(r.max.y));
             ++y) {
            for (int x = std::max(0, static_cast<int>(r.min.x));
                 x < std::min(width, static_cast<int>(r.max.x)); ++x) {
                const glm::vec3 c = At(x, y);
                out.push_back(0.2126f * linear(c.x) + 0.7152f * linear(c.y) + 0.0722f * linear(c.z));
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // The contrast ratio between the lightest and the darkest few per cent of `r`: for a label,
    // its letters against what stands right behind them (their outline, or the scene).
    float Contrast(const eng::Rect& r, float share = 0.04f) const {
        const std::vector<float> l = Luminances(r);
        if (l.empty()) return 0.0f;
        const std::size_t k = static_cast<std::size_t>(share * static_cast<float>(l.size()));
        return (l[l.size() - 1 - k] + 0.05f) / (l[k] + 0.05f);
    }
    // The contrast ratio between the typical pixels of two rectangles (their medians).
    float MedianContrast(const eng::Rect& a, const eng::Rect& b) const {
        const std::vector<float> la = Luminances(a);
        const std::vector<float> lb = Luminances(b);
        if (la.empty() || lb.empty()) return 0.0f;
        const float x = la[la.size() / 2] + 0.05f;
        const float y = lb[lb.size() / 2] + 0.05f;
        return std::max(x, y) / std::min(x, y);
    }
};

// Each case plays the game in a process of its own; what the cases share is one probe of the
// display and one loaded game scene that the UI's layout is read from, for the whole suite.
class GameScreensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::WindowSettings settings;
        settings.hidden = true;
        settings.size = {16, 16};
        whyNoWindow_ = std::make_unique<std::string>();
        windowOpens_ = eng::SdlWindow::Open(settings, *whyNoWindow_) != nullptr;
    }
    static void TearDownTestSuite() {
        layout_.reset();
        content_.reset();
        whyNoWindow_.reset();
    }
    void SetUp() override {
        if (!windowOpens_) TIDY_NO_WINDOW(*whyNoWindow_);
    }

    // Plays `script` (a file of tests/app/fixtures/screens, or none) in a window and takes the
    // screenshot of `frame`. A `level` above 0 starts from a save at that level.
    Screenshot Shoot(const std::string& script, int frame, int level = 0) {
        const std::string data = scratch / ("data_" + std::to_string(frame));
        if (level > 0) {
            scratch.Write(
                "data_" + std::to_string(frame) + "/qfpp",
                Encryptor::EncryptBase64(R"({"Level":)" + std::to_string(level) +
                                         R"(,"globalLevelDoneCount":0,"tutorialDone":false,"coins":0,)"
                                         R"("musicOn":true,"sfxOn":true,"hapticOn":true,)"
                                         R"("appQuitTime":0.0,"finishedTutorials":0})"));
        }
        const std::string shot = scratch / ("shot_" + std::to_string(frame) + ".png");
        std::string command = std::string(TIDYPLOT_EXE) + " --size " + std::to_string(kWidth) + "x" +
                              std::to_string(kHeight) + " --data-dir " + data + " --screenshot " + shot +
                              " --at-frame " + std::to_string(frame);
        if (!script.empty())
            command += " --script " + std::string(TIDY_SOURCE_DIR) + "/tests/app/fixtures/screens/" + script;
        command += " 2>>" + (scratch / "stderr.txt");
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
            << eng::ReadTextFile(scratch / "stderr.txt").value_or("");
        Screenshot s;
        int channels = 0;
        s.pixels.reset(stbi_load(shot.c_str(), &s.width, &s.height, &channels, 4));
        EXPECT_TRUE(s.pixels) << shot;
        EXPECT_EQ(s.width, kWidth);
        return s;
    }

    // Where a UI object of the game's canvas lies on a screen of the screenshots' size.
    eng::Rect RectOf(const std::string& name) {
        if (!layout_) {
            content_ = std::make_unique<testing_support::RepositoryContent>();
            RegisterGameTypes();
            eng::WorldSettings settings;
            settings.screen = {kWidth, kHeight};
            layout_ = std::make_unique<eng::World>(settings);
            eng::LoadScene(*layout_, "scenes/game.json");
        }
        for (eng::SceneObject* root : layout_->RootObjects()) {
            eng::SceneObject* found = nullptr;
            root->VisitDepthFirst(true, [&](eng::SceneObject& o) {
                if (o.name() == name) found = &o;
                return found == nullptr;
            });
            if (found != nullptr) return eng::ScreenRectOf(*found).value();
        }
        ADD_FAILURE() << "no UI object " << name;
        return {};
    }
    glm::vec3 ColorOf(const std::string& name) {
        RectOf(name);
        for (eng::SceneObject* root : layout_->RootObjects()) {
            glm::vec3 color(0.0f);
            root->VisitDepthFirst(true, [&](eng::SceneObject& o) {
                if (o.name() != name) return true;
                color = glm::vec3(o.Find<eng::Image>()->color);
                return false;
            });
            if (color != glm::vec3(0.0f)) return color;
        }
        return glm::vec3(0.0f);
    }

    testing_support::TempFolder scratch;

private:
    static inline bool windowOpens_ = false;
    static inline std::unique_ptr<std::string> whyNoWindow_;
    static inline std::unique_ptr<testing_support::RepositoryContent> content_;
    static inline std::unique_ptr<eng::World> layout_;
};

constexpr glm::vec3 kWhite{1.0f, 1.0f, 1.0f};

// Each of the ten plots, its plot view and its first subtask: a frame's draw calls, as --stats
// counts them, stay within what a phone's driver takes in its stride.
TEST_F(GameScreensTest, EveryPlotViewAndItsFirstSubtaskDrawInAtMostSixtyCalls) {
    constexpr int kMaxDrawCalls = 60;
    scratch.Write("tap_to_start.jsonl", R"({"frame": 45, "tap": "TapToStart"})");
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        const std::string data = "calls_" + std::to_string(level);
        scratch.Write(data + "/qfpp",
                      Encryptor::EncryptBase64(R"({"Level":)" + std::to_string(level) +
                                               R"(,"globalLevelDoneCount":0,"tutorialDone":true,"coins":0,)"
                                               R"("musicOn":true,"sfxOn":true,"hapticOn":true,)"
                                               R"("appQuitTime":0.0,"finishedTutorials":0})"));
        const std::string stats = scratch / (data + ".jsonl");
        const std::string command = std::string(TIDYPLOT_EXE) + " --size " + std::to_string(kWidth) + "x" +
                                    std::to_string(kHeight) + " --data-dir " + (scratch / data) +
                                    " --frames 150 --stats " + stats + " --script " +
                                    (scratch / "tap_to_start.jsonl") + " 2>>" + (scratch / "stderr.txt");
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
            << eng::ReadTextFile(scratch / "stderr.txt").value_or("");
        int frames = 0;
        int most = 0;
        std::istringstream lines(eng::ReadTextFile(stats).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find("\"drawCalls\":");
            ASSERT_NE(at, std::string::npos) << line;
            most = std::max(most, std::stoi(line.substr(at + 12)));
            ++frames;
        }
        EXPECT_GE(frames, 100) << "a frame drawn for each frame run";
        EXPECT_LE(most, kMaxDrawCalls);
    }
}

TEST_F(GameScreensTest, ThePlotViewDrawsTheSceneAndThePromptInItsRectangle) {
    const Screenshot shot = Shoot("", 60);
    ASSERT_TRUE(shot.pixels);
    const eng::Rect prompt = RectOf("Prompt");
    EXPECT_GT(shot.Share(prompt, kWhite), 0.05f) << "the prompt's letters";
    EXPECT_GE(shot.Contrast(prompt), 4.5f) << "the prompt reads against the lawn behind it";
    const eng::Rect level = RectOf("LevelLabel");
    EXPECT_GT(shot.Share(level, kWhite), 0.03f) << "the level number's letters";
    EXPECT_GE(shot.Contrast(level), 4.5f) << "the level number against the sky";
    EXPECT_GT(shot.Share(RectOf("CoinCount"), kWhite), 0.01f) << "the coin counter";
    const eng::Rect whole{{0, 0}, {kWidth, kHeight}};
    EXPECT_LT(shot.Share(whole, shot.At(5, 5), 0.02f), 0.6f) << "more than a clear colour";
}

TEST_F(GameScreensTest, ASubtaskShowsItsToolButtonAndTheProgressBarFilledToTheProgress) {
    // Level 3 shows no hint; the tool is not picked yet, so its button still shows.
    const Screenshot shot = Shoot("half_progress.jsonl", 110, 3);
    ASSERT_TRUE(shot.pixels);
    const eng::Rect bar = RectOf("Fill");
    const glm::vec3 fill = ColorOf("Fill");
    const eng::Rect left{bar.min, {bar.center().x - 4, bar.max.y}};
    const eng::Rect right{{bar.center().x + 4, bar.min.y}, bar.max};
    EXPECT_GT(shot.Share(left, fill), 0.9f) << "the filled half";
    EXPECT_LT(shot.Share(right, fill), 0.1f) << "the empty half";
    const eng::Rect button = RectOf("ToolButton_LeafBlower");
    EXPECT_GT(shot.Share(button, ColorOf("ToolButton_LeafBlower"), 0.15f), 0.4f)
        << "the offered tool's button";
    // The button stands out of the lawn, and its icon and its name out of the button.
    const eng::Rect around{{button.min.x - 40, button.min.y}, {button.min.x - 8, button.max.y}};
    EXPECT_GE(shot.MedianContrast(button, around), 1.5f) << "the button against the lawn beside it";
    const eng::Rect icon{{button.min.x + 20, button.center().y - 10}, {button.max.x - 20, button.max.y - 12}};
    EXPECT_GE(shot.Contrast(icon), 3.0f) << "the blower's icon against its button";
    const eng::Rect name{{button.min.x + 10, button.min.y + 4}, {button.max.x - 10, button.min.y + 34}};
    EXPECT_GE(shot.Contrast(name), 4.5f) << "the tool's name against its button";
}

TEST_F(GameScreensTest, TheFirstLevelShowsTheTutorialHintOnTheFirstSubtask) {
    const Screenshot shot = Shoot("tutorial_hint.jsonl", 80);
    ASSERT_TRUE(shot.pixels);
    EXPECT_GT(shot.Share(RectOf("TutorialText"), kWhite), 0.02f) << "the hint's letters";
    EXPECT_GE(shot.Contrast(RectOf("TutorialText")), 4.5f) << "the hint against the plot behind it";
}

TEST_F(GameScreensTest, TheWinScreenShowsAsManyStarsAsTheProgressEarned) {
    struct Case {
        const char* script;
        int stars;
    };
    for (const Case& c : {Case{"win_screen.jsonl", 3}, Case{"win_screen_one_star.jsonl", 1}}) {
        const Screenshot shot = Shoot(c.script, 430 + c.stars);
        ASSERT_TRUE(shot.pixels);
        const glm::vec3 star = ColorOf("Star1");
        int shown = 0;
        for (const char* name : {"Star1", "Star2", "Star3"}) {
            const eng::Rect r = RectOf(name);
            const glm::vec2 size = r.max - r.min;
            const eng::Rect middle{r.center() - size * 0.12f, r.center() + size * 0.12f};
            if (shot.Share(middle, star, 0.15f) < 0.8f) continue;
            ++shown;
            // A star, not a filled square: its five points reach the rectangle's edges, the
            // corners between them stay clear.
            const glm::vec2 corner = size * 0.14f;
            for (const glm::vec2 at : {r.min, glm::vec2(r.max.x - corner.x, r.min.y), r.max - corner,
                                       glm::vec2(r.min.x, r.max.y - corner.y)}) {
                EXPECT_LT(shot.Share(eng::Rect{at, at + corner}, star, 0.15f), 0.1f) << name << " corner";
            }
            const eng::Rect topPoint{{r.center().x - 4, r.max.y - size.y * 0.2f},
                                     {r.center().x + 4, r.max.y - size.y * 0.06f}};
            EXPECT_GT(shot.Share(topPoint, star, 0.2f), 0.5f) << name << " has its top point";
        }
        EXPECT_EQ(shown, c.stars) << c.script;
        EXPECT_GT(shot.Share(RectOf("WinLevel"), kWhite), 0.03f) << "the win screen names the level";
    }
}

TEST_F(GameScreensTest, SettingsShowsItsThreeSwitchesAndTheOneTappedOff) {
    // The gear over play opens Settings; the script then taps the music switch off.
    const Screenshot shot = Shoot("settings.jsonl", 160);
    ASSERT_TRUE(shot.pixels);
    const glm::vec3 on{0.3f, 0.78f, 0.36f};
    const glm::vec3 off{0.62f, 0.64f, 0.7f};
    for (const char* name : {"SoundToggle", "HapticsToggle"}) {
        EXPECT_GT(shot.Share(RectOf(name), on, 0.1f), 0.3f) << name << " shows on";
    }
    const eng::Rect music = RectOf("MusicToggle");
    EXPECT_GT(shot.Share(music, off, 0.1f), 0.3f) << "the music switch shows off";
    // Its knob slid to the left half.
    const eng::Rect left{music.min, {music.center().x, music.max.y}};
    const eng::Rect right{{music.center().x, music.min.y}, music.max};
    EXPECT_GT(shot.Share(left, kWhite, 0.08f), shot.Share(right, kWhite, 0.08f) + 0.2f);
}

TEST_F(GameScreensTest, EachToolShowsItsModelWhereThePlayerDragsIt) {
    // Every subtask's camera looks at its tool centre, so the tool shows around the middle of
    // the screen: there, each model's own colour covers a good part of the picture, a colour
    // that the plot around it does not have (checked against shots with the tools hidden).
    struct Case {
        const char* script;
        int frame;
        int level;
        glm::vec3 color;  // as drawn, lit from above
        const char* part;
        eng::Rect where{{200, 400}, {420, 610}};  // around the middle of the screen
    };
    for (const Case& c :
         {Case{"tool_sponge.jsonl", 395, 4, {0.235f, 0.722f, 0.369f}, "the sponge's scourer"},
          Case{"tool_crane.jsonl", 115, 1, {0.95f, 0.15f, 0.12f}, "the red magnet"},
          Case{"tool_blower.jsonl", 115, 3, {1.0f, 0.58f, 0.13f}, "the blower's motor"},
          // The hand holds the sleeper the finger pressed on, low on the screen.
          Case{
              "tool_hand.jsonl", 255, 3, {0.31f, 0.56f, 1.0f}, "the hand's sleeve", {{180, 220}, {400, 430}}},
          Case{"tool_glass.jsonl", 395, 3, {0.17f, 0.17f, 0.2f}, "the glass's rim"}}) {
        const Screenshot shot = Shoot(c.script, c.frame, c.level);
        ASSERT_TRUE(shot.pixels) << c.script;
        EXPECT_GT(shot.Share(c.where, c.color), 0.015f) << c.part << " in " << c.script;
    }
}

TEST_F(GameScreensTest, TheBlowerBlowsTheGarbageOffThePlotUnderThePointersDrag) {
    // The autoplay player's recorded drag over the first level's garbage: mid-way, pieces and
    // the blower's air are on the lawn; once the subtask is done, the lawn is clear.
    const auto count = [](const Screenshot& shot, auto&& kept) {
        int n = 0;
        for (int y = 300; y < 760; ++y) {
            for (int x = 140; x < kWidth; ++x) n += kept(shot.At(x, y)) ? 1 : 0;
        }
        return n;
    };
    const auto dark = [](glm::vec3 c) { return c.x + c.y + c.z < 0.6f; };                    // the black bags
    const auto pale = [](glm::vec3 c) { return c.x > 0.75f && c.y > 0.8f && c.z > 0.75f; };  // the air
    const Screenshot atWork = Shoot("blower_at_work.jsonl", 100);
    const Screenshot done = Shoot("blower_at_work.jsonl", 470);
    ASSERT_TRUE(atWork.pixels && done.pixels);
    EXPECT_GT(count(atWork, dark), 300) << "a bag still on the lawn";
    EXPECT_GT(count(atWork, pale), 80) << "the air in front of the blower";
    EXPECT_LT(count(done, dark), 20) << "every piece blown away";
    EXPECT_LT(count(done, pale), 20) << "the blower put away";
}

TEST_F(GameScreensTest, HotItemsCarriedToTheirOwnZonesCoolDownThereAndTheZonesGo) {
    // Level 4's six hot items, carried with the magnifying glass across the room, each to the zone
    // of its own colour along the right wall: early on, a heater still glows where it lies on the
    // left and the zones show their highlight; once all six are placed, nothing glows, no
    // highlight is left, and the first pair's magenta shows under its heater on its mat.
    const glm::vec3 hot{0.95f, 0.33f, 0.05f};
    const glm::vec3 highlight{0.42f, 0.97f, 0.55f};  // as drawn, lit from above
    const glm::vec3 magenta{0.92f, 0.22f, 0.75f};
    const eng::Rect heater{{25, 470}, {100, 545}};  // the fourth pair's heater where it lies
    const eng::Rect zones{{335, 130}, {540, 640}};  // the six zones along the right wall
    const eng::Rect firstZone{{340, 140}, {525, 310}};
    const Screenshot early = Shoot("hot_item_over_zone.jsonl", 1200, 3);
    const Screenshot placed = Shoot("hot_item_over_zone.jsonl", 1536, 3);
    ASSERT_TRUE(early.pixels && placed.pixels);
    EXPECT_GT(early.Share(heater, hot, 0.2f), 0.2f) << "the heater glowing where it lay";
    EXPECT_GT(early.Share(zones, highlight, 0.15f), 0.02f) << "the zones shown";
    EXPECT_LT(placed.Share(heater, hot, 0.2f), 0.01f) << "the heater gone from there";
    EXPECT_LT(placed.Share(zones, hot, 0.2f), 0.005f) << "every placed item cooled down";
    EXPECT_LT(placed.Share(zones, highlight, 0.15f), 0.005f) << "every full zone hidden";
    EXPECT_GT(placed.Share(firstZone, magenta, 0.2f), 0.1f) << "the first pair's colour under its item";
}

TEST_F(GameScreensTest, TheSpongeScrubsThePoolsStainsAwayUnderThePointersDrag) {
    // The autoplay player's recorded sweep of the first level's pool, row by row from the near
    // end: half-way, the far rows still show their stains, darker than the clean tiles, and the
    // rows behind the sponge are clean; once the pool is done, a stain the sponge went over is
    // mostly gone.
    const auto count = [](const Screenshot& shot, const eng::Rect& r, auto&& kept) {
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y) {
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
                n += kept(shot.At(x, y)) ? 1 : 0;
        }
        return n;
    };
    const auto brightness = [](const Screenshot& shot, const eng::Rect& r) {
        float sum = 0.0f;
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y) {
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x, ++n) {
                const glm::vec3 c = shot.At(x, y);
                sum += (c.x + c.y + c.z) / 3.0f;
            }
        }
        return sum / static_cast<float>(n);
    };
    // The tiles' blue, lines and shading included, is far brighter than the brown stains,
    // speckled as they are over it; the sponge's green and yellow are not dark either.
    const auto dark = [](glm::vec3 c) { return c.x < 0.5f && c.y < 0.55f && c.z < 0.6f; };
    const auto clean = [](glm::vec3 c) { return c.z > 0.8f && c.y > 0.6f && c.x < 0.75f; };
    const eng::Rect stain{{265, 510}, {335, 545}};         // a far stain, clear of the sponge in both
    const eng::Rect scrubbedRows{{100, 378}, {290, 460}};  // near rows, left of the sponge half-way
    const Screenshot half = Shoot("pool_half_clean.jsonl", 800);
    const Screenshot done = Shoot("pool_half_clean.jsonl", 1150);
    ASSERT_TRUE(half.pixels && done.pixels);
    EXPECT_GT(count(half, stain, dark), 400) << "the stain half-way";
    EXPECT_LT(brightness(half, stain), brightness(half, scrubbedRows) - 0.15f) << "darker than the tiles";
    EXPECT_LT(count(half, scrubbedRows, dark), 20) << "no stain behind the sponge";
    EXPECT_GT(count(half, scrubbedRows, clean), 190 * 82 * 3 / 4) << "clean tiles behind the sponge";
    EXPECT_LT(count(done, stain, dark), count(half, stain, dark) / 2) << "fewer dark pixels after scrubbing";
}

TEST_F(GameScreensTest, TheCraneCarriesTheCarOnItsMagnetOverTheLandingPad) {
    // Pressed and held over the second level's parked car, then dragged towards the pad: the
    // car hangs under the red magnet, off the driveway where it was parked, and the driveway
    // there shows through again.
    const auto share = [](const Screenshot& shot, const eng::Rect& r, auto&& kept) {
        int n = 0;
        int all = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y) {
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x, ++all)
                n += kept(shot.At(x, y)) ? 1 : 0;
        }
        return static_cast<float>(n) / static_cast<float>(all);
    };
    const auto blue = [](glm::vec3 c) { return c.z > 0.55f && c.z > c.x + 0.3f && c.y < 0.75f; };
    const auto red = [](glm::vec3 c) { return c.x > 0.6f && c.y < 0.3f && c.z < 0.3f; };
    const Screenshot shot = Shoot("car_on_magnet.jsonl", 305, 1);
    ASSERT_TRUE(shot.pixels);
    const eng::Rect hanging{{400, 590}, {490, 680}};  // the car's roof and boot, in the air
    const eng::Rect magnet{{430, 672}, {488, 702}};
    const eng::Rect parked{{225, 300}, {300, 430}};  // where the car stood on the driveway
    EXPECT_GT(share(shot, hanging, blue), 0.5f) << "the car in the air";
    EXPECT_GT(share(shot, magnet, red), 0.5f) << "the magnet above it";
    EXPECT_LT(share(shot, parked, blue), 0.05f) << "gone from the driveway";
}

TEST_F(GameScreensTest, ADrunkDraggedByThePointerLeavesWhereItLayAndTheOthersSleepOn) {
    // The middle drunk of level 4's party is pulled by its head to the left across the lawn: its
    // brown trousers, a colour no one else on the plot wears, leave the place where they lay
    // and show where the drag took them.
    const auto count = [](const Screenshot& shot, const eng::Rect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y) {
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
                n += glm::length(shot.At(x, y) - glm::vec3(0.49f, 0.38f, 0.265f)) < 0.12f ? 1 : 0;
        }
        return n;
    };
    const eng::Rect lying{{300, 465}, {385, 495}};
    const eng::Rect draggedTo{{180, 460}, {270, 500}};
    const Screenshot before = Shoot("drunk_dragged.jsonl", 228, 3);
    const Screenshot dragged = Shoot("drunk_dragged.jsonl", 275, 3);
    ASSERT_TRUE(before.pixels && dragged.pixels);
    EXPECT_GT(count(before, lying), 250) << "the trousers where the drunk lies";
    EXPECT_LT(count(dragged, lying), 50) << "gone from there";
    EXPECT_GT(count(dragged, draggedTo), 600) << "pulled along to the left";
    EXPECT_GT(count(dragged, draggedTo), 2 * count(before, draggedTo));
}

}  // namespace
