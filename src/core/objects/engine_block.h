// The engine variable block: the 700 words that engine_open returns to the host and hands to plugins. It begins with
// the addresses of variables and ends with the named pointers themselves, which engine code reads and writes right
// here: `engine.me`, `engine.camera`, `engine.hWnd`. Each pointer is set by the module that owns what it points to.
#pragma once

#include <cstddef>
#include <span>

#include "base/var.h"

struct HINSTANCE__;
struct HWND__;
struct ID3DXEffect;
struct ID3DXMesh;
struct IDirect3D9;
struct IDirect3DDevice9;
struct IDirect3DSurface9;
struct _D3DCAPS9;
struct _D3DMATERIAL9;
struct tagRECT;

namespace tesmar {

struct BMAP;
struct ENTITY;
struct HitInfo;
struct MATERIAL;
struct Mat4;
struct PANEL;
struct STRING;
struct VIEW;

struct EngineVarBlock {
    var* variables[295];  ///< The values of the engine variables, up to the first one whose name starts with '_'.
    void* spare_variables[14];
    var* key_states[115];  ///< The named keys, three mouse buttons, and twelve buttons of each of two joysticks.
    void* spare_key_states[10];
    void** event_slots[135];
    void* spare_event_slots[13];

#define TESMAR_POINTER(word, Type, name) Type name;
#define TESMAR_GAP(word, count) void* spare_##word[count];
#include "core/objects/engine_pointers.inc"
};
static_assert(sizeof(EngineVarBlock) == 700 * 4 && offsetof(EngineVarBlock, key_states) == 309 * 4 &&
              offsetof(EngineVarBlock, event_slots) == 434 * 4);

/// `hit` and the matrices other than `matEffect` always point at storage of the block's own.
extern EngineVarBlock engine;

/// Clears the block, the hit record and the matrices.
void EngineBlock_Reset();

struct NamedPointer {
    const char* name;
    void* address;  ///< Of the word in the block.
};

/// The named pointers in block order, and then the aliases `my` and `your`.
std::span<const NamedPointer> EngineBlock_Pointers();

}  // namespace tesmar
