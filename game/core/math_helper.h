#pragma once
// Small arithmetic the tools and minigames share.

class MathHelper {
public:
    // Maps value from [from1, to1] to [from2, to2], linearly and unclamped.
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
};
