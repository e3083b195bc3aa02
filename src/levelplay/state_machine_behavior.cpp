/*
 * Sets the animator's "IsFade" to false on leaving a state, whatever that state's name.
 */
#include "levelplay/state_machine_behavior.h"

#include "platform/anim/animator.h"
#include "platform/core/type_builder.h"

namespace kb {

void stateMachineBehavior::onStateExit(Animator& animator, const std::string&) { animator.SetBool("IsFade", false); }

KB_COMPONENT(stateMachineBehavior) {}

}  // namespace kb
