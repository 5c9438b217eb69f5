// The templates of .x files: their identifiers, their names, and the definitions that the parser has to be told.
#pragma once

#include <guiddef.h>

#include <string>

// The toolchain has these identifiers in a library but in no header.
// clang-format off
#define TESMAR_X_TEMPLATES(X) \
    X(Mesh) X(Info) X(Vector) X(MeshFace) X(Material) X(MaterialArray) X(FrameTransformMatrix) X(MeshMaterialList) \
    X(MeshTextureCoords) X(MeshNormals) X(Coords2d) X(Matrix4x4) X(Animation) X(AnimationSet) X(AnimationKey) \
    X(FloatKeys) X(MaterialAmbientColor) X(MaterialDiffuseColor) X(MaterialSpecularColor) X(MaterialEmissiveColor) \
    X(MaterialPower) X(ColorRGBA) X(ColorRGB) X(Guid) X(TextureFilename) X(TextureReference) X(IndexedColor) \
    X(MeshVertexColors) X(MaterialWrap) X(Boolean) X(MeshFaceWraps) X(Boolean2d) X(TimedFloatKeys) \
    X(AnimationOptions) X(FramePosition) X(FrameVelocity) X(FrameRotation) X(Light) X(Camera) X(AppData) \
    X(LightUmbra) X(LightRange) X(LightPenumbra) X(LightAttenuation) X(InlineData) X(Url) X(ProgressiveMesh) \
    X(ExternalVisual) X(StringProperty) X(PropertyBag) X(RightHanded) X(Frame)
// clang-format on

#define TESMAR_DECLARE_TEMPLATE(name) extern "C" const GUID TID_D3DRM##name;
TESMAR_X_TEMPLATES(TESMAR_DECLARE_TEMPLATE)
#undef TESMAR_DECLARE_TEMPLATE

namespace tesmar {

/// The name under which the trace shows a template.
const char* XTemplate_Name(const GUID& id);

/// The standard templates for meshes, materials, frames and animations, as the text of a file.
std::string XTemplate_StandardText();

}  // namespace tesmar
