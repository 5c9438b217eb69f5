/*
 * Describes the effect states in one table whose order carries meaning: an entry's position is its
 * operation number, and neighbouring entries form the ranges that the questions about registers,
 * samplers and indices rest on. FindState goes from a name to an entry, StateFor from a number to
 * an entry, and Operation back to the number. The names of a state's values are packed in one
 * string, which FindConstant reads anew at each call. The table is constant, so pointers and
 * references into it stay valid for the whole run.
 */
#include "platform/effect/states.h"

#include <algorithm>
#include <charconv>

#include "base/text.h"
#include "platform/effect/types.h"

namespace tesmar::fx {
namespace {

// A name without a number is one more than the name before it.
constexpr std::string_view kDepthBuffer = "UseW=2";
constexpr std::string_view kFillMode = "Point=1 Wireframe Solid";
constexpr std::string_view kShadeMode = "Flat=1 Gouraud Phong";
// Counting from Zero=1 makes SrcAlpha 5 and InvBlendFactor 15. The pieces of the literal are
// joined, so the first must end in a space, or SrcAlphaSat and BothSrcAlpha would become one name.
constexpr std::string_view kBlend =
    "Zero=1 One SrcColor InvSrcColor SrcAlpha InvSrcAlpha DestAlpha InvDestAlpha DestColor InvDestColor SrcAlphaSat "
    "BothSrcAlpha BothInvSrcAlpha BlendFactor InvBlendFactor";
constexpr std::string_view kBlendOp = "Add=1 Subtract RevSubtract Min Max";
constexpr std::string_view kCull = "None=1 CW CCW";
constexpr std::string_view kCompare = "Never=1 Less Equal LessEqual Greater NotEqual GreaterEqual Always";
constexpr std::string_view kFog = "None=0 Exp Exp2 Linear";
constexpr std::string_view kStencil = "Keep=1 Zero Replace IncrSat DecrSat Invert Incr Decr";
// These are bits. W needs its own number, as counting on from V would give 3, and Coord_0 starts
// again at 1, so U and Coord_0 name the same bit.
constexpr std::string_view kWrap = "U=1 V W=4 Coord_0=1 Coord_1 Coord_2=4 Coord_3=8";
constexpr std::string_view kColorSource = "Material=0 Color1 Color2";
constexpr std::string_view kVertexBlend = "Disable=0 Tweening=255";
// One bit for each plane, so from the third on each number is written out: planes 0 and 2 together
// are 1 + 4 = 5.
constexpr std::string_view kClipPlanes =
    "ClipPlane0=1 ClipPlane1 ClipPlane2=4 ClipPlane3=8 ClipPlane4=16 ClipPlane5=32";
constexpr std::string_view kPatchEdge = "Discrete=0 Continuous";
constexpr std::string_view kDegree = "Linear=1 Quadratic Cubic Quintic=5";
constexpr std::string_view kChannels = "Red=1 Green Blue=4 Alpha=8";
// Everything after Disable is counted, up to Lerp at 26, so a name added or removed in the middle
// moves all that follow.
constexpr std::string_view kStageOp =
    "Disable=1 SelectArg1 SelectArg2 Modulate Modulate2x Modulate4x Add AddSigned AddSigned2x Subtract AddSmooth "
    "BlendDiffuseAlpha BlendTextureAlpha BlendFactorAlpha BlendTextureAlphaPM BlendCurrentAlpha PreModulate "
    "ModulateAlpha_AddColor ModulateColor_AddAlpha ModulateInvAlpha_AddColor ModulateInvColor_AddAlpha BumpEnvMap "
    "BumpEnvMapLuminance DotProduct3 MultiplyAdd Lerp";
// Diffuse to Constant are 0 to 6 and exclude one another. Complement and AlphaReplicate are bits
// above them, to be combined with a source: Texture with Complement is 2 + 16 = 18.
constexpr std::string_view kStageArgument =
    "Diffuse=0 Current Texture TFactor Specular Temp Constant Complement=16 AlphaReplicate=32";
// Multiples of 65536 leave the low 16 bits free for the number of a coordinate set:
// CameraSpacePosition with set 1 is 131073.
constexpr std::string_view kCoordinateSource =
    "PassThru=0 CameraSpaceNormal=65536 CameraSpacePosition=131072 CameraSpaceReflectionVector=196608 SphereMap=262144";
constexpr std::string_view kTextureTransform = "Disable=0 Count1 Count2 Count3 Count4 Projected=256";
constexpr std::string_view kLight = "Point=1 Spot Directional";
constexpr std::string_view kAddress = "Wrap=1 Mirror Clamp Border MirrorOnce";
constexpr std::string_view kFilter = "None=0 Point Linear Anisotropic PyramidalQuad=6 GaussianQuad";

// A compiled effect names a state by its position here.
constexpr StateInfo kStates[] = {
    // Render states
    {"ZEnable", "int", kDepthBuffer},
    {"FillMode", "int", kFillMode},
    {"ShadeMode", "int", kShadeMode},
    {"ZWriteEnable", "int"},
    {"AlphaTestEnable", "int"},
    {"LastPixel", "int"},
    {"SrcBlend", "int", kBlend},
    {"DestBlend", "int", kBlend},
    {"CullMode", "int", kCull},
    {"ZFunc", "int", kCompare},
    {"AlphaRef", "int"},
    {"AlphaFunc", "int", kCompare},
    {"DitherEnable", "int"},
    {"AlphaBlendEnable", "int"},
    {"FogEnable", "int"},
    {"SpecularEnable", "int"},
    {"FogColor", "color"},
    {"FogTableMode", "int", kFog},
    {"FogStart", "float"},
    {"FogEnd", "float"},
    {"FogDensity", "float"},
    {"RangeFogEnable", "int"},
    {"StencilEnable", "int"},
    {"StencilFail", "int", kStencil},
    {"StencilZFail", "int", kStencil},
    {"StencilPass", "int", kStencil},
    {"StencilFunc", "int", kCompare},
    {"StencilRef", "int"},
    {"StencilMask", "int"},
    {"StencilWriteMask", "int"},
    {"TextureFactor", "color"},
    {"Wrap0", "int", kWrap},
    {"Wrap1", "int", kWrap},
    {"Wrap2", "int", kWrap},
    {"Wrap3", "int", kWrap},
    {"Wrap4", "int", kWrap},
    {"Wrap5", "int", kWrap},
    {"Wrap6", "int", kWrap},
    {"Wrap7", "int", kWrap},
    {"Wrap8", "int", kWrap},
    {"Wrap9", "int", kWrap},
    {"Wrap10", "int", kWrap},
    {"Wrap11", "int", kWrap},
    {"Wrap12", "int", kWrap},
    {"Wrap13", "int", kWrap},
    {"Wrap14", "int", kWrap},
    {"Wrap15", "int", kWrap},
    {"Clipping", "int"},
    {"Lighting", "int"},
    {"Ambient", "color"},
    {"FogVertexMode", "int", kFog},
    {"ColorVertex", "int"},
    {"LocalViewer", "int"},
    {"NormalizeNormals", "int"},
    {"DiffuseMaterialSource", "int", kColorSource},
    {"SpecularMaterialSource", "int", kColorSource},
    {"AmbientMaterialSource", "int", kColorSource},
    {"EmissiveMaterialSource", "int", kColorSource},
    {"VertexBlend", "int", kVertexBlend},
    {"ClipPlaneEnable", "int", kClipPlanes},
    {"PointSize", "float"},
    {"PointSize_Min", "float"},
    {"PointSize_Max", "float"},
    {"PointSpriteEnable", "int"},
    {"PointScaleEnable", "int"},
    {"PointScale_A", "float"},
    {"PointScale_B", "float"},
    {"PointScale_C", "float"},
    {"MultiSampleAntialias", "int"},
    {"MultiSampleMask", "int"},
    {"PatchEdgeStyle", "int", kPatchEdge},
    {"DebugMonitorToken", "int"},
    {"IndexedVertexBlendEnable", "int"},
    {"ColorWriteEnable", "int", kChannels},
    {"TweenFactor", "float"},
    {"BlendOp", "int", kBlendOp},
    {"PositionDegree", "int", kDegree},
    {"NormalDegree", "int", kDegree},
    {"ScissorTestEnable", "int"},
    {"SlopeScaleDepthBias", "float"},
    {"AntialiasedLineEnable", "int"},
    {"MinTessellationLevel", "float"},
    {"MaxTessellationLevel", "float"},
    {"AdaptiveTess_X", "float"},
    {"AdaptiveTess_Y", "float"},
    {"AdaptiveTess_Z", "float"},
    {"AdaptiveTess_W", "float"},
    {"EnableAdaptiveTessellation", "int"},
    {"TwoSidedStencilMode", "int"},
    {"CCW_StencilFail", "int", kStencil},
    {"CCW_StencilZFail", "int", kStencil},
    {"CCW_StencilPass", "int", kStencil},
    {"CCW_StencilFunc", "int", kCompare},
    {"ColorWriteEnable1", "int", kChannels},
    {"ColorWriteEnable2", "int", kChannels},
    {"ColorWriteEnable3", "int", kChannels},
    {"BlendFactor", "color"},
    {"SRGBWriteEnable", "int"},
    {"DepthBias", "float"},
    {"SeparateAlphaBlendEnable", "int"},
    {"SrcBlendAlpha", "int", kBlend},
    {"DestBlendAlpha", "int", kBlend},
    {"BlendOpAlpha", "int", kBlendOp},

    // Texture stages
    {"ColorOp", "int", kStageOp},
    {"ColorArg0", "int", kStageArgument},
    {"ColorArg1", "int", kStageArgument},
    {"ColorArg2", "int", kStageArgument},
    {"AlphaOp", "int", kStageOp},
    {"AlphaArg0", "int", kStageArgument},
    {"AlphaArg1", "int", kStageArgument},
    {"AlphaArg2", "int", kStageArgument},
    {"ResultArg", "int", kStageArgument},
    {"BumpEnvMat00", "float"},
    {"BumpEnvMat01", "float"},
    {"BumpEnvMat10", "float"},
    {"BumpEnvMat11", "float"},
    {"TexCoordIndex", "int", kCoordinateSource},
    {"BumpEnvLScale", "float"},
    {"BumpEnvLOffset", "float"},
    {"TextureTransformFlags", "int", kTextureTransform},
    {"Constant", "color"},

    // Geometry, material and lights
    {"PatchSegments", "float"},
    {"FVF", "int"},
    {"ProjectionTransform", "float4x4"},
    {"ViewTransform", "float4x4"},
    {"WorldTransform", "float4x4"},
    {"TextureTransform", "float4x4"},
    {"MaterialDiffuse", "float4"},
    {"MaterialAmbient", "float4"},
    {"MaterialSpecular", "float4"},
    {"MaterialEmissive", "float4"},
    {"MaterialPower", "float"},
    {"LightType", "int", kLight},
    {"LightDiffuse", "float4"},
    {"LightSpecular", "float4"},
    {"LightAmbient", "float4"},
    {"LightPosition", "float3"},
    {"LightDirection", "float3"},
    {"LightRange", "float"},
    {"LightFalloff", "float"},
    {"LightAttenuation0", "float"},
    {"LightAttenuation1", "float"},
    {"LightAttenuation2", "float"},
    {"LightTheta", "float"},
    {"LightPhi", "float"},
    {"LightEnable", "int"},

    // Shaders
    {"VertexShader", "vertexshader"},
    {"PixelShader", "pixelshader"},
    {"VertexShaderConstantF", "float4"},
    {"VertexShaderConstantB", "bool"},
    {"VertexShaderConstantI", "int4"},
    {"VertexShaderConstant", "float4"},
    {"VertexShaderConstant1", "float4"},
    {"VertexShaderConstant2", "float4"},
    {"VertexShaderConstant3", "float4"},
    {"VertexShaderConstant4", "float4"},
    {"PixelShaderConstantF", "float4"},
    {"PixelShaderConstantB", "bool"},
    {"PixelShaderConstantI", "int4"},
    {"PixelShaderConstant", "float4"},
    {"PixelShaderConstant1", "float4"},
    {"PixelShaderConstant2", "float4"},
    {"PixelShaderConstant3", "float4"},
    {"PixelShaderConstant4", "float4"},

    // Samplers
    {"Texture", "texture"},
    {"AddressU", "int", kAddress},
    {"AddressV", "int", kAddress},
    {"AddressW", "int", kAddress},
    {"BorderColor", "color"},
    {"MagFilter", "int", kFilter},
    {"MinFilter", "int", kFilter},
    {"MipFilter", "int", kFilter},
    {"MipMapLodBias", "float"},
    {"MaxMipLevel", "int"},
    {"MaxAnisotropy", "int"},
    {"SRGBTexture", "int"},
    {"ElementIndex", "int"},
    {"DMapOffset", "int"},
    {"Sampler", "sampler"},
};
// A lost or added entry would shift the number of every later state, so the build stops on it. Two
// entries that change places don't alter the count, so the order has to be kept by hand.
static_assert(std::size(kStates) == 179);

/// Whether `state` lies in the table between those two, or is one of them.
bool Among(const StateInfo* state, std::string_view first, std::string_view last) {
    // Both ends must be names in the table, because FindState gives null for others. `state` must
    // point into the table too.
    return state >= FindState(first) && state <= FindState(last);
}

}  // namespace

// Searches from the front, so with equal names the earlier entry would win. Names must match in
// full: "Texture" doesn't stop at TextureFactor or TextureTransform.
const StateInfo* FindState(std::string_view name) {
    const auto* state = std::find_if(std::begin(kStates), std::end(kStates),
                                     [&](const StateInfo& candidate) { return Str_EqualNoCase(candidate.name, name); });
    return state == std::end(kStates) ? nullptr : state;
}

// The number isn't checked here; it must be below 179.
const StateInfo& StateFor(uint32_t operation) { return kStates[operation]; }

// The distance from the start of the table, so ZEnable gives 0 and FillMode 1. It holds only for
// the entries themselves: a copied StateInfo lies elsewhere, so pass references or pointers.
uint32_t StateInfo::Operation() const { return static_cast<uint32_t>(this - kStates); }

// Each type name in the table must be known to BuiltInType, since the result is dereferenced
// without a test.
Type StateInfo::ValueType() const { return *BuiltInType(TakesColor() ? "int" : type_name); }

// VertexShader and PixelShader stand just before this range and so are left out.
bool StateInfo::LoadsRegisters() const { return Among(this, "VertexShaderConstantF", "PixelShaderConstant4"); }

// Sampler, the last entry, comes after DMapOffset and is left out, though MaxIndex counts it with
// the others.
bool StateInfo::BelongsToSampler() const { return Among(this, "Texture", "DMapOffset"); }

// The limits are inclusive: 15 allows sixteen samplers, 7 allows eight stages or lights, and 0
// leaves only the first index.
uint32_t StateInfo::MaxIndex() const {
    // WorldTransform and TextureTransform are asked for by name because they stand among states
    // that fall under no indexed range.
    if (LoadsRegisters() || name == "WorldTransform") return 255;
    if (Among(this, "Texture", "Sampler")) return 15;
    if (Among(this, "ColorOp", "Constant") || Among(this, "LightType", "LightEnable") || name == "TextureTransform")
        return 7;
    return 0;
}

std::optional<uint32_t> StateInfo::FindConstant(std::string_view constant) const {
    // In "Point=1 Wireframe Solid", Point sets the count to 1, and the loop raises it to 2 for
    // Wireframe and 3 for Solid. A state without named values gives nullopt.
    uint32_t value = 0;
    for (std::string_view rest = constants; !rest.empty(); ++value) {
        // Entries must be parted by single spaces: a second one would make an empty entry that
        // still raises the count.
        const std::string_view entry = rest.substr(0, rest.find(' '));
        const std::string_view entry_name = entry.substr(0, entry.find('='));
        // Runs before the comparison, so that a match returns the written number. Without an
        // equals sign the count stays as it was.
        if (entry_name != entry) std::from_chars(&entry[entry_name.size() + 1], entry.data() + entry.size(), value);
        if (Str_EqualNoCase(entry_name, constant)) return value;
        // The last entry has no space after it, and remove_prefix must not go past the end.
        rest.remove_prefix(std::min(entry.size() + 1, rest.size()));
    }
    return std::nullopt;
}

}  // namespace tesmar::fx
