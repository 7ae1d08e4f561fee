// Subscriptions: a holder's registrations on the bus, removed by Reset or by its end, and a
// component's listeners following its enabled state.
#include "game/core/subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

using ListenerError = MessengerInternal::ListenerException;

// A listener with one method per signature. All ears of a test write to the same log, so the log
// shows the order of calls across listeners as well as who was called. OnFloat takes a reference
// and OnBool is const, which checks that both forms can be registered.
struct Ear {
    std::string name;
    std::vector<std::string>* log;
    void OnNone() { log->push_back(name); }
    void OnFloat(const float& value) { log->push_back(name + ":" + std::to_string(static_cast<int>(value))); }
    void OnBool(bool) const { log->push_back(name + ":bool"); }
};

// The bus table is global, so each test compares its size at the end with the size at the start.
// An event name left over by one test is thus reported there and does not disturb the next.
class SubscriptionTest : public testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(MessengerInternal::eventTable.size(), tableSizeAtStart_) << "a test left listeners behind";
    }
    // A name is in the table only while it has listeners: removing the last one removes the entry.
    bool Known(const std::string& eventType) const {
        return MessengerInternal::eventTable.contains(eventType);
    }

    std::vector<std::string> log;

private:
    // Set when the fixture is constructed, before the test body can add anything.
    std::size_t tableSizeAtStart_ = MessengerInternal::eventTable.size();
};

TEST_F(SubscriptionTest, ResetAndTheEndRemoveEveryListenerItAddedAndNoOther) {
    Ear mine{"mine", &log};
    Ear other{"other", &log};
    // Registered directly on the bus and ahead of the subscription, so it is called first and has
    // to survive the Reset.
    Messenger<float>::AddListener("Sub.Float", {&other, &Ear::OnFloat});
    {
        Subscription subscription;
        EXPECT_TRUE(subscription.empty());
        subscription.Listen("Sub.None", &mine, &Ear::OnNone)
            .Listen("Sub.Float", &mine, &Ear::OnFloat)
            .Listen("Sub.Bool", static_cast<const Ear*>(&mine), &Ear::OnBool);
        int key = 0;
        // A lambda cannot be compared with another, so the address of key serves as the identity
        // by which it is removed later. The type is written out because it cannot be deduced from
        // a braced list.
        subscription.Listen<float>("Sub.Float", {&key, [this](float) { log.push_back("lambda"); }});
        EXPECT_FALSE(subscription.empty());

        Messenger<>::Broadcast("Sub.None");
        Messenger<float>::Broadcast("Sub.Float", 2.0f);
        Messenger<bool>::Broadcast("Sub.Bool", true);
        // Listeners of one event run in the order they were added: "other:2", then "mine:2", then
        // the lambda.
        EXPECT_EQ(log, (std::vector<std::string>{"mine", "other:2", "mine:2", "lambda", "mine:bool"}));

        subscription.Reset();
        EXPECT_TRUE(subscription.empty());
        EXPECT_FALSE(Known("Sub.None"));
        EXPECT_FALSE(Known("Sub.Bool"));
        log.clear();
        Messenger<float>::Broadcast("Sub.Float", 3.0f);
        EXPECT_EQ(log, (std::vector<std::string>{"other:3"}));

        subscription.Reset();  // nothing left to remove
        subscription.Listen("Sub.None", &mine, &Ear::OnNone);
    }  // the end removes what was added after the Reset
    EXPECT_FALSE(Known("Sub.None"));
    // No subscription owns this listener, so it must be removed by hand or TearDown reports it.
    Messenger<float>::RemoveListener("Sub.Float", {&other, &Ear::OnFloat});
}

TEST_F(SubscriptionTest, AListenerOfTheWrongSignatureThrowsAndIsNotKept) {
    Ear ear{"ear", &log};
    Subscription subscription;
    subscription.Listen("Sub.Mixed", &ear, &Ear::OnBool);
    // The first listener fixed the event's signature as bool, so the float one is refused. Had the
    // subscription recorded it all the same, the Reset below would try to remove something the bus
    // never took.
    EXPECT_THROW(subscription.Listen("Sub.Mixed", &ear, &Ear::OnFloat), ListenerError);
    subscription.Reset();  // removes the bool listener only, so nothing throws
    EXPECT_FALSE(Known("Sub.Mixed"));
}

TEST_F(SubscriptionTest, AResetDuringABroadcastKeepsTheBusRules) {
    Ear ear{"ear", &log};
    Subscription subscription;
    int key = 0;
    // The resetter is added first, so it removes both registrations, its own included, while the
    // broadcast still has the ear to call.
    subscription
        .Listen<>("Sub.Snapshot", {&key,
                                   [&] {
                                       log.push_back("resetter");
                                       subscription.Reset();
                                   }})
        .Listen("Sub.Snapshot", &ear, &Ear::OnNone);

    // Removed while the broadcast runs: still called in it, not in the next.
    Messenger<>::Broadcast("Sub.Snapshot");
    // The ear still hears this round because the broadcast works on the listeners it had when it
    // began.
    EXPECT_EQ(log, (std::vector<std::string>{"resetter", "ear"}));
    EXPECT_FALSE(Known("Sub.Snapshot"));
    log.clear();
    Messenger<>::Broadcast("Sub.Snapshot");
    EXPECT_TRUE(log.empty());
}

TEST_F(SubscriptionTest, ARegistrationRemovedBehindItsBackIsReportedNotFatal) {
    Ear ear{"ear", &log};
    Ear other{"other", &log};
    {
        Subscription subscription;
        subscription.Listen("Sub.Gone", &ear, &Ear::OnNone).Listen("Sub.Kept", &other, &Ear::OnNone);
        Messenger<>::RemoveListener("Sub.Gone", {&ear, &Ear::OnNone});
        // The first removal fails (the bus no longer knows the name); the second still happens.
        EXPECT_THROW(subscription.Reset(), ListenerError);
        EXPECT_FALSE(Known("Sub.Kept"));
        EXPECT_TRUE(subscription.empty());
    }
    {
        // Declared outside the inner block so that it is still capturing when the subscription's
        // destructor logs.
        testing_support::LogCapture logs;
        {
            Subscription subscription;
            subscription.Listen("Sub.Gone", &ear, &Ear::OnNone);
            Messenger<>::RemoveListener("Sub.Gone", {&ear, &Ear::OnNone});
        }  // the end cannot throw: it logs
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_EQ(logs.lines[0].level, eng::LogLevel::Error);
        EXPECT_EQ(
            logs.lines[0].text,
            "Attempting to remove listener for type Sub.Gone but Messenger doesn't know about this event "
            "type.");
    }
}

// Listens while enabled, as the game's components do: registered in OnEnabled, let go by the
// subscription bound to it whenever it is disabled (it has no OnDisabled).
inline constexpr Event<> kComponentEvent{"Sub.Component"};

class Listening : public eng::Component {
public:
    // Runs at each enabling. If the earlier registration were not let go in between, every
    // re-enabling would add one more call per broadcast.
    void OnEnabled() override { subscription_.Listen(kComponentEvent, this, &Listening::OnHeard); }
    void OnHeard() { ++heard; }
    int heard = 0;

private:
    // Bound to its own component, which is how it learns that the component was disabled.
    Subscription subscription_{*this};
};

TEST_F(SubscriptionTest, AComponentHearsWhileEnabledAndOnceAfterEachReenabling) {
    eng::Registry::Instance().Component<Listening>("Listening");
    eng::World world;
    eng::SceneObject& object = world.CreateObject("Listener");
    Listening& listening = object.AddComponent<Listening>();

    Messenger<>::Broadcast("Sub.Component");
    listening.SetEnabled(false);
    Messenger<>::Broadcast("Sub.Component");
    listening.SetEnabled(true);
    // Switches off the whole object while the component itself stays enabled; this too must stop
    // the listening.
    object.Switch(false);
    Messenger<>::Broadcast("Sub.Component");
    object.Switch(true);
    Messenger<>::Broadcast(kComponentEvent);
    // The first and the last broadcast are heard, and the two in between fall into disabled
    // periods. A registration doubled by re-enabling would make this 3.
    EXPECT_EQ(listening.heard, 2);

    world.Destroy(object);
    // Destroy takes effect during a frame, so one has to run before the listener can be gone from
    // the bus.
    testing_support::RunFrames(world, 1);
    EXPECT_FALSE(Known("Sub.Component"));
}

}  // namespace
