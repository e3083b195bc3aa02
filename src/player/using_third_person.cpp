/*
 * Registers onThirdPersonStart under that name so scenes can bind it.
 */
#include "player/using_third_person.h"

#include "platform/core/type_builder.h"

namespace kb {

KB_COMPONENT(UsingThirdPerson) {
  t.field("onThirdPersonStart", &UsingThirdPerson::onThirdPersonStart);
}

}  // namespace kb
