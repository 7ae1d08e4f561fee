/*
 * Loads animation clips, checks them and samples their tracks. The codecs fill events, keys and
 * tracks from JSON, then OnLoaded checks the times against the clip's length and puts the events
 * in order. Evaluate searches the keys by time and so depends on the order that OnLoaded insists
 * on; Apply writes the sampled value to one property of a target.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include "engine/content/record_codec.h"
#include "engine/platform/number_text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_rect.h"

namespace eng {

// Keys at 0 and 2 seconds with y values 0 and 50 give f = 0.25 at 0.5 seconds, so y = 12.5.
// Without keys the result is zero.
glm::vec3 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave `time` strictly between the first and last key, so `next` is neither
    // begin() nor end() and has a key before it. Where two keys share a time the later one counts
    // from that time on, which makes a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
}

void AnimationTrack::Apply(Transform& target, float time) const {
    const glm::vec3 value = Evaluate(time);
    switch (property) {
        case AnimatedProperty::PositionInParent:
            target.SetPositionInParent(value);
            break;
        case AnimatedProperty::LocalEulerAngles:
            target.SetLocalEulerDegrees(value);
            break;
        case AnimatedProperty::LocalScale:
            target.SetLocalScale(value);
            break;
        case AnimatedProperty::AnchoredPosition:
            if (auto* rect = target.object().Find<UiRect>()) {
                rect->offset = glm::vec2(value.x, value.y);
            }
            break;
    }
}

void AnimationClip::OnLoaded(const LoadContext& file) {
    // Comes first because checkTime uses the length as its upper bound.
    if (length < 0.0f) file.At("length").Fail("a clip's length is 0 seconds or more");
    auto checkTime = [this](float time, const LoadContext& at) {
        if (time < 0.0f || time > length) {
            at.Fail("time " + NumberText(time) + " lies outside the clip (0 to " + NumberText(length) + ")");
        }
    };
    // Checked before the sort, while index i still names the event's place in the file for the
    // error.
    for (std::size_t i = 0; i < events.size(); ++i) {
        checkTime(events[i].time, file.At("events").At(i).At("time"));
    }
    // Playback fires events in time order; events at one time keep their file order.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const LoadContext at = file.At("tracks").At(i);
        const auto& keys = tracks[i].keys;
        if (keys.empty()) at.At("keys").Fail("a track needs at least one key");
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const LoadContext keyAt = at.At("keys").At(k).At("time");
            checkTime(keys[k].time, keyAt);
            // Keys are refused, not sorted, when out of order. Equal times pass, so a track can
            // jump from one value to another.
            if (k > 0 && keys[k].time < keys[k - 1].time) keyAt.Fail("keys must be in time order");
        }
    }
}

void FieldCodec<AnimationEvent>::Load(AnimationEvent& out, const nlohmann::json& j, LoadContext& ctx) {
    LoadRecord(j, ctx, "an animation event",
               {Key("time", out.time, kRequired), Key("function", out.functionName, kRequired)});
    // An empty string is still a present key, so it needs its own check.
    if (out.functionName.empty()) ctx.At("function").Fail("an event needs a method name");
}

void FieldCodec<Keyframe>::Load(Keyframe& out, const nlohmann::json& j, LoadContext& ctx) {
    LoadRecord(j, ctx, "a key", {Key("time", out.time, kRequired), Key("value", out.value, kRequired)});
}

// Only `path` may be left out; it then stays empty and means the animator's own object.
void FieldCodec<AnimationTrack>::Load(AnimationTrack& out, const nlohmann::json& j, LoadContext& ctx) {
    LoadRecord(
        j, ctx, "a track",
        {Key("path", out.path), Key("property", out.property, kRequired), Key("keys", out.keys, kRequired)});
}

}  // namespace eng
