// The UI canvas on screen: image fills, canvas-group alpha, the pressed look of buttons, text
// labels inside their rectangles, drawing order.
#include <gtest/gtest.h>

#include "engine/render/ui_pass.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_rect.h"
#include "gl_test.h"

namespace {

using testing_support::GlTest;
using testing_support::Near;
using testing_support::ToBytes;

// Builds a small canvas in the fixture's world, renders a frame and checks the pixels read back.
// AddCanvas makes the root, AddRect hangs rectangles under it, and AddImage or a Text gives them
// something to draw; RenderFrame then returns the picture that the tests sample. One canvas unit
// is one pixel, so the numbers given to AddRect serve directly as pixel coordinates, with y
// growing upward from the bottom-left corner. Pointer events must be queued before the RenderFrame
// that is to show their effect.
constexpr glm::vec4 kBlue{0.1f, 0.2f, 0.9f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

class UiRenderTest : public GlTest {
protected:
    // A canvas whose units are the screen's pixels.
    eng::SceneObject& AddCanvas() {
        eng::SceneObject& canvas = world().CreateObject("Canvas");
        canvas.AddComponent<eng::Canvas>().designSize = {kWidth, kHeight};
        return canvas;
    }
    // A child of `parent` with its bottom-left corner at `min` and that size, in canvas units.
    eng::SceneObject& AddRect(eng::SceneObject& parent, const std::string& name, glm::vec2 min,
                              glm::vec2 size) {
        eng::SceneObject& object = world().CreateObject(name, &parent.transform());
        auto& rt = object.AddComponent<eng::UiRect>();
        // With both anchors on one point, size is the whole extent and does not stretch with the
        // parent. Anchors and origin at (0, 0) make offset the distance between the two
        // bottom-left corners.
        rt.anchorLow = rt.anchorHigh = {0.0f, 0.0f};
        rt.origin = {0.0f, 0.0f};
        rt.offset = min;
        rt.size = size;
        return object;
    }
    eng::Image& AddImage(eng::SceneObject& object, const glm::vec4& color) {
        auto& image = object.AddComponent<eng::Image>();
        image.color = color;
        return image;
    }
    // Pixels of `image` inside the rectangle that match `color`.
    static int CountInRect(const eng::PixelImage& image, glm::ivec2 min, glm::ivec2 size, glm::u8vec4 color) {
        // The upper bounds are excluded: {20, 100} with size {70, 40} visits x 20 to 89 and y 100
        // to 139, which is 2800 pixels. The rectangle must lie inside the image, as nothing here
        // clips it.
        int count = 0;
        for (int y = min.y; y < min.y + size.y; ++y) {
            for (int x = min.x; x < min.x + size.x; ++x) count += Near(image.At(x, y), color, 6) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(UiRenderTest, AnImageFilledHalfwayCoversTheLeftHalfOfItsRectangle) {
    eng::SceneObject& canvas = AddCanvas();
    eng::SceneObject& bar = AddRect(canvas, "Bar", {20, 100}, {140, 40});
    // Half of 140 is 70, so the fill has to stop at x = 90. The counts below take columns 20 to 89
    // and 90 to 159, and being exact they allow no blended column at the edge.
    AddImage(bar, kBlue).SetFillAmount(0.5f);
    const eng::PixelImage image = RenderFrame();
    const glm::u8vec4 blue = ToBytes(kBlue);
    EXPECT_EQ(CountInRect(image, {20, 100}, {70, 40}, blue), 70 * 40) << "the filled half";
    EXPECT_EQ(CountInRect(image, {90, 100}, {70, 40}, blue), 0) << "the empty half";
    EXPECT_EQ(CountInRect(image, {0, 0}, {kWidth, 100}, blue), 0) << "nothing below the bar";
}

TEST_F(UiRenderTest, CanvasGroupAlphaFadesItsSubtreeAndLaterSiblingsDrawOnTop) {
    eng::SceneObject& canvas = AddCanvas();
    eng::SceneObject& back = AddRect(canvas, "Back", {0, 0}, {kWidth, kHeight});
    AddImage(back, kWhite);
    eng::SceneObject& panel = AddRect(canvas, "Panel", {40, 40}, {100, 100});
    // The group sits on a panel that has no image of its own, so the fade can only show through
    // the child. Black at 0.5 over white gives about 255 * 0.5 = 128.
    panel.AddComponent<eng::CanvasGroup>().alpha = 0.5f;
    eng::SceneObject& swatch = AddRect(panel, "Swatch", {0, 0}, {100, 100});
    AddImage(swatch, {0.0f, 0.0f, 0.0f, 1.0f});
    const eng::PixelImage image = RenderFrame();
    const glm::u8vec4 half = image.At(90, 90);
    EXPECT_NEAR(half.x, 128, 3) << "black at half alpha over white";
    EXPECT_TRUE(Near(image.At(10, 10), {255, 255, 255, 255}, 2)) << "outside the panel";
}

TEST_F(UiRenderTest, APressedButtonLooksPressedWhileThePointerStaysOnIt) {
    eng::SceneObject& canvas = AddCanvas();
    canvas.AddComponent<eng::UiInput>();
    eng::SceneObject& object = AddRect(canvas, "Button", {40, 40}, {100, 60});
    AddImage(object, kWhite);
    auto& button = object.AddComponent<eng::Button>();
    const glm::u8vec4 pressed = ToBytes(eng::ButtonTint::kPressed);

    EXPECT_TRUE(Near(RenderFrame().At(90, 70), {255, 255, 255, 255}, 2)) << "at rest";
    world().input().QueuePointer(eng::Input::PointerEvent::Down, {90, 70});
    EXPECT_TRUE(Near(RenderFrame().At(90, 70), pressed, 3)) << "held down on it";
    // No Up has come yet, so the button is still held; leaving its rectangle is enough to lose the
    // pressed tint.
    world().input().QueuePointer(eng::Input::PointerEvent::Move, {10, 10});
    EXPECT_TRUE(Near(RenderFrame().At(90, 70), {255, 255, 255, 255}, 2)) << "the pointer slid off";
    // Releasing first keeps the last frame to the disabled look alone, with no press still going
    // on.
    world().input().QueuePointer(eng::Input::PointerEvent::Up, {10, 10});
    button.interactable = false;
    const glm::u8vec4 disabled = RenderFrame().At(90, 70);
    EXPECT_LT(disabled.x, 250) << "not interactable: faded";
}

TEST_F(UiRenderTest, ATextLabelDrawsInsideItsRectangle) {
    eng::SceneObject& canvas = AddCanvas();
    eng::SceneObject& back = AddRect(canvas, "Back", {0, 0}, {kWidth, kHeight});
    AddImage(back, kWhite);
    eng::SceneObject& label = AddRect(canvas, "Label", {30, 150}, {120, 40});
    auto& text = label.AddComponent<eng::Text>();
    text.text = "Tidy 42";
    text.fontSize = 24;
    text.color = {0.0f, 0.0f, 0.0f, 1.0f};
    const eng::PixelImage image = RenderFrame();

    int inside = 0;
    int outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Black text on white makes the red channel enough. Faint glyph edges above 128 do not
            // count as ink.
            if (image.At(x, y).x > 128) continue;  // ink
            const bool in = x >= 30 && x < 150 && y >= 150 && y < 190;
            (in ? inside : outside) += 1;
        }
    }
    // The rectangle has 120 * 40 = 4800 pixels; a floor of 150 shows that glyphs were drawn
    // without tying the test to their exact shapes.
    EXPECT_GT(inside, 150) << "the label's ink";
    EXPECT_EQ(outside, 0) << "no ink outside its rectangle";
}

}  // namespace
