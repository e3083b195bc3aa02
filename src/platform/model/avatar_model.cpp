/*
 * Fits a loaded model to an existing avatar. meshForAvatar builds two lookup tables, model bone to
 * avatar bone and model material to colour slot, and rewrites a copy of the skinned mesh through
 * them. dressAvatar moves that copy onto the avatar only once the whole match has succeeded.
 * takeClips works on the clips alone and needs no mesh.
 */
#include "platform/model/avatar_model.h"

#include <algorithm>

namespace kb {

std::optional<SkinnedMeshData> meshForAvatar(const Avatar& avatar, const Model& model,
                                             const std::vector<std::string>& slots,
                                             std::string* error) {
  if (model.skinned.vertices.empty()) {
    *error = "has no skinned mesh";
    return std::nullopt;
  }
  // Indexed by the model's bone number. Floats, because the vertices carry their bone and part
  // numbers as floats.
  std::vector<float> bone(model.skeleton.size());
  for (std::size_t i = 0; i < bone.size(); ++i) {
    const int ours = avatar.skeleton.find(model.skeleton.bone(i).name);
    if (ours < 0) {
      *error = "has bone \"" + model.skeleton.bone(i).name + "\", which " + avatar.name + " lacks";
      return std::nullopt;
    }
    bone[i] = static_cast<float>(ours);
  }
  std::vector<float> slot(model.skinMaterials.size());
  for (std::size_t i = 0; i < slot.size(); ++i) {
    auto it = std::find(slots.begin(), slots.end(), model.skinMaterials[i]);
    if (it == slots.end()) {
      *error = "has material \"" + model.skinMaterials[i] + "\", which names no colour slot";
      return std::nullopt;
    }
    // With slots {"skin", "shirt"}, a material named "shirt" becomes 1.
    slot[i] = static_cast<float>(it - slots.begin());
  }
  SkinnedMeshData mesh = model.skinned;
  for (SkinnedVertex& v : mesh.vertices) {
    v.bones = {bone[static_cast<std::size_t>(v.bones.x)],
               bone[static_cast<std::size_t>(v.bones.y)]};
    v.part = slot[static_cast<std::size_t>(v.part)];
  }
  return mesh;
}

bool dressAvatar(Avatar& avatar, const Model& model, const std::vector<std::string>& slots,
                 std::string* error) {
  std::optional<SkinnedMeshData> mesh = meshForAvatar(avatar, model, slots, error);
  if (!mesh) return false;
  avatar.mesh = std::move(*mesh);
  return true;
}

void takeClips(Avatar& avatar, const Model& model) {
  for (const AnimationClip& from : model.clips) {
    AnimationClip c = from;
    auto own = std::find_if(avatar.clips.begin(), avatar.clips.end(),
                            [&](const AnimationClip& a) { return a.name == c.name; });
    // Read before the move below overwrites the avatar's clip, which is the only source of the
    // flag.
    c.loop = own != avatar.clips.end() && own->loop;
    if (own != avatar.clips.end())
      *own = std::move(c);
    else
      avatar.clips.push_back(std::move(c));
  }
}

}  // namespace kb
