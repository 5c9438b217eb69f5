// Imports MDL models and HMP terrains, and holds the result to what its users rely on without checking.
#include <cstdlib>

#include "formats/model/hmp.h"
#include "fuzz.h"
#include "support/model_builder.h"
#include "support/terrain_builder.h"

namespace tesmar {
namespace {

// Unlike assert, this also holds in builds that define NDEBUG.
void Require(bool holds) {
    if (!holds) std::abort();
}

void CheckTriangles(const ImportedModel& model, const std::vector<ImportedTriangle>& triangles) {
    for (const ImportedTriangle& triangle : triangles) {
        for (uint32_t corner : triangle.corners) Require(corner < model.vertices.size());
        // Skin 0 is allowed even when the model has no skins at all; other numbers must exist.
        Require(triangle.skin == 0 || triangle.skin < model.skins.size());
    }
}

void Check(const ImportedModel& model) {
    const auto bones = static_cast<int64_t>(model.bones.size());
    for (const ImportedBone& bone : model.bones) {
        // Counts the steps up to the root. Among n bones a chain has at most n - 1 steps, so
        // reaching n proves a loop: two bones that are each other's parent fail on the second
        // step.
        int64_t depth = 0;
        for (int32_t parent = bone.parent; parent >= 0; parent = model.bones.at(parent).parent)
            Require(++depth < bones);
    }
    for (size_t i = 0; i < model.vertices.size(); ++i) {
        const ImportedVertex& vertex = model.vertices[i];
        Require(vertex.bone < bones && vertex.source < int64_t{model.source_vertex_count});
        // Source vertices come first and have a negative source; each vertex after them names the
        // one it was copied from. With 4 source vertices, 0 to 3 are negative and 4 onwards hold 0
        // to 3.
        Require((vertex.source < 0) == (i < model.source_vertex_count));
    }
    CheckTriangles(model, model.triangles);
    for (const auto& list : model.detail_lists) CheckTriangles(model, list);
    for (const ImportedFrame& frame : model.frames) {
        for (const MovedVertex& vertex : frame.vertices) Require(vertex.index < model.source_vertex_count);
        for (const ImportedTransform& transform : frame.transforms) Require(transform.bone < bones);
    }
    for (const ImportedWeight& weight : model.weights) {
        Require(weight.bone < bones && weight.vertex < model.source_vertex_count);
    }
    // This holds for every skin, not just for references, so users can follow the number without
    // asking which kind it is.
    for (const ImportedSkin& skin : model.skins) Require(skin.referenced_skin < model.skins.size());
}

}  // namespace

std::vector<std::vector<uint8_t>> FuzzSeeds() {
    ModelBuilder rich;
    rich.Skin(rich.AddSkin(SkinImage::Solid(0xFF, 2, 2))).effect = "technique t {}";
    rich.Skin(rich.AddSkinReference(0)).colors = PlainSkinColors(0xFFFFFF);
    rich.AddExternalSkin("skin.tga");
    // The inner call is an argument, so the root exists before the tip that hangs from it.
    const int tip = rich.AddBone("tip", {0, 0, 1}, rich.AddBone("root", {}));
    rich.AddVertex({}, {0, 0, 1}, {}, {1, 1});
    rich.AddQuad({0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}).AddDetailLevel({{1, 2, 3}}).ShareVertices();
    rich.AddWeight(1, tip, 0.5f)
        .AddFrame("grow", [](Vec3 v) { return v * 2; })
        .AddBoneFrame("turn", {{tip, {9, 0, 0}}});

    ModelBuilder plain;
    plain.AddSkin(SkinImage::Solid(0xFF, 2, 2).Encode(false));
    plain.AddQuad({0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}).AddFrame("grow", [](Vec3 v) { return v * 2; });

    TerrainBuilder terrain(3, 2);
    // The skins are borrowed from the model above, which must have them by now. The terrain takes
    // the first and the external one, not the reference between them.
    terrain.AddSkin(rich.Skin(0)).AddSkin(rich.Skin(2)).AddFrame("slope", [](float x, float) { return x; });

    std::vector<Bytes> seeds = {rich.Build(), terrain.Build("HMP7"), terrain.Build("HMP5")};
    // The older formats get the plain model, which has no bones, weights, detail levels or
    // external skins.
    for (const char* magic : {"IDPO", "MDL3", "MDL4", "MDL5", "IDP2"}) seeds.push_back(plain.BuildClassic(magic));
    return seeds;
}

void FuzzOne(std::span<const uint8_t> input) {
    // Each input goes to both readers, whatever its magic says.
    if (const auto model = ImportModel(input)) Check(*model);
    if (const auto terrain = ReadHmp(input)) {
        Require(terrain->columns >= 2 && terrain->rows >= 2);
        // Users index entries by column and row, so a 3 x 2 terrain needs at least 6; more are
        // accepted.
        for (const HmpFrame& frame : terrain->frames) Require(frame.entries.size() >= terrain->columns * terrain->rows);
    }
}

}  // namespace tesmar
