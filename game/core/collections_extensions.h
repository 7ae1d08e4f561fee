#pragma once
// A uniformly random element, drawn from the world's seeded generator.
#include <stdexcept>
#include <vector>

#include "engine/scene/world.h"

class CollectionsExtensions {
public:
    // Throws std::out_of_range for an empty collection.
    template <typename T>
    static const T& RandomElement(const std::vector<T>& table) {
        if (table.empty()) throw std::out_of_range("RandomElement of an empty collection");
        const int index = eng::World::Current().random().Between(0, static_cast<int>(table.size()));
        return table[static_cast<std::size_t>(index)];
    }
};
