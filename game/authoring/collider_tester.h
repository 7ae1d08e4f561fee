#pragma once
// An editor utility for checking collisions: on every contact that begins or lasts it logs the
// other object and its layer ("CollsionEnter Crate  Default") and, when the contact has a point,
// draws a green debug line from the first point straight up 15 units, for 3 seconds.
#include "engine/physics/contact.h"
#include "engine/scene/component.h"

class ColliderTester : public eng::Component {
public:
    void OnContactBegin(const eng::Contact& contact) override;
    void OnContactStay(const eng::Contact& contact) override;

    static void CollsionDebug(const eng::Contact& contact);
};
