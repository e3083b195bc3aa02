/*
 * Registers the sprite component's fields and answers visibility queries through RenderSystem's
 * static test, which works with or without a RenderSystem service.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/render/render_system.h"

namespace kb {

void SpriteRenderer::onEnable() {
  engine().service<RenderSystem>();
}

bool SpriteRenderer::isVisible() const {
  if (!isActiveAndEnabled() || sprite.empty()) return false;
  Engine& e = engine();
  const RenderSystem* rs = e.findService<RenderSystem>();
  // Without a RenderSystem the default framebuffer size stands in, so the query creates no
  // service.
  const glm::ivec2 framebuffer = rs ? rs->framebufferSize() : RenderSystem::kDefaultFramebuffer;
  return RenderSystem::spriteVisible(e, *this, framebuffer);
}

KB_COMPONENT(SpriteRenderer) {
  // The check names the same folder and extension that reading a Sprite uses to find its size.
  t.field("sprite", &SpriteRenderer::sprite, fieldcheck::assetFile("sprites", ".png"))
      .field("color", &SpriteRenderer::color)
      .field("size", &SpriteRenderer::size)
      .field("billboard", &SpriteRenderer::billboard)
      .field("layer", &SpriteRenderer::layer);
}

}  // namespace kb
