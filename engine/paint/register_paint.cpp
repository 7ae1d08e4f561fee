/*
 * Describes five paint components to the one shared content registry, pairing a string with a
 * member pointer for every entry. A single function does it in one pass, with one chain of calls
 * per component; it creates no component and reads no field value.
 */
#include "engine/paint/register_paint.h"

#include "engine/content/registry.h"
#include "engine/paint/decal_stamper.h"
#include "engine/paint/paint_brush.h"
#include "engine/paint/paint_counter.h"
#include "engine/paint/paintable_surface.h"

namespace eng {

void RegisterPaintTypes() {
    Registry& registry = Registry::Instance();
    // Each string repeats the spelling of its member. The compiler checks the member pointer but
    // not the string, so a rename has to be made in both places.
    registry.Component<PaintableSurface>("PaintableSurface")
        .Field("textureWidth", &PaintableSurface::textureWidth)
        .Field("textureHeight", &PaintableSurface::textureHeight)
        .Field("size", &PaintableSurface::size)
        .Field("look", &PaintableSurface::look)
        .Field("color", &PaintableSurface::color)
        .Field("lineColor", &PaintableSurface::lineColor)
        .Field("tileTexels", &PaintableSurface::tileTexels)
        .Field("lineTexels", &PaintableSurface::lineTexels)
        .Field("tileShade", &PaintableSurface::tileShade)
        .Method("ResetToReference", &PaintableSurface::ResetToReference);
    // Both counters register the same two names, but each chain binds them to its own class, so an
    // edit here does not carry over to ChannelCounter.
    registry.Component<ChangeCounter>("ChangeCounter")
        .Field("surface", &ChangeCounter::surface)
        .Field("threshold", &ChangeCounter::threshold);
    registry.Component<ChannelCounter>("ChannelCounter")
        .Field("surface", &ChannelCounter::surface)
        .Field("threshold", &ChannelCounter::threshold);
    registry.Component<PaintBrush>("PaintBrush")
        .Field("radius", &PaintBrush::radius)
        .Field("hardness", &PaintBrush::hardness)
        .Field("opacity", &PaintBrush::opacity)
        .Field("paint", &PaintBrush::paint)
        .Field("color", &PaintBrush::color)
        .Field("spacing", &PaintBrush::spacing)
        .Field("layerMask", &PaintBrush::layerMask)
        .Field("castDirection", &PaintBrush::castDirection)
        .Field("castHeight", &PaintBrush::castHeight)
        .Field("castDistance", &PaintBrush::castDistance)
        .Field("whilePointerHeld", &PaintBrush::whilePointerHeld);
    // Besides its fields this component exposes Hit; a second overload of Hit could make the
    // member pointer below ambiguous.
    registry.Component<DecalStamper>("DecalStamper")
        .Field("radius", &DecalStamper::radius)
        .Field("hardness", &DecalStamper::hardness)
        .Field("opacity", &DecalStamper::opacity)
        .Field("color", &DecalStamper::color)
        .Field("shape", &DecalStamper::shape)
        .Field("castDistance", &DecalStamper::castDistance)
        .Field("layerMask", &DecalStamper::layerMask)
        .Method("Hit", &DecalStamper::Hit);
}

}  // namespace eng
