// Scene singletons, configuration assets and the small static utilities.
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "game/core/audio_configuration.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/levels_configuration.h"
#include "game/core/math_helper.h"
#include "game/core/singleton_behaviour.h"
#include "game/core/transform_ex.h"
#include "game/register_game.h"
#include "support/game_fixture.h"

namespace {

// Passes itself as the template argument so that instance() returns a Janitor pointer and the
// lookup is tied to this type.
class Janitor : public SingletonBehaviour<Janitor> {};

class SingletonTest : public ::testing::Test {
protected:
    // The world is a member and therefore already exists here. The type is registered under its
    // name before a test body first asks for an instance.
    void SetUp() override { eng::Registry::Instance().Component<Janitor>("Janitor"); }
    eng::World world;
};

TEST_F(SingletonTest, AMissingManagerIsCreatedOnceAsAStandBy) {
    Janitor* first = Janitor::instance();
    // With no Janitor in the world, the accessor makes an object named after the type plus a
    // suffix. The checks below show that the second access returns the same one and creates
    // nothing more.
    EXPECT_EQ(first->object().name(), "Janitor_EMERGENCY_SINGLETON");
    EXPECT_EQ(Janitor::instance(), first);
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(SingletonTest, AfterTheCachedOneIsDestroyedTheNextAccessFindsAnother) {
    auto& a = world.CreateObject("A").AddComponent<Janitor>();
    auto& b = world.CreateObject("B").AddComponent<Janitor>();
    EXPECT_EQ(Janitor::instance(), &a);
    // Destroys at once and not at the end of the frame, so the next access already meets a cached
    // instance that is gone. It must then find B and not create a stand-by.
    world.DestroyAtOnce(a.object());
    EXPECT_EQ(Janitor::instance(), &b);
}

TEST(ConfigurationTest, AssetsLoadOnFirstUseAndReloadAfterUnload) {
    testing_support::GameFolders folders(3);
    // The file has to exist before the first call of instance(), because that call is what loads
    // it.
    folders.content.Write("_Configuration/GameplayConfiguration.json",
                          R"({"type": "GameplayConfiguration", "tutorialShowLevels": 5})");
    eng::World world;
    auto gameplay = GameplayConfiguration::instance();
    ASSERT_TRUE(gameplay);
    EXPECT_EQ(gameplay->tutorialShowLevels, 5);
    EXPECT_EQ(gameplay->minimumProgressToDoneButton, 0.8f) << "a field the file leaves out keeps its default";
    EXPECT_EQ(LevelsConfiguration::instance()->allLevels.size(), 3u);
    EXPECT_EQ(LevelsConfiguration::instance()->allLevels[2]->plotPrefab.path, "plots/plot_2.json");

    eng::Resources::UnloadAll();
    // The handle notices that its asset was destroyed and tests false, so it does not dangle.
    EXPECT_FALSE(gameplay) << "the cached asset was destroyed";
    EXPECT_TRUE(GameplayConfiguration::instance()) << "and the accessor loads it again";
}

TEST(ConfigurationTest, AMissingAssetReadsEmptyAndReadingAFieldIsAnError) {
    testing_support::TempContent content;
    // The configuration folder exists but holds only an asset of another type, so the audio lookup
    // finds nothing.
    content.Write("_Configuration/readme.json", R"({"type": "EditorConfiguration"})");
    RegisterGameTypes();
    eng::World world;
    auto audio = AudioConfiguration::instance();
    EXPECT_FALSE(audio);
    // Going through the empty handle throws before GetSoundArray runs. The cast discards the
    // result on purpose.
    EXPECT_THROW(static_cast<void>(audio->GetSoundArray(0)), eng::EmptyRefError);
}

TEST(ConfigurationTest, SoundArraysAsyncPathsRemapAndChildren) {
    AudioConfiguration audio;
    audio._clipsArray_19 = {"whoosh.ogg"};
    EXPECT_EQ(audio.GetSoundArray(19), &audio._clipsArray_19);
    // Indices without an array, negative ones included, give a null pointer and not an exception.
    EXPECT_EQ(audio.GetSoundArray(20), nullptr);
    EXPECT_EQ(audio.GetSoundArray(-1), nullptr);

    // The path is the type name without its "Configuration" ending, placed in the folder.
    EXPECT_EQ(Configuration::AsyncPathFor("AudioConfiguration"), "_Configuration/Audio");
    EXPECT_EQ(Configuration::AsyncPathFor("GameplayConfiguration"), "_Configuration/Gameplay");

    struct RemapCase {
        float value, from1, to1, from2, to2, expected;
    };
    // The result is not clamped: 2 on a 0 to 1 range becomes 20. A reversed target works too: 10 +
    // 0.25 * (0 - 10) = 7.5.
    for (const RemapCase& c : {RemapCase{0.5f, 0, 1, 0, 10, 5}, RemapCase{2, 0, 1, 0, 10, 20},
                               RemapCase{0.25f, 0, 1, 10, 0, 7.5f}, RemapCase{-1, 0, 1, 0, 10, -10}}) {
        EXPECT_FLOAT_EQ(MathHelper::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected);
    }

    eng::World world;
    auto& parent = world.CreateObject("P");
    auto& a = world.CreateObject("A", &parent.transform());
    world.CreateObject("A1", &a.transform());
    auto& b = world.CreateObject("B", &parent.transform());
    b.Switch(false);
    // The flag includes children that are switched off, so B appears only with true. A1 is a
    // grandchild and appears in neither list.
    const auto all = TransformExtensions::QF_GetFirstLevelChildren(parent.transform(), true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->object().name(), "A");
    EXPECT_EQ(all[1]->object().name(), "B");
    EXPECT_EQ(TransformExtensions::QF_GetFirstLevelChildren(parent.transform(), false).size(), 1u);

    TransformEx::QF_DestroyAllChildren(parent.transform());
    // P, A, A1 and B are still counted until a frame runs; then only P is left, as A1 goes with
    // its parent.
    EXPECT_EQ(world.objectCount(), 4u) << "at the end of the frame";
    world.Frame(eng::World::kHeadlessFrameTime);
    EXPECT_EQ(world.objectCount(), 1u);
}

}  // namespace
