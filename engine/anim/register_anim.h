#pragma once
// Registers the animation types (AnimationClip and AnimatorController assets, the Animator
// component) in the content registry. Called from RegisterEngineTypes.
namespace eng {
void RegisterAnimTypes();
}
