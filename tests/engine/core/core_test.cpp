// The engine's bottom layer: references that see their target's end, the seeded generator,
// the frame loop's error barrier and enum names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/guard.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "support/log_capture.h"

namespace {

// Checks small engine helpers on their own, with no world or content folder. Deriving from
// eng::Trackable is what lets a reference notice that its target has gone; the test destroys the
// target through its unique_ptr while references remain. The generator test draws from two
// instances in step, so each draw on one needs the same draw on the other. Exceptions are thrown
// inside GuardedCall and counted through a log capture set up beforehand.
struct Crate : eng::Trackable {
    int weight = 3;
};

enum class Lid : std::int32_t { Open = 0, Shut = 1 };

}  // namespace

// The order of the pairs is the order in which EnumMemberList joins the names.
ENG_ENUM_NAMES(Lid, {Lid::Open, "Open"}, {Lid::Shut, "Shut"})

namespace {

TEST(RefTest, AReferenceEmptiesWhenItsTargetIsDestroyedAndSaysSoWhenUsed) {
    auto crate = std::make_unique<Crate>();
    eng::Ref<Crate> ref(*crate);
    const eng::Ref<Crate> copy = ref;
    EXPECT_EQ(ref->weight, 3);
    crate.reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(copy.get(), nullptr);
    try {
        (void)ref->weight;
        FAIL() << "a destroyed target was reached";
    } catch (const eng::EmptyRefError& e) {
        EXPECT_NE(std::string(e.what()).find("destroyed"), std::string::npos) << e.what();
    }
    // A reference that was never set throws the same error type as one whose target was destroyed.
    const eng::Ref<Crate> never;
    EXPECT_THROW((void)never->weight, eng::EmptyRefError);
}

TEST(RandomTest, TheSameSeedGivesTheSameNumbersAndRangesKeepTheirBounds) {
    eng::Random a(7);
    eng::Random b(7);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        const int n = a.Between(-3, 4);
        EXPECT_EQ(n, b.Between(-3, 4));
        EXPECT_GE(n, -3);
        EXPECT_LT(n, 4);  // the upper bound of an integer range is never drawn
        first.push_back(n);
        const float f = a.Between(2.0f, 5.0f);
        EXPECT_EQ(f, b.Between(2.0f, 5.0f));
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 5.0f);
    }
    EXPECT_NE(std::count(first.begin(), first.end(), 3), 0);  // every value comes up
    EXPECT_NE(std::count(first.begin(), first.end(), -3), 0);
    EXPECT_EQ(a.Between(5, 5), 5);  // an empty range gives its start
    EXPECT_EQ(a.Between(5, 2), 5);
    // The next draw has to use the same range as the very first one, since it is compared with
    // that number.
    a.Seed(7);
    EXPECT_EQ(a.Between(-3, 4), first.front());  // reseeding starts the sequence over
}

TEST(GuardedCallTest, AnExceptionIsLoggedAsAnErrorWithItsMessageAndGoesNoFurther) {
    testing_support::LogCapture log;
    EXPECT_TRUE(eng::GuardedCall([] {}));
    EXPECT_FALSE(eng::GuardedCall([] { throw std::runtime_error("the lid is stuck"); }));
    // An int does not derive from std::exception, so the barrier must also stop exceptions that
    // carry no message.
    EXPECT_FALSE(eng::GuardedCall([] { throw 42; }));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("the lid is stuck"));
}

TEST(EnumNamesTest, NamesParseBackAndAValueWithoutANameShowsItsNumber) {
    EXPECT_EQ(eng::EnumName(Lid::Shut), "Shut");
    EXPECT_EQ(eng::EnumName(static_cast<Lid>(9)), "9");
    Lid lid = Lid::Open;
    EXPECT_TRUE(eng::ParseEnum("Shut", lid));
    EXPECT_EQ(lid, Lid::Shut);
    EXPECT_FALSE(eng::ParseEnum("shut", lid));  // exact names only
    // A failed parse leaves the output as it was.
    EXPECT_EQ(lid, Lid::Shut);
    EXPECT_EQ(eng::EnumMemberList<Lid>(), "Open, Shut");
}

}  // namespace
