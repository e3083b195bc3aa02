// Dresses an avatar in a skinned model's mesh: the model's bones are matched to the avatar's
// skeleton by name and its materials to the avatar's colour slots by name, so the avatar keeps
// its skeleton, clips and limbs and only its look comes from the file.
#pragma once
#include <string>
#include <vector>

#include "platform/anim/avatar.h"
#include "platform/model/model.h"

namespace kb {

// `slots` names the avatar's colour slots in order. False, with the avatar untouched and the
// reason in `error`, when the model has no skin, a bone the skeleton lacks or a material that
// names no slot.
bool dressAvatar(Avatar& avatar, const Model& model, const std::vector<std::string>& slots,
                 std::string* error);

}  // namespace kb
