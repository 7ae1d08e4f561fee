#pragma once
// The level number ("Level 12", counting from 1) and the player's coins, written into two
// labels whenever either changes; either label may be left out.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

class GUILevelAndCoins : public eng::Component {
public:
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Text> coinsText;

    void OnEnabled() override;
    void OnFrame() override;

private:
    std::int64_t shownLevel_ = -1;
    std::int64_t shownCoins_ = -1;
};
