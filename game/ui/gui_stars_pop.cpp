/*
 * Plays a timed sequence when the game enters PostGameplay. Play first shrinks everything to
 * nothing, then books one delayed PopStar for each entry of stars and a Burst after the last.
 * Stars and confetti then run as independent tweens.
 */
#include "game/ui/gui_stars_pop.h"

#include <cmath>

#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "game/core/event_names.h"
#include "game/core/while_alive.h"
#include "game/services/game_sounds.h"

namespace {

// A star's chime climbs a major third, then a fifth, over the first.
constexpr float kChimePitch[] = {1.0f, 1.26f, 1.5f};

// 0..1 from an index, the same on every run.
float Scatter(std::size_t index, unsigned salt) {
    unsigned x = static_cast<unsigned>(index) * 2654435761u + salt * 40503u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    // The remainder runs from 0 to 10006, so both 0 and 1 can come out.
    return static_cast<float>(x % 10007u) / 10006.0f;
}

}  // namespace

void GUIStarsPop::OnEnabled() {
    subscription_.Listen(EventName::PostGameStateChange, this, &GUIStarsPop::OnGameStateChange);
}

void GUIStarsPop::OnDisabled() { subscription_.Reset(); }

void GUIStarsPop::OnGameStateChange(GameState newGameState, GameState /*previousGameState*/) {
    if (newGameState == GameState::PostGameplay) Play();
}

void GUIStarsPop::Play() {
    eng::TweenManager& tweens = eng::Tweens(world());
    for (const auto& star : stars) {
        if (star) star->SetLocalScale(glm::vec3(0.0f));
    }
    for (const auto& sparkle : sparkles) {
        if (sparkle) sparkle->SetLocalScale(glm::vec3(0.0f));
    }
    if (eng::Transform* root = confetti.get()) {
        // Burst skips a piece without a UiRect before scaling it up, so such a piece stays hidden.
        for (eng::Transform* piece : root->children()) piece->SetLocalScale(glm::vec3(0.0f));
    }
    // With the defaults and three stars, the pops fall at 0.45, 0.85 and 1.25 and the burst at
    // 1.65. An unearned star keeps its slot, so the burst does not move forward.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        tweens.CallAfter(firstDelay + interval * static_cast<float>(i),
                         WhileAlive(*this, [i](GUIStarsPop& pop) { pop.PopStar(i); }));
    }
    tweens.CallAfter(firstDelay + interval * static_cast<float>(stars.size()),
                     WhileAlive(*this, [](GUIStarsPop& pop) { pop.Burst(); }));
}

void GUIStarsPop::PopStar(std::size_t index) {
    eng::Transform* star = stars[index].get();
    // A star that was not earned stays hidden (its object is inactive) and makes no sound.
    if (star == nullptr || !star->object().isActiveInTree()) return;
    eng::TweenManager& tweens = eng::Tweens(world());
    tweens.Scale(*star, 1.0f, popTime).WithEase(eng::Ease::OutBack).UseRealTime(true);
    // The pitch follows the star's place in the list, not the number earned; a fourth star would
    // start again at 1.0.
    PlayGameSound(GameSound::Chime, 0.8f, kChimePitch[index % 3]);
    if (index < sparkles.size() && sparkles[index]) {
        eng::Transform& sparkle = *sparkles[index];
        // The flare grows for 0.27 s (0.45 * 0.6), then shrinks away over 0.45 s. The callback
        // copies the reference and the time, so it does not need this component.
        tweens.Scale(sparkle, 1.6f, popTime * 0.6f)
            .WithEase(eng::Ease::OutQuad)
            .UseRealTime(true)
            .OnDone([&tweens, ref = sparkles[index], time = popTime] {
                if (ref) tweens.Scale(*ref, 0.0f, time).WithEase(eng::Ease::InQuad).UseRealTime(true);
            });
    }
}

void GUIStarsPop::Burst() {
    eng::Transform* root = confetti.get();
    if (root == nullptr) return;
    eng::TweenManager& tweens = eng::Tweens(world());
    for (int index = 0; index < root->childCount(); ++index) {
        const std::size_t i = static_cast<std::size_t>(index);
        eng::Transform& piece = root->GetChild(index);
        eng::UiRect* rect = piece.object().Find<eng::UiRect>();
        if (rect == nullptr) continue;
        // Out from the middle in a fan, then down past the bottom under gravity.
        const float angle = 3.14159f * (0.1f + 0.8f * Scatter(i, 1));
        const float speed = 500.0f + 700.0f * Scatter(i, 2);
        const glm::vec2 out(std::cos(angle) * speed, std::sin(angle) * speed);
        const float spin = 0.6f + 0.8f * Scatter(i, 3);
        eng::Ref<eng::UiRect> target(rect);
        // Back to the middle, since an earlier burst left the piece where it fell.
        rect->offset = glm::vec2(0.0f);
        piece.SetLocalScale(glm::vec3(1.0f));
        const float time = confettiTime * (0.8f + 0.4f * Scatter(i, 4));
        tweens
            .To([] { return 0.0f; },
                [target, out, spin, time](float t) {
                    if (!target) return;
                    const float s = t * time;
                    // Here s is seconds in flight, which is why the easing must be linear. A piece
                    // sent straight up at 850 peaks near 129 after 0.3 s and is at -2224 after 1.6
                    // s.
                    target->offset = out * s - glm::vec2(0.0f, 1400.0f) * s * s;
                    target->object().transform().SetLocalScale(glm::vec3(
                        std::fabs(std::cos(s * 9.0f * spin)) * (1.0f - t) + 0.05f, 1.0f - t * 0.6f, 1.0f));
                },
                1.0f, time, rect)
            .WithEase(eng::Ease::Linear)
            .UseRealTime(true);
    }
}
