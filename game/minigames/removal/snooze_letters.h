#pragma once
// The sleeping drunk's "Z"s: each live particle of the ParticleSystem on this object is drawn
// as a letter Z facing the camera (two bars and a diagonal of thin quads) instead of the
// system's own round puff, in `color`, fading out over the particle's life. The letters keep to
// the emitter: they rise from the sleeper's head wherever it is dragged. The system's own
// colours should be see-through (alpha 0) so that only the letters show.
#include <glm/glm.hpp>
#include <vector>

#include "engine/graphics/billboard_source.h"
#include "engine/scene/component.h"

class SnoozeLetters : public eng::Component, public eng::BillboardSource {
public:
    glm::vec4 color{0.25f, 0.3f, 0.75f, 1.0f};
    float strokeWidth = 0.18f;  // of a stroke, over the letter's size

    void CollectBillboards(std::vector<eng::Billboard>& out) const override;
};
