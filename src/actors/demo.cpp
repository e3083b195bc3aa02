/*
 * Runs six independent effects from one update per frame. The timed ones (sign, power-up, coin,
 * explosion) first advance what is already playing and then look at their trigger, which they
 * ignore while still running. Triggers come from the keyboard or from bits that Press collects
 * between updates; update clears those bits only after every step has had its chance to read them.
 * Object and renderer references are looked up at each use, and a missing one skips its part.
 */
#include "actors/demo.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/type_builder.h"
#include "platform/input/input.h"
#include "platform/render/sprite_renderer.h"

namespace kb {

namespace {

// Shows frame i of a list, or does nothing when the list is too short.
void show(const Ref<SpriteRenderer>& renderer, const std::vector<Sprite>& frames, int i) {
  SpriteRenderer* r = renderer.get();
  if (r && i >= 0 && static_cast<std::size_t>(i) < frames.size()) r->sprite = frames[i];
}

}  // namespace

void Demo::onCreate() {
  // Room for 64 shots up front, so the list does not reallocate until more are in flight.
  laserShots.reserve(64);
}

// The index moves on even when nothing could be played, so a list of 10 clips gives 10 sounding
// triggers and then 20 silent ones before index 29 wraps to 0.
void Demo::playNext(const std::vector<std::string>& sounds, int& index) {
  if (index >= 0 && static_cast<std::size_t>(index) < sounds.size())
    if (AudioSource* source = audioSource.get()) source->PlayOneShot(sounds[index]);
  index = index + 1 == kClipsPerEffect ? 0 : index + 1;
}

void Demo::Press(int effect) {
  // Numbers outside 1 to 6 are ignored, and several presses of one effect before an update count
  // as one. Effect 4 sets the bit of value 16.
  if (effect >= 1 && effect <= 6) pressedOnScreen_ |= 1u << effect;
}

bool Demo::pressed(int n) const {
  // Relies on the digit keys having consecutive codes, so Alpha0 + 3 is the 3 key.
  const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + n);
  return engine().service<Input>().getKeyDown(key) || (pressedOnScreen_ & (1u << n)) != 0;
}

void Demo::gameOverStep(float dt) {
  GameObject* sign = gameOverGo.get();
  if (aniGameOver && sign) {
    Transform& t = sign->transform();
    // This is a vertical speed: it starts at 9, loses 25 a second by default and stops at -12,
    // reached after 21 / 25 = 0.84 s.
    gameOverGravity = std::max(gameOverGravity - gameOverGravityMulti * dt, -12.0f);
    t.translate({0.0f, gameOverGravity * dt, 0.0f}, Space::World);
    t.rotate({0.0f, 0.0f, 1.0f}, 15.0f * dt, Space::Self);
    aniGameOverDelay -= dt;
    if (aniGameOverDelay < 0.0f) {
      show(gameOverSpriteRenderer, gameOverSprites, 0);
      // Puts the sign back upright at height 0, undoing about 30 degrees of turn (15 a second for
      // 2 s); x and z stay as they are.
      const glm::vec3 p = t.position();
      t.setPosition({p.x, 0.0f, p.z});
      t.setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      aniGameOver = false;
    }
  }
  // Tested after the fall has been advanced, so a press in the very update that ends one fall
  // starts the next.
  if (pressed(3) && !aniGameOver) {
    show(gameOverSpriteRenderer, gameOverSprites, 1);
    aniGameOverDelay = 2.0f;
    gameOverGravity = 9.0f;
    aniGameOver = true;
    playNext(gameOverSounds, gameOverSoundIndex);
  }
}

void Demo::powerUpStep(float dt) {
  if (aniPowerUp) {
    aniPowerUpDelay -= dt;
    if (aniPowerUpDelay < 0.0f) {
      show(powerUpSpriteRenderer, powerUpSprites, 0);
      aniPowerUp = false;
    }
  }
  if (pressed(2) && !aniPowerUp) {
    aniPowerUp = true;
    show(powerUpSpriteRenderer, powerUpSprites, 1);
    aniPowerUpDelay = 0.75f;
    playNext(powerUpSounds, powerUpSoundIndex);
  }
}

void Demo::coinStep(float dt) {
  if (aniCoin) {
    aniCoinDelay -= dt;
    if (aniCoinDelay < 0.0f) {
      // At most one sprite is advanced per update, however long the frame, so a slow frame rate
      // stretches the spin instead of skipping sprites.
      aniCoinDelay = 0.05f;
      ++coinSpriteIndex;
      // With 8 sprites, 0 to 7 are shown and index 8 ends the spin. An empty list ends on the
      // first advance, when the index goes from -1 to 0.
      if (coinSpriteIndex == static_cast<int>(coinSprites.size())) {
        aniCoin = false;
        show(coinSpriteRenderer, coinSprites, 0);
      } else {
        show(coinSpriteRenderer, coinSprites, coinSpriteIndex);
      }
    }
  }
  if (pressed(5) && !aniCoin) {
    aniCoin = true;
    // Starts one before the first sprite because the index is raised before it is shown. The delay
    // is left as it was: 0 before the first spin, 0.05 s after an earlier one.
    coinSpriteIndex = -1;
    playNext(coinSounds, coinSoundIndex);
  }
}

void Demo::explosionStep(float dt) {
  if (aniExplosion) {
    aniExplosionDelay -= dt;
    if (aniExplosionDelay < 0.0f) {
      aniExplosionDelay = 0.1f;
      ++explosionSpriteIndex;
      if (explosionSpriteIndex == static_cast<int>(explosionSprites.size())) {
        aniExplosion = false;
        // Unlike the coin, which returns to its first sprite, the explosion leaves an empty sprite
        // behind.
        if (SpriteRenderer* r = explosionSpriteRenderer.get()) r->sprite = Sprite{};
      } else {
        show(explosionSpriteRenderer, explosionSprites, explosionSpriteIndex);
      }
    }
  }
  if (pressed(6) && !aniExplosion) {
    aniExplosion = true;
    explosionSpriteIndex = -1;
    playNext(explosionSounds, explosionSoundIndex);
  }
}

void Demo::playerStep(float dt) {
  GameObject* figure = player.get();
  if (!figure) return;
  Transform& t = figure->transform();
  // Also a vertical speed, limited to -3. It keeps pulling while the figure stands, and the clamp
  // at height 0 below cancels the sinking.
  playerGravity = std::max(playerGravity - gravityMulti * dt, -3.0f);
  // Chosen before this update's move, so it shows where the last one ended. The exact comparison
  // with 0 works because landing sets the height to exactly 0.
  show(playerSpriteRenderer, playerSprites, t.position().y != 0.0f ? 1 : 0);
  // getKey reports a held key, so holding 1 jumps again after each landing; the mask 2 is the bit
  // of effect 1.
  const bool jump = engine().service<Input>().getKey(KeyCode::Alpha1) || (pressedOnScreen_ & 2u) != 0;
  if (jump && t.position().y == 0.0f) {
    // The small lift takes the figure off height 0 even when dt is 0, so the next update does not
    // start a second jump.
    t.translate({0.0f, 0.01f, 0.0f}, Space::World);
    playerGravity = 5.0f;
    playNext(jumpSounds, jumpSoundIndex);
  }
  glm::vec3 p = t.position() + glm::vec3(0.0f, playerGravity * dt, 0.0f);
  if (p.y < 0.0f) p.y = 0.0f;
  t.setPosition(p);
}

void Demo::shotsStep(float dt) {
  // Must come first: the loop below uses each reference unchecked. Shots destroyed in that loop
  // stay listed until the next update removes them.
  std::erase_if(laserShots, [](const Ref<GameObject>& s) { return !s || s->destroyed(); });
  const GameObject* spawn = laserSpawnPosition.get();
  for (const Ref<GameObject>& ref : laserShots) {
    GameObject* shot = ref.get();
    const auto* sprite = shot->getComponentInChildren<SpriteRenderer>();
    // Shots follow the spawn's current up axis at 12 units a second, so turning the spawn also
    // bends those already in flight.
    if (sprite && sprite->isVisible() && spawn)
      shot->transform().translate(spawn->transform().up() * 12.0f * dt, Space::World);
    else
      engine().destroy(*shot);
  }
  // Created after the loop, so a new shot is first moved and first tested for visibility on the
  // next update.
  GameObject* shot =
      pressed(4) && laserTemplate && spawn ? engine().instantiate(*laserTemplate) : nullptr;
  if (shot) {
    shot->transform().setPosition(spawn->transform().position());
    shot->transform().setRotation(spawn->transform().rotation());
    shot->setActive(true);
    laserShots.emplace_back(shot);
    playNext(laserSounds, laserSoundIndex);
  }
}

void Demo::update() {
  const float dt = time().deltaTime;
  gameOverStep(dt);
  powerUpStep(dt);
  coinStep(dt);
  explosionStep(dt);
  playerStep(dt);
  shotsStep(dt);
  pressedOnScreen_ = 0;
}

// Registers the set-up fields and the Press operation; running state such as flags, delays and
// clip indices is left out.
KB_COMPONENT(Demo) {
  t.field("audioSource", &Demo::audioSource)
      .field("jumpSounds", &Demo::jumpSounds)
      .field("playerSprites", &Demo::playerSprites)
      .field("player", &Demo::player)
      .field("playerSpriteRenderer", &Demo::playerSpriteRenderer)
      .field("gravityMulti", &Demo::gravityMulti)
      .field("explosionSounds", &Demo::explosionSounds)
      .field("explosionSprites", &Demo::explosionSprites)
      .field("explosionSpriteRenderer", &Demo::explosionSpriteRenderer)
      .field("coinSounds", &Demo::coinSounds)
      .field("coinSprites", &Demo::coinSprites)
      .field("coinSpriteRenderer", &Demo::coinSpriteRenderer)
      .field("powerUpSounds", &Demo::powerUpSounds)
      .field("powerUpSprites", &Demo::powerUpSprites)
      .field("powerUpSpriteRenderer", &Demo::powerUpSpriteRenderer)
      .field("gameOverSounds", &Demo::gameOverSounds)
      .field("gameOverSprites", &Demo::gameOverSprites)
      .field("gameOverSpriteRenderer", &Demo::gameOverSpriteRenderer)
      .field("gameOverGo", &Demo::gameOverGo)
      .field("gameOverGravityMulti", &Demo::gameOverGravityMulti)
      .field("laserSounds", &Demo::laserSounds)
      .field("laserTemplate", &Demo::laserTemplate)
      .field("laserSpawnPosition", &Demo::laserSpawnPosition)
      .op("Press", &Demo::Press);
}

}  // namespace kb
