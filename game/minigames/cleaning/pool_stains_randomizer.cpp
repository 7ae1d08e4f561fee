/*
 * The first frame only decides whether there is work and starts a routine. That routine is the
 * loop: it calls StampOneStain once per step and keeps its count inside the lambda. Every call
 * uses up one entry of stainDecals, so whichever runs out first, the count or the list, ends the
 * stamping.
 */
#include "game/minigames/cleaning/pool_stains_randomizer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/core/collections_extensions.h"
#include "game/flow/building_plot.h"
#include "game/flow/level_manager.h"

void PoolStainsRandomizer::OnFirstFrame() {
    const eng::Ref<BuildingPlot>& plot = LevelManager::instance()->currentBuildingPlot;
    if (!plot || !plot->CheckIfPoolTaskExist()) return;
    StartRoutine([this, stamped = 0]() mutable {
        // With numberOfStains 3 and two stampers, the count goes 1, 2, then jumps to 3 on the
        // failed call, and the next step destroys the object.
        if (stamped < numberOfStains) {
            // Out of stampers: no further stains; the removal still follows a frame later.
            stamped = StampOneStain() ? stamped + 1 : numberOfStains;
            return eng::Wait::NextFrame();
        }
        world().Destroy(object());
        return eng::Wait::Done();
    });
}

bool PoolStainsRandomizer::StampOneStain() {
    if (stainDecals.empty()) {
        // Content with fewer stampers than stains: the pool gets the stains there are.
        eng::Log::Warning("PoolStainsRandomizer on '" + object().name() + "': no stamper left for stain " +
                          "(numberOfStains " + std::to_string(numberOfStains) + ")");
        return false;
    }
    const eng::Ref<eng::DecalStamper> stamper = CollectionsExtensions::RandomElement(stainDecals);
    // Removed before the null check below, so an empty entry is used up and counted as a stain
    // too, and cannot be drawn again.
    stainDecals.erase(std::find(stainDecals.begin(), stainDecals.end(), stamper));
    eng::Random& random = world().random();
    const float x = random.Between(-maxOffset.x, maxOffset.x);
    const float z = random.Between(-maxOffset.y, maxOffset.y);
    const float spin = random.Between(0.0f, 360.0f);
    if (!stamper) return true;
    eng::Transform& t = stamper->transform();
    t.SetPositionInParent(t.positionInParent() + glm::vec3(x, 0.0f, z));
    t.SetLocalEulerDegrees({90.0f, spin, 0.0f});
    stamper->HitNow();
    return true;
}
