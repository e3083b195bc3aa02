// A showcase of the game's 2D sprites and sound effects: keys 1 to 6 (or a press on an effect's
// caption, on a touch screen) play a jumping figure, a power-up flash, a tumbling game-over
// sign, laser shots, a coin spin and an explosion, and each trigger plays the next of that
// effect's 30 clips.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"

namespace kb {

class AudioSource;
class SpriteRenderer;

class Demo : public Component {
 public:
  static constexpr int kClipsPerEffect = 30;

  Ref<AudioSource> audioSource;

  std::vector<std::string> jumpSounds;
  std::vector<Sprite> playerSprites;  // [0] standing, [1] in the air
  Ref<GameObject> player;
  Ref<SpriteRenderer> playerSpriteRenderer;
  float playerGravity = 0.0f;
  float gravityMulti = 15.0f;
  int jumpSoundIndex = 0;

  std::vector<std::string> explosionSounds;
  std::vector<Sprite> explosionSprites;
  Ref<SpriteRenderer> explosionSpriteRenderer;
  int explosionSpriteIndex = 0;
  int explosionSoundIndex = 0;
  bool aniExplosion = false;
  float aniExplosionDelay = 0.0f;

  std::vector<std::string> coinSounds;
  std::vector<Sprite> coinSprites;
  Ref<SpriteRenderer> coinSpriteRenderer;
  int coinSpriteIndex = 0;
  int coinSoundIndex = 0;
  bool aniCoin = false;
  float aniCoinDelay = 0.0f;

  std::vector<std::string> powerUpSounds;
  std::vector<Sprite> powerUpSprites;  // [0] normal, [1] lit
  Ref<SpriteRenderer> powerUpSpriteRenderer;
  int powerUpSoundIndex = 0;
  bool aniPowerUp = false;
  float aniPowerUpDelay = 0.0f;

  std::vector<std::string> gameOverSounds;
  std::vector<Sprite> gameOverSprites;  // [0] resting, [1] falling
  Ref<SpriteRenderer> gameOverSpriteRenderer;
  Ref<GameObject> gameOverGo;
  bool aniGameOver = false;
  float aniGameOverDelay = 0.0f;
  float gameOverGravity = 0.0f;
  float gameOverGravityMulti = 25.0f;
  int gameOverSoundIndex = 0;

  std::vector<std::string> laserSounds;
  Ref<GameObject> laserTemplate;
  Ref<GameObject> laserSpawnPosition;  // its up axis is the flight direction
  int laserSoundIndex = 0;
  std::vector<Ref<GameObject>> laserShots;

  // Plays sounds[index] (when the list has it) and moves index on, wrapping at 30.
  void playNext(const std::vector<std::string>& sounds, int& index);

  // Plays effect 1-6 as its key would, on this frame's update (a caption's press).
  void Press(int effect);

  void onCreate() override;
  void update() override;

 private:
  unsigned pressedOnScreen_ = 0;  // bit n: effect n was pressed on screen since the last update
  bool pressed(int n) const;
  void gameOverStep(float dt);
  void powerUpStep(float dt);
  void coinStep(float dt);
  void explosionStep(float dt);
  void playerStep(float dt);
  void shotsStep(float dt);
};

}  // namespace kb
