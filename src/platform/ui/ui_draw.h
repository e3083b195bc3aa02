// What one laid-out widget object draws: overlay rectangles and text in the renderer's plain
// types. The look is flat: solid rectangles, tints for pressed and unavailable controls.
#pragma once
#include <functional>
#include <vector>

#include "platform/render/overlay_texts.h"
#include "platform/render/render_types.h"
#include "platform/render/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"

namespace kb {

// Finds the renderer's texture for a picture; kNoTexture draws the image as a flat rectangle.
using SpriteTextureResolver = std::function<TextureId(const Sprite&)>;

struct WidgetLook {
  glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
  glm::vec4 track{0.25f, 0.25f, 0.28f,
                  1.0f};  // a slider's bar and a toggle's box, when drawn by themselves
  glm::vec4 fill{0.30f, 0.62f, 0.95f, 1.0f};
  glm::vec4 handle{0.95f, 0.95f, 0.95f, 1.0f};
  glm::vec4 checkMark{0.15f, 0.15f, 0.15f, 1.0f};
  glm::vec4 checkBox{0.92f, 0.92f, 0.92f, 1.0f};
};

struct WidgetState {
  bool pressed = false;      // a pointer is held on this control
  bool interactable = true;  // the control and every group above allow interaction
};

// Appends the node's drawing: its Image, then a slider's or toggle's own parts, then its Text
// (in a buffer from `texts`, when given).
void drawWidget(const UiNode& node, WidgetState state, const WidgetLook& look,
                const SpriteTextureResolver& textures, std::vector<OverlayItem>& out,
                OverlayTexts* texts = nullptr);

// The renderer's alignment for a text widget's alignment.
std::pair<HAlign, VAlign> overlayAlignment(TextAlignment alignment);

}  // namespace kb
