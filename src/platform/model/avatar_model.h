// Dresses an avatar in a skinned model: the model's bones are matched to the avatar's skeleton
// by name and its materials to the avatar's colour slots by name, so the avatar keeps its
// skeleton and limbs and its look (and, where the file has them, its clips) come from the file.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/avatar.h"
#include "platform/model/model.h"

namespace kb {

// The model's skinned mesh with its bones renumbered as the avatar's skeleton numbers them and
// each vertex's part as its material's index in `slots` (the avatar's colour slots, in order).
// Nothing, with the reason in `error`, when the model has no skin, a bone the skeleton lacks
// or a material that names no slot.
std::optional<SkinnedMeshData> meshForAvatar(const Avatar& avatar, const Model& model,
                                             const std::vector<std::string>& slots,
                                             std::string* error);

// As meshForAvatar, putting the mesh on the avatar; false leaves the avatar untouched.
bool dressAvatar(Avatar& avatar, const Model& model, const std::vector<std::string>& slots,
                 std::string* error);

// Puts the model's clips on the avatar in place of its own of the same name (the others stay).
// glTF has no loop flag: a clip loops as the avatar's own clip of its name did, and a clip
// the avatar did not have plays once.
void takeClips(Avatar& avatar, const Model& model);

}  // namespace kb
