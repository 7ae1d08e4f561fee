#pragma once
// The one seeded random generator of a World (--seed). Every random choice of the game goes
// through it, so two runs with the same seed and input are identical.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }

    // Integer in [min, maxExclusive); min when the range is empty.
    int Between(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return min + static_cast<int>(Next() % static_cast<std::uint32_t>(maxExclusive - min));
    }
    // Float in [min, max].
    float Between(float min, float max) { return min + (max - min) * Value(); }
    // Float in [0, 1].
    float Value() { return static_cast<float>(Next()) / 4294967295.0f; }

private:
    // Our own mapping from the raw generator: the standard distributions differ between
    // standard libraries, and the browser build must produce the same numbers.
    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }
    std::mt19937 engine_;
};

}  // namespace eng
