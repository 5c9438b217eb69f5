// POINTER objects: see pointers.h.
#include "script/operands/pointers.h"

#include <deque>

#include "base/text.h"
#include "core/diag/script_errors.h"
#include "core/files/save_buffer.h"
#include "core/objects/engine_block.h"
#include "core/objects/names.h"
#include "core/objects/object.h"
#include "script/definitions/language.h"
#include "script/function.h"
#include "script/text/reader.h"

namespace tesmar {
namespace {

// Keeps the named pointers of scripts, each of which reaches its target through `variable`, so
// that several names can share one slot and some of them lead straight into the engine's own
// pointers. Syn_Create makes the records, for Predefine as well as for the `TYPE*` statements that
// DefinePointer handles. Syn_ClearRefs and the functions for saved games walk the same list. A
// save holds one handle per POINTER and no names, so Syn_LoadAll and Syn_CheckAll need the same
// pointers in the same order as Syn_SaveAll had.
struct PointerState {
    std::deque<POINTER> pointers;  // newest first, which is their order in a saved game
    void* my_map = nullptr;
    void* my_function = nullptr;
    void* my_string = nullptr;
};

PointerState state;

// Redirects the new POINTER from its own value to the given variable, so a script's assignment to
// MY changes `engine.me` itself. A name that is already taken by something else is skipped.
template <typename Target>
void Predefine(const char* name, WdlType type, Target*& variable) {
    if (POINTER* pointer = Syn_Create(name, type)) pointer->variable = reinterpret_cast<void**>(&variable);
}

/// An entity has no name at compile time, so the new pointer becomes another name for an older one.
bool ShareVariable(POINTER& pointer, const char* name) {
    const NameEntry* entry = ObjName_Peek(name);
    const auto* older = entry && entry->kind == ObjectKind::kPointer ? static_cast<POINTER*>(entry->object) : nullptr;
    if (!older || older->type != WdlType::kEntity) {
        Err_Script(kWrongType, name);
        return false;
    }
    pointer.variable = older->variable;
    return true;
}

bool Initialise(POINTER& pointer, const char* name) {
    // Nothing is left to do for NULL, as Syn_Create has just emptied the value.
    if (Str_EqualNoCase(name, "NULL")) return true;
    if (pointer.type == WdlType::kEntity) return ShareVariable(pointer, name);
    pointer.value = pointer.type == WdlType::kFunction
                        ? Func_Declare(name)
                        : Obj_FindByName(name, static_cast<ObjectKind>(pointer.type), true);
    return pointer.value != nullptr;
}

/// TYPE* name [= object];
template <WdlType type>
WdlResult DefinePointer() {
    const auto name = Wdl_GetParam();
    POINTER* pointer = name ? Syn_Create(name->text, type) : nullptr;
    if (!pointer) return WdlResult::kFailed;
    const auto initial = Wdl_NextParam();
    // The initial object is optional. If it cannot be found the statement fails, but the POINTER
    // stays defined.
    return !initial || Initialise(*pointer, initial->text) ? WdlResult::kHandled : WdlResult::kFailed;
}

// Entities come in several kinds, and an entity pointer may hold a local or a layer entity too.
// The other types fit only the kind with their own code.
bool KindFits(WdlType type, ObjectKind kind) {
    if (type == WdlType::kEntity && (kind == ObjectKind::kLocalEntity || kind == ObjectKind::kLayerEntity)) return true;
    return kind == static_cast<ObjectKind>(type);
}

}  // namespace

// Each new POINTER goes to the front of the list, so MTL precedes MOUSE_MAP in a saved game, and
// the pointers of the script precede both. Adding, removing or moving a line here changes that
// layout.
void Syn_InitPredefined() {
    Predefine("MOUSE_MAP", WdlType::kBmap, engine.mouse_map);
    Predefine("MY_MAP", WdlType::kBmap, state.my_map);
    Predefine("MY_ACTION", WdlType::kFunction, state.my_function);
    Predefine("MY_FUNCTION", WdlType::kFunction, state.my_function);
    Predefine("YOU", WdlType::kEntity, engine.you);
    Predefine("YOUR", WdlType::kEntity, engine.you);
    Predefine("MY", WdlType::kEntity, engine.me);
    Predefine("ME", WdlType::kEntity, engine.me);
    Predefine("PLAYER", WdlType::kEntity, engine.player);
    Predefine("TOUCHED", WdlType::kEntity, engine.mouse_ent);
    Predefine("WATCHED", WdlType::kEntity, engine.watched);
    Predefine("PASSABLE_ENT", WdlType::kEntity, engine.passable_ent);
    Predefine("MOUSE_ENT", WdlType::kEntity, engine.mouse_ent);
    Predefine("SKY_CUBE_LEVEL", WdlType::kEntity, engine.sky_cube_level);
    Predefine("SKY_DOME_LEVEL", WdlType::kEntity, engine.sky_dome_level);
    Predefine("RENDER_VIEW", WdlType::kView, engine.render_view);
    Predefine("MY_STRING", WdlType::kString, state.my_string);
    Predefine("MTL", WdlType::kMaterial, engine.mtl);
}

void*& Syn_MyMap() { return state.my_map; }

void*& Syn_MyFunction() { return state.my_function; }

POINTER* Syn_Create(const char* name, WdlType type) {
    NameEntry* entry = ObjName_Add(name, ObjectKind::kPointer).entry;
    if (!entry) return nullptr;
    // A name that is already a POINTER keeps its record and its place in the list. Adding at the
    // front of a deque leaves the other elements where they are, which matters because name
    // entries and `variable` hold addresses inside them.
    if (!entry->object) entry->object = &state.pointers.emplace_front();
    auto* pointer = static_cast<POINTER*>(entry->object);
    *pointer = {type, &pointer->value, nullptr};
    return pointer;
}

void Syn_ClearRefs(const void* object) {
    for (POINTER& pointer : state.pointers) {
        // The test goes through `variable`, so the engine's own pointers are emptied as well.
        // Where names share a variable, the first one visited empties it for all.
        if (*pointer.variable == object) *pointer.variable = nullptr;
    }
}

int32_t Syn_TargetHandle(const POINTER& pointer) {
    const void* target = *pointer.variable;
    // A function that is not a WDL function is saved as no target, so such a pointer is empty
    // after loading.
    if (pointer.type == WdlType::kFunction && !Func_IsWdl(target)) target = nullptr;
    return static_cast<int32_t>(Obj_Handle(target));
}

void* Obj_FromTypedHandle(WdlType type, uint32_t handle) {
    // The kind is checked before the lookup, so a handle of another kind gives null instead of an
    // object that would be used as the wrong type.
    return Obj_HandleFitsType(type, handle) ? Obj_ForHandle(handle) : nullptr;
}

bool Obj_HandleFitsType(WdlType type, uint32_t handle) { return KindFits(type, Handle_Kind(handle)); }

void Syn_SaveAll() {
    for (const POINTER& pointer : state.pointers) SaveBuf_PutInt(Syn_TargetHandle(pointer));
}

void Syn_LoadAll() {
    for (POINTER& pointer : state.pointers) *pointer.variable = Obj_FromTypedHandle(pointer.type, SaveBuf_GetInt());
}

bool Syn_CheckAll() {
    // One word is read per POINTER, just as Syn_LoadAll does, which leaves the buffer at the same
    // position; the values are dropped.
    for ([[maybe_unused]] const POINTER& pointer : state.pointers) SaveBuf_GetInt();
    return SaveBuf_Ok();
}

// The name entries still point to the freed records until the registry is cleared, so no name may
// be resolved in between. MY_MAP, MY_FUNCTION and MY_STRING become null here, but the engine's
// pointers keep their values.
void Syn_FreeAll() { state = {}; }

void Wdl_AddPointerKeywords() {
    Wdl_AddStatementKeyword("ENTITY*", DefinePointer<WdlType::kEntity>);
    Wdl_AddStatementKeyword("ACTION*", DefinePointer<WdlType::kFunction>);
    Wdl_AddStatementKeyword("FUNCTION*", DefinePointer<WdlType::kFunction>);
    Wdl_AddStatementKeyword("PANEL*", DefinePointer<WdlType::kPanel>);
    Wdl_AddStatementKeyword("VIEW*", DefinePointer<WdlType::kView>);
    Wdl_AddStatementKeyword("STRING*", DefinePointer<WdlType::kString>);
    Wdl_AddStatementKeyword("BMAP*", DefinePointer<WdlType::kBmap>);
    Wdl_AddStatementKeyword("MATERIAL*", DefinePointer<WdlType::kMaterial>);
}

}  // namespace tesmar
