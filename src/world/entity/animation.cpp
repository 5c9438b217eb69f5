// Turns a scene's name and a percentage into a frame number, and that into an entity's frame or the pose of its bones.
#include "world/entity/animation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/text.h"
#include "core/objects/engine_vars.h"
#include "core/state.h"
#include "generated/constants/animation.h"
#include "world/model/bones.h"
#include "world/model/frames.h"
#include "world/world_hooks.h"

namespace tesmar {
namespace {

// Ent_Animate turns a scene and a percentage into a frame: sprites use their whole frame list,
// meshes the run that FindScene returns. AnimateMesh then either stores the frame in the entity or
// poses the bones through Ent_AnimateBones. Ent_Blend builds on Ent_Animate and rewrites its
// result as a mix of old and new frame. Scenes count frames from 0, while frame values count from
// 1 and carry the blend toward the next frame in their fraction.
constexpr var kHundred = Var_FromInt(100);

/// A run of frames, counted from 0.
struct Scene {
    int first, last;
};

std::optional<Scene> FindScene(const ModelRecord& model, std::string_view name) {
    name = name.substr(0, sizeof MeshFrame::name);
    // Names match by their beginning, and the scene ends at the first frame that differs; matching
    // frames further on are not part of it.
    const auto matches = [&](int i) { return Str_StartsWith(Str_Field(Model_FrameEntry(model, i)->name), name); };
    int first = 0;
    while (first < model.frame_count && !matches(first)) ++first;
    if (first == model.frame_count) return std::nullopt;
    int last = first;
    while (last + 1 < model.frame_count && matches(last + 1)) ++last;
    return Scene{first, last};
}

/// How far through a scene `percent` is, from 0 to 1.
double Progress(var percent, bool cycle) {
    // The remainder of a negative number is negative in C++, hence the second step: when cycling,
    // -25 becomes 75 and 100 becomes 0. A single run holds 100 at the end.
    const var held = cycle ? (percent % kHundred + kHundred) % kHundred : std::clamp(percent, 0, kHundred);
    return static_cast<double>(held) / kHundred;
}

var AnimateSprite(ENTITY& entity, var percent, uint32_t mode) {
    return entity.frame = Var_FromFloat(entity.model->frame_count * Progress(percent, mode & ANM_CYCLE) + 1);
}

var AnimateMesh(ENTITY& entity, Scene scene, var percent, var keep, uint32_t mode) {
    // A cycle has one more step than a single run: from the last frame back to the first.
    const bool cycle = (mode & ANM_CYCLE) && scene.last > scene.first;
    // For frames 4 to 7 at 50 percent, a single run gives 4 + 0.5 * 3 = 5.5, a cycle 4 + 0.5 * 4 =
    // 6.
    double position = scene.first + Progress(percent, cycle) * (scene.last - scene.first + cycle);
    // Past the last frame a cycle blends back to its first. At 90 percent of that cycle the
    // position is 7.6, so next_frame is 5 and frame 8.6. Zero stands for the frame that follows.
    const var next_frame = position > scene.last ? Var_FromInt(scene.first + 1) : 0;
    if (mode & ANM_SKIP) position = std::floor(position);
    const var frame = Var_FromFloat(position + 1);

    // A first frame without vertices marks a scene that moves bones. The entity's frame is then
    // left alone, and the negative result tells callers so.
    if (Model_FrameEntry(*entity.model, scene.first)->vertices.empty()) {
        if (engine_state.net_mode & kNetServer) world_hooks.net.announce_bones(entity, -frame, next_frame);
        Ent_AnimateBones(entity, frame, next_frame, keep, mode & ANM_ADD);
        return -frame;
    }
    entity.next_frame = next_frame;
    return entity.frame = frame;
}

}  // namespace

var Ent_Animate(ENTITY& entity, std::string_view scene_name, var percent, var keep, uint32_t mode) {
    if (entity.model->flags & kModelSprite) return ev::result = AnimateSprite(entity, percent, mode);
    const std::optional<Scene> scene = Model_Mesh(entity.model) ? FindScene(*entity.model, scene_name) : std::nullopt;
    return ev::result = scene ? AnimateMesh(entity, *scene, percent, keep, mode) : 0;
}

void Ent_AnimateBones(ENTITY& entity, var frame, var next_frame, var keep, bool add) {
    constexpr float kLeastFraction = 0.01f;
    const MeshFrame* from = Model_FrameForVar(*entity.model, frame);
    if (!from) return;
    const float fraction = Var_ToFloat(frame & kVarFractionMask);
    const var target = next_frame ? next_frame : Var_Add(frame, kVarOne);
    // Up to a fraction of 0.01 the pose comes from one frame alone.
    const MeshFrame* to = fraction > kLeastFraction ? Model_FrameForVar(*entity.model, target) : nullptr;
    Bones_Interpolate(entity, *from, to, fraction, Var_ToFloat(std::max(keep, 0)) / 100, add);
}

var Ent_Blend(ENTITY& entity, std::string_view scene, var percent, var blend) {
    constexpr var kAlmostHundred = kHundred - 11, kLargestFraction = kVarOne - 2;
    // Read before Ent_Animate overwrites it. The nearer of the two frames shown becomes the start:
    // 3.75 without a next_frame counts as frame 4.
    var shown = entity.frame;
    if ((shown & kVarFractionMask) > kVarOne / 2)
        shown = entity.next_frame ? entity.next_frame : Var_Add(shown, kVarOne);

    // The percentage stops just short of 100, which would wrap to the scene's start.
    const var frame =
        Ent_Animate(entity, scene, std::clamp(percent, 0, kAlmostHundred), Var_Sub(kHundred, blend), ANM_CYCLE);
    // There is no such scene, or the bones have already been blended through keep.
    if (frame <= 0) return frame;
    // Ten raw units per percent, held below one whole so that the frame number stays intact.
    const var fraction = std::min(Var_Mul(std::clamp(blend, 0, 2 * kHundred), 10), kLargestFraction);
    entity.next_frame = frame & ~kVarFractionMask;
    return entity.frame = (shown & ~kVarFractionMask) + fraction;
}

}  // namespace tesmar
