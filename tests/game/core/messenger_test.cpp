/*
 * Tests the typed messenger: listeners are registered under an event name in a process-wide table,
 * and a broadcast with the same payload types calls them in order. Most tests register Recorder
 * objects that write into one log owned by the fixture, so a single vector shows who was called,
 * with what and when. The table outlives each test, so a test must remove the listeners it adds,
 * and the fixture compares the table size at both ends. The small types at the top give the naming
 * and JSON conversion code a named enum, an unnamed one and a struct to work on.
 */
#include "game/core/messenger.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace messenger_test {

// Has registered value names and a type name of its own, so traces show "Rainy" and error messages
// show Callback<Weather, Weather>.
enum class Weather { Sunny, Rainy };
// Has no registered names, so it is traced as its number. The value 3 differs from its position 0,
// which would expose a conversion that used the index.
enum class Unnamed { Three = 3 };

// Covers a struct with its own TraceArg and, as a pointer to const, a type name built without a
// PayloadTypeName specialisation.
struct Crate {
    int id;
};
// Declared after trace_value.h on purpose: TraceValue must still find it.
nlohmann::json TraceArg(const Crate& crate) { return {{"crate", crate.id}}; }

}  // namespace messenger_test

// The namespace is closed for this macro and for the specialisation below, because PayloadTypeName
// is a global template and can't be specialised from inside messenger_test.
ENG_ENUM_NAMES(messenger_test::Weather, {messenger_test::Weather::Sunny, "Sunny"},
               {messenger_test::Weather::Rainy, "Rainy"})

template <>
struct PayloadTypeName<messenger_test::Weather> {
    // Without a specialisation the name keeps its namespace, as Crate's does in the type name
    // test.
    static std::string Get() { return "Weather"; }
};

namespace messenger_test {
namespace {

using ListenerError = MessengerInternal::ListenerException;
using BroadcastError = MessengerInternal::BroadcastException;

// Appends "<name>" or "<name>:<payload>" to a log shared by the test, so order across
// listeners is visible.
struct Recorder {
    std::string name;
    // Not owned. It points at the log of the fixture, which outlives the recorders made in a test
    // body.
    std::vector<std::string>* log;

    void OnNone() { log->push_back(name); }
    void OnBool(bool value) { log->push_back(name + (value ? ":true" : ":false")); }
    void OnInt(int value) { log->push_back(name + ":" + std::to_string(value)); }
    // std::to_string prints six decimals, so 0.5f is logged as "0.500000".
    void OnFloat(float value) { log->push_back(name + ":" + std::to_string(value)); }
    // A const handler taking its text by reference, registered for the payload type std::string:
    // the handler's parameter need not be spelled like the payload type.
    void OnText(const std::string& text) const { log->push_back(name + ":" + text); }
    void OnWeatherChange(Weather, Weather) { log->push_back(name + ":weather"); }
};

// Every test leaves the process-wide table and the observer as it found them.
class MessengerTest : public testing::Test {
protected:
    // The observer is cleared first because it may capture locals of the test body, which are gone
    // by now. The size check then catches listeners that a test forgot to remove.
    void TearDown() override {
        BroadcastTrace::SetObserver({});
        EXPECT_EQ(MessengerInternal::eventTable.size(), tableSizeAtStart_) << "a test left listeners behind";
    }

    // Listeners are registered with the recorder's address, so a recorder must stay in place,
    // neither moved nor destroyed, until it is removed again.
    Recorder MakeRecorder(std::string name) { return Recorder{std::move(name), &log}; }

    std::vector<std::string> log;

private:
    // Set while the fixture is constructed, before the test body can register anything.
    std::size_t tableSizeAtStart_ = MessengerInternal::eventTable.size();
};

// Fills the event name into an expected message. The message must contain {0}: if it is missing,
// find returns npos and replace throws std::out_of_range.
std::string WithName(std::string message, const std::string& eventType) {
    const std::string placeholder = "{0}";
    message.replace(message.find(placeholder), placeholder.size(), eventType);
    return message;
}

// Each case brings the table into a known state, makes one wrong call, and then checks the
// exception type, its exact text and that the table still works as before.
TEST_F(MessengerTest, MisuseThrowsItsMessageAndLeavesTheTableAsItWas) {
    // What the event's entry holds before the wrong call: no entry, one listener of type
    // Callback<bool>, or an entry without a listener.
    enum class Before { Nothing, BoolListener, EmptyEntry };
    struct Case {
        const char* label;
        Before before;
        std::function<void(const std::string& eventType, Recorder& r)> misuse;
        bool broadcastError;  // BroadcastException, else ListenerException
        std::string message;
    };
    const Case cases[] = {
        {"AddOtherSignature", Before::BoolListener,
         [](const std::string& e, Recorder& r) {
             Messenger<float>::AddListener(e, {&r, &Recorder::OnFloat});
         },
         false,
         "Attempting to add listener with inconsistent signature for event type {0}. Current listeners have "
         "type Callback<bool> and listener being added has type Callback<float>"},
        {"RemoveUnknownName", Before::Nothing,
         [](const std::string& e, Recorder& r) {
             Messenger<>::RemoveListener(e, {&r, &Recorder::OnNone});
         },
         false,
         "Attempting to remove listener for type {0} but Messenger doesn't know about this event type."},
        {"RemoveFromEmptyList", Before::EmptyEntry,
         [](const std::string& e, Recorder& r) {
             Messenger<bool>::RemoveListener(e, {&r, &Recorder::OnBool});
         },
         false, "Attempting to remove listener with for event type {0} but current listener is null."},
        {"RemoveOtherSignature", Before::BoolListener,
         [](const std::string& e, Recorder& r) {
             // The recorder passed in was never registered, yet the expected error is about the
             // signature: types are compared before the listener is looked for.
             Messenger<Weather, Weather>::RemoveListener(e, {&r, &Recorder::OnWeatherChange});
         },
         false,
         "Attempting to remove listener with inconsistent signature for event type {0}. Current listeners "
         "have "
         "type Callback<bool> and listener being removed has type Callback<Weather, Weather>"},
        {"BroadcastRequiredToNobody", Before::Nothing,
         [](const std::string& e, Recorder&) {
             Messenger<bool>::Broadcast(e, true, MessengerMode::REQUIRE_LISTENER);
         },
         true, "Broadcasting message {0} but no listener found."},
        {"BroadcastOtherSignature", Before::BoolListener,
         [](const std::string& e, Recorder&) { Messenger<>::Broadcast(e); }, true,
         "Broadcasting message {0} but listeners have a different signature than the broadcaster."},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A separate name for each case keeps the cases apart in the table and appears in the
        // expected message, for example "Misuse.RemoveUnknownName".
        const std::string eventType = std::string("Misuse.") + c.label;
        Recorder registered = MakeRecorder("registered");
        if (c.before == Before::BoolListener) {
            Messenger<bool>::AddListener(eventType, {&registered, &Recorder::OnBool});
        } else if (c.before == Before::EmptyEntry) {
            // The moment inside AddListener when the name's entry exists with no listener yet.
            MessengerInternal::OnListenerAdding(eventType, MessengerInternal::SignatureOf<Callback<bool>>());
        }
        // Never registered by the setup, so a failed step that added or called it would show up in
        // the log.
        Recorder other = MakeRecorder("other");

        try {
            c.misuse(eventType, other);
            // Reached only if the wrong call returns normally. ADD_FAILURE records the failure
            // without throwing, so the loop goes on with the next case.
            ADD_FAILURE() << "no exception";
        } catch (const ListenerError& error) {
            EXPECT_FALSE(c.broadcastError);
            EXPECT_EQ(error.what(), WithName(c.message, eventType));
        } catch (const BroadcastError& error) {
            EXPECT_TRUE(c.broadcastError);
            EXPECT_EQ(error.what(), WithName(c.message, eventType));
        }
        EXPECT_TRUE(log.empty()) << "a listener was called by a failed step";

        if (c.before == Before::BoolListener) {
            // The listener registered before the wrong call must still be there and still be
            // callable with its own signature.
            Messenger<bool>::Broadcast(eventType, true);
            EXPECT_EQ(log, std::vector<std::string>{"registered:true"});
            Messenger<bool>::RemoveListener(eventType, {&registered, &Recorder::OnBool});
        } else if (c.before == Before::EmptyEntry) {
            // No listener can be removed from an empty entry, so the name is dropped through the
            // internal step that follows a removal.
            MessengerInternal::OnListenerRemoved(eventType);
        }
        // Also covers the cases that began with nothing: a failed removal or broadcast must not
        // create an entry for the name.
        EXPECT_EQ(MessengerInternal::eventTable.count(eventType), 0u);
        log.clear();
    }
}

TEST_F(MessengerTest, BroadcastToNobodyIsSilentUnlessTheModeRequiresAListener) {
    EXPECT_NO_THROW(Messenger<bool>::Broadcast("Silent.Nobody", true));
    EXPECT_NO_THROW(Messenger<>::Broadcast("Silent.Nobody", MessengerMode::DONT_REQUIRE_LISTENER));

    // The default mode is read at each broadcast.
    MessengerInternal::DEFAULT_MODE = MessengerMode::REQUIRE_LISTENER;
    EXPECT_THROW(Messenger<bool>::Broadcast("Silent.Nobody", true), BroadcastError);
    // The default mode is process-wide and TearDown doesn't reset it, so it must be restored here
    // or later tests would throw when they broadcast to nobody. EXPECT_THROW catches the
    // exception, so this line is reached.
    MessengerInternal::DEFAULT_MODE = MessengerMode::DONT_REQUIRE_LISTENER;
    EXPECT_EQ(MessengerInternal::eventTable.count("Silent.Nobody"), 0u);
}

// Covers an empty payload list, a built-in type, library types in their short spelling, an enum
// with its own name and a pointer to const.
TEST_F(MessengerTest, TypeNamesInMessagesAreReadable) {
    const std::pair<std::string, std::string> cases[] = {
        {Callback<>::TypeName(), "Callback<>"},
        {Callback<float>::TypeName(), "Callback<float>"},
        {(Callback<std::string, glm::vec3>::TypeName()), "Callback<std::string, glm::vec3>"},
        {(Callback<Weather, Weather>::TypeName()), "Callback<Weather, Weather>"},
        {Callback<const Crate*>::TypeName(), "Callback<const messenger_test::Crate*>"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST_F(MessengerTest, DuplicatesAreCalledTwiceAndRemovalTakesTheLastEqualOne) {
    Recorder a = MakeRecorder("a");
    Recorder b = MakeRecorder("b");
    const std::string eventType = "Duplicates";
    Messenger<int>::AddListener(eventType, {&a, &Recorder::OnInt});
    Messenger<int>::AddListener(eventType, {&b, &Recorder::OnInt});
    Messenger<int>::AddListener(eventType, {&a, &Recorder::OnInt});

    Messenger<int>::Broadcast(eventType, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    // A fresh listener for the same owner and handler removes the later registration.
    Messenger<int>::RemoveListener(eventType, {&a, &Recorder::OnInt});
    Messenger<int>::Broadcast(eventType, 2);
    // The log keeps growing, so the last two entries belong to this broadcast. Had the first
    // registration of a been removed instead, they would read "b:2", "a:2".
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1", "a:2", "b:2"}));

    // Not registered under this name: silent, nothing changes.
    Recorder stranger = MakeRecorder("stranger");
    // Silent because the name is known and the signature fits. The same call for a name that is
    // unknown throws, as the end of this test shows.
    Messenger<int>::RemoveListener(eventType, {&stranger, &Recorder::OnInt});
    Messenger<int>::RemoveListener(eventType, {&a, &Recorder::OnInt});
    Messenger<int>::RemoveListener(eventType, {&b, &Recorder::OnInt});

    // Removing the last listener forgets the name.
    EXPECT_EQ(MessengerInternal::eventTable.count(eventType), 0u);
    EXPECT_THROW(Messenger<int>::Broadcast(eventType, 3, MessengerMode::REQUIRE_LISTENER), BroadcastError);
    EXPECT_THROW(Messenger<int>::RemoveListener(eventType, {&a, &Recorder::OnInt}), ListenerError);
    // Three calls from the first broadcast and two from the second; the throwing calls added none.
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(MessengerTest, LongListsAreCalledInRegistrationOrder) {
    // More listeners than a broadcast keeps inline; "OnMinigameTaskStart" has nine.
    const std::string eventType = "LongList";
    std::vector<Recorder> recorders;
    // The vector is filled completely before any address is taken. Adding recorders while
    // registering them could reallocate the vector and leave listeners pointing at freed memory.
    for (int i = 0; i < 12; ++i) recorders.push_back(MakeRecorder(std::to_string(i)));
    std::vector<std::string> expected;
    for (Recorder& r : recorders) {
        Messenger<>::AddListener(eventType, {&r, &Recorder::OnNone});
        expected.push_back(r.name);
    }

    Messenger<>::Broadcast(eventType);
    EXPECT_EQ(log, expected);

    for (Recorder& r : recorders) Messenger<>::RemoveListener(eventType, {&r, &Recorder::OnNone});
}

// Ticker and Other have the same layout and the same first virtual function, which the case with
// unrelated classes below relies on.
struct Ticker {
    virtual ~Ticker() = default;
    virtual void OnTick(float) {}
};
struct Other {
    virtual ~Other() = default;
    virtual void OnTick(float) {}
};
// Recorder is not the first base, so a Tidy* and its Recorder* differ as addresses.
struct Tidy : Ticker, Recorder {};

// Equality decides which registration RemoveListener takes off, so two callbacks built separately
// must compare equal when they mean the same owner and handler, and differ otherwise.
TEST_F(MessengerTest, ListenersAreEqualByOwnerAndHandler) {
    Recorder r = MakeRecorder("r");
    Recorder s = MakeRecorder("s");
    Tidy tidy;
    Ticker ticker;
    int key = 0;
    // Each call evaluates the same lambda expression, so both callbacks hold the same closure
    // type. Two lambdas written out separately have different types even if their text is
    // identical, as in the last case.
    const auto sameLambda = [] { return Callback<float>(nullptr, [](float) {}); };

    struct Case {
        const char* label;
        Callback<float> a;
        Callback<float> b;
        bool equal;
    };
    const Case cases[] = {
        {"same owner and member", {&r, &Recorder::OnFloat}, {&r, &Recorder::OnFloat}, true},
        {"other owner", {&r, &Recorder::OnFloat}, {&s, &Recorder::OnFloat}, false},
        {"other member", {&tidy, &Ticker::OnTick}, {&tidy, &Recorder::OnFloat}, false},
        {"owner spelled as derived or base",
         {&tidy, &Recorder::OnFloat},
         {static_cast<Recorder*>(&tidy), &Recorder::OnFloat},
         true},
        // Both are the first virtual function of their class, so the member pointers carry the
        // same bits; the owner pointer is only compared, never used, for Other.
        {"virtual members of unrelated classes",
         {&ticker, &Ticker::OnTick},
         {reinterpret_cast<Other*>(&ticker), &Other::OnTick},
         false},
        {"same key and lambda", sameLambda(), sameLambda(), true},
        {"same key, other lambda", {&key, [](float) {}}, {&key, [](float) {}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.label;
}

TEST_F(MessengerTest, ListenersMayBroadcastDuringABroadcast) {
    const std::string eventType = "Reentrant.Nested";
    int firstKey = 0;
    int secondKey = 0;
    const Callback<int> first{&firstKey, [&](int value) {
                                  log.push_back("first:" + std::to_string(value));
                                  // The check for 1 ends the recursion: the nested broadcast sends
                                  // 2, reaches this listener again and goes no deeper.
                                  if (value == 1) Messenger<int>::Broadcast(eventType, 2);
                              }};
    const Callback<int> second{&secondKey,
                               [&](int value) { log.push_back("second:" + std::to_string(value)); }};
    Messenger<int>::AddListener(eventType, first);
    Messenger<int>::AddListener(eventType, second);

    // The nested broadcast runs to its end before the outer one goes on.
    Messenger<int>::Broadcast(eventType, 1);
    // The outer call logs first:1 and starts the nested broadcast, which logs first:2 and
    // second:2; only then does the outer one reach second:1.
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "first:2", "second:2", "second:1"}));

    // The callbacks are kept in constants because an equal lambda can't be written a second time
    // for the removal.
    Messenger<int>::RemoveListener(eventType, first);
    Messenger<int>::RemoveListener(eventType, second);
}

// Unsubscribes itself from inside its own handler, as a component disabled by the event would.
struct SelfRemover {
    std::vector<std::string>* log;
    void OnTick() {
        log->push_back("self");
        // The name must be the one used by the snapshot test, or the removal would throw inside
        // the broadcast.
        Messenger<>::RemoveListener("Reentrant.Snapshot", {this, &SelfRemover::OnTick});
    }
};

TEST_F(MessengerTest, ABroadcastCallsTheListenersRegisteredWhenItStarted) {
    const std::string eventType = "Reentrant.Snapshot";
    SelfRemover self{&log};
    Recorder late = MakeRecorder("late");
    Recorder added = MakeRecorder("added");
    int remover = 0;
    bool removed = false;
    const Callback<> removerListener{&remover, [&] {
                                         log.push_back("remover");
                                         // Makes the change once. Without this flag the second
                                         // broadcast would register "added" again, and the single
                                         // removal at the end would leave one behind.
                                         if (removed) return;
                                         removed = true;
                                         Messenger<>::RemoveListener(eventType, {&late, &Recorder::OnNone});
                                         Messenger<>::AddListener(eventType, {&added, &Recorder::OnNone});
                                     }};
    Messenger<>::AddListener(eventType, {&self, &SelfRemover::OnTick});
    Messenger<>::AddListener(eventType, removerListener);
    Messenger<>::AddListener(eventType, {&late, &Recorder::OnNone});

    // Removed during the broadcast ("self", "late"): still called in it. Added ("added"): not yet.
    Messenger<>::Broadcast(eventType);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "remover", "late"}));

    log.clear();
    Messenger<>::Broadcast(eventType);
    // "self" and "late" are gone and "added" now runs, after "remover", because new listeners go
    // to the end of the list.
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "added"}));

    // Only these two are still registered; the others were removed during the first broadcast.
    Messenger<>::RemoveListener(eventType, removerListener);
    Messenger<>::RemoveListener(eventType, {&added, &Recorder::OnNone});
}

TEST_F(MessengerTest, AnExceptionFromAListenerEndsTheBroadcastAndReachesTheSender) {
    const std::string eventType = "Throwing";
    int key = 0;
    // Captured by reference, so the listener can be switched from throwing to quiet without being
    // registered again.
    bool armed = true;
    const Callback<float> thrower{&key, [&armed](float) {
                                      if (armed) throw std::runtime_error("listener failed");
                                  }};
    Recorder after = MakeRecorder("after");
    Messenger<float>::AddListener(eventType, thrower);
    Messenger<float>::AddListener(eventType, {&after, &Recorder::OnFloat});

    try {
        Messenger<float>::Broadcast(eventType, 0.5f);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "listener failed");
    }
    // "after" is registered behind the throwing listener, so the exception must have ended the
    // broadcast before its turn.
    EXPECT_TRUE(log.empty());

    armed = false;
    // The exception has not changed the registrations: both listeners are called again and this
    // time the second one is reached.
    Messenger<float>::Broadcast(eventType, 0.5f);
    EXPECT_EQ(log, std::vector<std::string>{"after:0.500000"});

    Messenger<float>::RemoveListener(eventType, thrower);
    Messenger<float>::RemoveListener(eventType, {&after, &Recorder::OnFloat});
}

TEST_F(MessengerTest, TheObserverSeesEachBroadcastThatPassedItsChecksBeforeItsListeners) {
    std::vector<std::string> observed;
    // Receives the event name and the payloads as a JSON array, which is empty for an event
    // without payload.
    BroadcastTrace::SetObserver([&observed](const std::string& eventType, const nlohmann::json& args) {
        observed.push_back(eventType + " " + args.dump());
    });
    int key = 0;
    // Logs how many broadcasts the observer has seen by the time the listener runs. A count of 1
    // on the first broadcast means that the observer was called before it.
    const Callback<float, Weather> listener{
        &key, [&](float, Weather) { log.push_back("listener after " + std::to_string(observed.size())); }};
    Recorder text = MakeRecorder("text");
    Messenger<float, Weather>::AddListener("Trace.Pair", listener);
    Messenger<std::string>::AddListener("Trace.Text", {&text, &Recorder::OnText});

    Messenger<float, Weather>::Broadcast("Trace.Pair", 0.7f, Weather::Rainy);
    Messenger<std::string>::Broadcast("Trace.Text", "tidy");
    // Nobody listens, but the default mode permits that, so the broadcast passes its checks and is
    // traced. The two throwing calls below are not, which leaves three entries.
    Messenger<>::Broadcast("Trace.Unheard");
    EXPECT_THROW(Messenger<>::Broadcast("Trace.Pair"), BroadcastError);
    EXPECT_THROW(Messenger<>::Broadcast("Trace.Unheard", MessengerMode::REQUIRE_LISTENER), BroadcastError);

    EXPECT_EQ(observed, (std::vector<std::string>{R"(Trace.Pair [0.7,"Rainy"])", R"(Trace.Text ["tidy"])",
                                                  "Trace.Unheard []"}));
    EXPECT_EQ(log, (std::vector<std::string>{"listener after 1", "text:tidy"}));

    // An empty function switches tracing off. The next broadcast still reaches its listener, but
    // the observed count stays at 3.
    BroadcastTrace::SetObserver({});
    Messenger<std::string>::Broadcast("Trace.Text", "quiet");
    EXPECT_EQ(observed.size(), 3u);

    Messenger<float, Weather>::RemoveListener("Trace.Pair", listener);
    Messenger<std::string>::RemoveListener("Trace.Text", {&text, &Recorder::OnText});
}

// Floats must keep their short decimal form: 0.7f widened to double would print as
// 0.699999988079071. The text pointer must become a JSON string and not a boolean, and each
// expected value is compared as dumped text.
TEST(TraceValueTest, PayloadsBecomeJson) {
    const char* text = "hi";
    const std::pair<nlohmann::json, std::string> cases[] = {
        {TraceValue(true), "true"},
        {TraceValue(-42), "-42"},
        {TraceValue(0.7f), "0.7"},
        {TraceValue(1e-7f), "1e-07"},
        {TraceValue(0.1), "0.1"},
        {TraceValue(std::string("tidy")), R"("tidy")"},
        {TraceValue(text), R"("hi")"},
        {TraceValue(glm::vec3(0.5f, 0.7f, -1.0f)), "[0.5,0.7,-1.0]"},
        {TraceValue(Weather::Sunny), R"("Sunny")"},
        {TraceValue(Unnamed::Three), "3"},
        {TraceValue(Crate{7}), R"({"crate":7})"},
    };
    for (const auto& [json, expected] : cases) EXPECT_EQ(json.dump(), expected);
}

}  // namespace
}  // namespace messenger_test
