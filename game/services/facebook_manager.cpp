#include "game/services/facebook_manager.h"

#include "engine/core/log.h"
#include "engine/platform/social_client.h"
#include "engine/scene/world.h"
#include "game/core/first_instance.h"

void FacebookManager::OnCreate() {
    if (!ClaimFirstInstance(_instance, *this)) world().Destroy(*this);
}

void FacebookManager::OnFirstFrame() {
    // A duplicate made with the scene sees its first frame before it goes at the end of it.
    if (!InUse()) return;
    if (eng::SocialClient::IsInitialized()) {
        eng::SocialClient::ActivateApp();
        return;
    }
    // The client keeps the callbacks past this frame: they hold the manager weakly and do
    // nothing once it is gone.
    const eng::Ref<FacebookManager> self(this);
    eng::SocialClient::Initialize(
        [self] {
            if (self) self->OnInitComplete();
        },
        [self](bool isGameShown) {
            if (self) self->OnHideGame(isGameShown);
        });
}

void FacebookManager::OnInitComplete() {
    if (eng::SocialClient::IsInitialized()) {
        eng::Log::Message("FACEBOOK: OnInitComplete --> TRUE");
        eng::SocialClient::ActivateApp();
    } else {
        eng::Log::Message("FACEBOOK: OnInitComplete --> FALSE");
    }
}

void FacebookManager::OnHideGame(bool isGameShown) {
    eng::Log::Message("FACEBOOK: OnHideGame");
    world().clock().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void FacebookManager::TutorialDoneEvent() {
    eng::Log::Message("FACEBOOK: TutorialDoneEvent");
    eng::SocialClient::LogAppEvent("fb_mobile_tutorial_completion");
}

void FacebookManager::TutorialDoneEvent(int lvl) {
    eng::Log::Message("FACEBOOK: LevelDone");
    eng::SocialClient::LogAppEvent("fb_mobile_level_achieved", static_cast<float>(lvl));
}
