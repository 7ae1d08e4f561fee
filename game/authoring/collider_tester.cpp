/*
 * Turns contact messages into a log entry and a debug line. Begin and stay share one static
 * routine that keeps no state, so a lasting contact logs and draws again with each stay message.
 */
#include "game/authoring/collider_tester.h"

#include "engine/content/layers.h"
#include "engine/core/log.h"
#include "engine/graphics/debug_lines.h"
#include "engine/scene/scene_object.h"

namespace {

constexpr float kLineHeight = 15.0f;
constexpr float kLineSeconds = 3.0f;
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

void ColliderTester::OnContactBegin(const eng::Contact& contact) { CollsionDebug(contact); }

void ColliderTester::OnContactStay(const eng::Contact& contact) { CollsionDebug(contact); }

void ColliderTester::CollsionDebug(const eng::Contact& contact) {
    // The other side may have gone while the message was on its way: nothing left to name.
    if (!contact.object) return;
    const eng::SceneObject& other = *contact.object;
    eng::Log::Message("CollsionEnter " + other.name() + "  " + eng::Layers::NameOf(other.layer()));
    // A contact may carry no points, so the first one is read only after this test; the log entry
    // above is written either way.
    if (contact.contactCount() > 0) {
        const glm::vec3 point = contact.GetContact(0).point;
        eng::DrawDebugLine(other.world(), point, point + glm::vec3(0.0f, kLineHeight, 0.0f), kGreen,
                           kLineSeconds);
    }
}
