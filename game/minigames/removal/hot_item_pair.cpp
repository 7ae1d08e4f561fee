/*
 * Looks up the pair's drag control and subtask at creation, then on the first frame hides the zone
 * and colours the badges. The colour depends on the subtask's list, which is filled in the
 * subtask's OnCreate, so it is chosen on the first frame and not at creation. Completion arrives
 * from a safe zone's trigger through SetPairAsDone, which passes it on to the subtask.
 */
#include "game/minigames/removal/hot_item_pair.h"

#include <algorithm>
#include <iterator>

#include "engine/anim/particle_system.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/minigames/removal/hot_item_drag_and_drop.h"
#include "game/minigames/removal/hot_item_safe_zone.h"
#include "game/minigames/removal/hot_item_subtask.h"

void HotItemPair::OnCreate() {
    hotItemDragAndDrop = eng::Ref<HotItemDragAndDrop>(object().FindInTree<HotItemDragAndDrop>());
    mySubtask = eng::Ref<HotItemSubtask>(object().FindInAncestors<HotItemSubtask>());
}

void HotItemPair::OnFirstFrame() {
    endZone->SetZoneVisibility(false);
    // A pair with no subtask, or absent from its list, keeps 0 and so wears the first pair's
    // colour.
    std::size_t index = 0;
    if (mySubtask) {
        const auto& pairs = mySubtask->Pairs();
        const auto own = std::find(pairs.begin(), pairs.end(), eng::Ref<HotItemPair>(*this));
        if (own != pairs.end()) index = static_cast<std::size_t>(own - pairs.begin());
    }
    const glm::vec4 colour = BadgeColour(index);
    for (eng::MeshRenderer* part : object().FindAllInTree<eng::MeshRenderer>(true))
        if (part->object().name() == "Badge") part->color = colour;
}

glm::vec4 HotItemPair::BadgeColour(std::size_t index) {
    // Far from the heat's orange and the zones' green highlight, and from one another.
    static constexpr glm::vec4 kColours[] = {{0.92f, 0.22f, 0.75f, 1.0f}, {0.12f, 0.78f, 0.95f, 1.0f},
                                             {0.98f, 0.92f, 0.2f, 1.0f},  {0.55f, 0.32f, 0.95f, 1.0f},
                                             {1.0f, 1.0f, 1.0f, 1.0f},    {0.1f, 0.25f, 0.55f, 1.0f},
                                             {0.08f, 0.08f, 0.08f, 1.0f}, {0.5f, 0.3f, 0.12f, 1.0f}};
    // Wraps round after eight pairs: index 8 gets the first colour again.
    return kColours[index % std::size(kColours)];
}

void HotItemPair::CoolDown(eng::SceneObject& item) {
    for (eng::ParticleSystem* heat : item.FindAllInTree<eng::ParticleSystem>(true)) heat->Stop(false);
    for (eng::MeshRenderer* part : item.FindAllInTree<eng::MeshRenderer>(true)) {
        const glm::vec4 c = part->color;
        // Strong red, little blue and a clear gap between red and green: orange (1.0, 0.5, 0.1)
        // passes with a gap of 0.5, yellow (0.98, 0.92, 0.2) fails with 0.06.
        const bool glowing = c.x > 0.8f && c.z < 0.35f && c.x - c.y > 0.25f;
        if (glowing && part->object().name() != "Badge") part->color = glm::vec4(0.36f, 0.34f, 0.33f, c.w);
    }
}

void HotItemPair::ShowEndZone() { endZone->SetZoneVisibility(true); }

void HotItemPair::SetPairAsDone() {
    // Set before the call, because the subtask counts these flags.
    isDone = true;
    mySubtask->OnHotItemDone();
}
