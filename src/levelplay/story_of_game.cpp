/*
 * Registers the ten story texts as component fields under their own names, so scene data can refer
 * to each one; it holds no behaviour, and a further text would need its own entry here.
 */
#include "levelplay/story_of_game.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_COMPONENT(StoryOfGame) {
  t.field("Level_1", &StoryOfGame::Level_1)
      .field("Level_2", &StoryOfGame::Level_2)
      .field("Level_3", &StoryOfGame::Level_3)
      .field("Level_4", &StoryOfGame::Level_4)
      .field("Level_5", &StoryOfGame::Level_5)
      .field("Level_6", &StoryOfGame::Level_6)
      .field("Level_7", &StoryOfGame::Level_7)
      .field("Level_8", &StoryOfGame::Level_8)
      .field("Level_9", &StoryOfGame::Level_9)
      .field("Level_10", &StoryOfGame::Level_10);
}

}  // namespace kb
