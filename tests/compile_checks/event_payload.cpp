// The bus refuses a payload other than its event's at compile time. ctest compiles this file
// alone (it is never linked): without TIDY_WRONG_PAYLOAD it must compile, which shows that the
// check itself is set up right; with each numbered case it must fail, naming the mistake.
#include "game/core/event_names.h"
#include "game/core/messenger.h"
#include "game/core/subscription.h"

struct Gauge {
    void OnProgress(float /*progress*/) {}
    void OnShown(bool /*shown*/) {}
};

void Use(Subscription& subscription, Gauge& gauge) {
#if TIDY_WRONG_PAYLOAD == 1
    // A sender with another payload.
    Messenger<bool>::Broadcast(EventName::OnGUIProgressChanged, true);
#elif TIDY_WRONG_PAYLOAD == 2
    // A handler that takes another payload.
    subscription.Listen(EventName::OnGUIProgressChanged, &gauge, &Gauge::OnShown);
#elif TIDY_WRONG_PAYLOAD == 3
    // A listener of another payload added on the bus itself.
    Messenger<bool>::AddListener(EventName::OnGUIProgressChanged,
                                 Messenger<bool>::Listener(&gauge, &Gauge::OnShown));
#elif TIDY_WRONG_PAYLOAD == 4
    // No payload where the event carries one.
    Messenger<>::Broadcast(EventName::OnShowDoneBtn);
#else
    Messenger<float>::Broadcast(EventName::OnGUIProgressChanged, 0.5f);
    Messenger<>::Broadcast(EventName::OnPlotViewTransitionDone);
    subscription.Listen(EventName::OnGUIProgressChanged, &gauge, &Gauge::OnProgress);
    Messenger<bool>::AddListener(EventName::OnShowDoneBtn,
                                 Messenger<bool>::Listener(&gauge, &Gauge::OnShown));
#endif
}
