// The standard templates, which files use without defining them.
#include <initguid.h>  // d3dx9mesh.h is to define the identifiers of the skinning templates.

#include <d3dx9mesh.h>

#include "base/text.h"
#include "formats/model/x/x_templates.h"

namespace tesmar {
namespace {

// Holds two tables keyed by template identifier: kNames gives the text that the trace shows, and
// XTemplate_StandardText joins the entries of kStandard into a small .x text for the parser to
// register. The tables are independent, so a template can have a name here without a definition.
// The member lists also fix the byte layout that x_parser.cpp reads, so the order and types of
// members must agree in both places.
struct NamedTemplate {
    const GUID& id;
    const char* name;
};

// X(Mesh) expands to the pair of TID_D3DRMMesh and its spelling as a string. The comma is part of
// the macro because the list has no separators.
#define TESMAR_NAME_TEMPLATE(name) {TID_D3DRM##name, "TID_D3DRM" #name},
const NamedTemplate kNames[] = {{DXFILEOBJ_XSkinMeshHeader, "TID_XSkinMeshHeader"},
                                {DXFILEOBJ_SkinWeights, "TID_D3DRMSkinWeights"},
                                {DXFILEOBJ_VertexDuplicationIndices, "TID_D3DRMVertexDuplicationIndices"},
                                TESMAR_X_TEMPLATES(TESMAR_NAME_TEMPLATE)};

struct Definition {
    const GUID& id;
    const char* name;
    // In template syntax. A closing [...] admits any child objects, [Material] only materials, and
    // a list without brackets none. Mesh needs the open form for its normals, texture coordinates
    // and skin weights.
    const char* members;
};

/// Each comes after those that it is made of.
const Definition kStandard[] = {
    {TID_D3DRMVector, "Vector", "FLOAT x; FLOAT y; FLOAT z;"},
    {TID_D3DRMCoords2d, "Coords2d", "FLOAT u; FLOAT v;"},
    {TID_D3DRMMatrix4x4, "Matrix4x4", "array FLOAT matrix[16];"},
    {TID_D3DRMColorRGBA, "ColorRGBA", "FLOAT red; FLOAT green; FLOAT blue; FLOAT alpha;"},
    {TID_D3DRMColorRGB, "ColorRGB", "FLOAT red; FLOAT green; FLOAT blue;"},
    {TID_D3DRMIndexedColor, "IndexedColor", "DWORD index; ColorRGBA indexColor;"},
    {TID_D3DRMBoolean, "Boolean", "DWORD truefalse;"},
    {TID_D3DRMBoolean2d, "Boolean2d", "Boolean u; Boolean v;"},
    {TID_D3DRMMaterialWrap, "MaterialWrap", "Boolean u; Boolean v;"},
    {TID_D3DRMTextureFilename, "TextureFilename", "STRING filename;"},
    {TID_D3DRMMaterial, "Material",
     "ColorRGBA faceColor; FLOAT power; ColorRGB specularColor; ColorRGB emissiveColor; [...]"},
    {TID_D3DRMMeshFace, "MeshFace", "DWORD nFaceVertexIndices; array DWORD faceVertexIndices[nFaceVertexIndices];"},
    {TID_D3DRMMeshFaceWraps, "MeshFaceWraps",
     "DWORD nFaceWrapValues; array Boolean2d faceWrapValues[nFaceWrapValues];"},
    {TID_D3DRMMeshTextureCoords, "MeshTextureCoords",
     "DWORD nTextureCoords; array Coords2d textureCoords[nTextureCoords];"},
    {TID_D3DRMMeshMaterialList, "MeshMaterialList",
     "DWORD nMaterials; DWORD nFaceIndexes; array DWORD faceIndexes[nFaceIndexes]; [Material]"},
    {TID_D3DRMMeshNormals, "MeshNormals",
     "DWORD nNormals; array Vector normals[nNormals]; DWORD nFaceNormals; array MeshFace faceNormals[nFaceNormals];"},
    {TID_D3DRMMeshVertexColors, "MeshVertexColors",
     "DWORD nVertexColors; array IndexedColor vertexColors[nVertexColors];"},
    {TID_D3DRMMesh, "Mesh",
     "DWORD nVertices; array Vector vertices[nVertices]; DWORD nFaces; array MeshFace faces[nFaces]; [...]"},
    {TID_D3DRMFrameTransformMatrix, "FrameTransformMatrix", "Matrix4x4 frameMatrix;"},
    {TID_D3DRMFrame, "Frame", "[...]"},
    {TID_D3DRMFloatKeys, "FloatKeys", "DWORD nValues; array FLOAT values[nValues];"},
    {TID_D3DRMTimedFloatKeys, "TimedFloatKeys", "DWORD time; FloatKeys tfkeys;"},
    {TID_D3DRMAnimationKey, "AnimationKey", "DWORD keyType; DWORD nKeys; array TimedFloatKeys keys[nKeys];"},
    {TID_D3DRMAnimationOptions, "AnimationOptions", "DWORD openclosed; DWORD positionquality;"},
    {TID_D3DRMAnimation, "Animation", "[...]"},
    {TID_D3DRMAnimationSet, "AnimationSet", "[Animation]"},
    {TID_D3DRMInfo, "Header", "WORD major; WORD minor; DWORD flags;"},
};

// Writes groups of 8, 4, 4, 4 and 12 digits. The last two both come from Data4, so a dash goes in
// before its third byte: bytes 01 to 08 give 0102-030405060708.
std::string GuidText(const GUID& id) {
    std::string text = Str_Format("%08lX-%04X-%04X-", id.Data1, id.Data2, id.Data3);
    for (int i = 0; i < 8; ++i) text += Str_Format(i == 2 ? "-%02X" : "%02X", id.Data4[i]);
    return text;
}

}  // namespace

// Falls back to a fixed text and not to null, because callers format the result or append it to a
// string unchecked.
const char* XTemplate_Name(const GUID& id) {
    for (const NamedTemplate& known : kNames) {
        if (known.id == id) return known.name;
    }
    return "_undefined_guid_";
}

std::string XTemplate_StandardText() {
    // The parser expects the header of a .x file here too: version 3.2, text form, 32-bit floats.
    std::string text = "xof 0302txt 0032\n";
    for (const Definition& definition : kStandard) {
        // Vector becomes the word template, its name, and in braces its identifier followed by
        // FLOAT x; FLOAT y; FLOAT z;.
        text += Str_Format("template %s { <%s> %s }\n", definition.name, GuidText(definition.id).c_str(),
                           definition.members);
    }
    return text;
}

}  // namespace tesmar
