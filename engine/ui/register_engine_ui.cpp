/*
 * Ties the names used in content to the UI component classes and their data members. The strings
 * are what content is written against, so renaming one breaks content that uses it, while a C++
 * member can be renamed freely as long as its string stays.
 */
#include "engine/ui/register_engine_ui.h"

#include "engine/content/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"

namespace eng {

void RegisterEngineUiTypes() {
    Registry& registry = Registry::Instance();
    registry.Component<Canvas>("Canvas")
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("designSize", &Canvas::designSize)
        .Field("heightWeight", &Canvas::heightWeight);
    registry.Component<UiRect>("UiRect")
        .Field("anchorLow", &UiRect::anchorLow)
        .Field("anchorHigh", &UiRect::anchorHigh)
        .Field("origin", &UiRect::origin)
        .Field("offset", &UiRect::offset)
        .Field("size", &UiRect::size);
    registry.Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksTouches", &CanvasGroup::blocksTouches);
    // The shape and icon fields are enums whose text names are listed by ENG_ENUM_NAMES in
    // image.h; a new enumerator needs an entry there to have a name.
    registry.Component<Image>("Image")
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field("takesTouches", &Image::takesTouches)
        .Field("shape", &Image::shape)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("icon", &Image::icon)
        .Field("shadow", &Image::shadow);
    registry.Component<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("takesTouches", &Text::takesTouches)
        .Field("outline", &Text::outline)
        .Field("outlineColor", &Text::outlineColor)
        .Field("bold", &Text::bold);
    // onClick holds the calls bound in content; listeners added from code join the same list at
    // run time.
    registry.Component<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
    // No fields: the dispatcher's only data is the press in progress, which belongs to the running
    // game and not to content.
    registry.Component<UiInput>("UiInput");
}

}  // namespace eng
