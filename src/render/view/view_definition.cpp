// The block `VIEW name { ... }`, the `view.field` of WDL expressions, and the views that Quill programs define. One
// table names a view's numbers, pointers and flags for all of them; the block knows a few more in lower case.
#include "render/view/view_definition.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/text.h"
#include "core/objects/object.h"
#include "gfx/bitmap/bmap.h"
#include "gfx/material/material.h"
#include "script/definitions/definition_loop.h"
#include "script/operands/field_table.h"
#include "script/text/params.h"
#include "world/view/view.h"

namespace tesmar {
namespace {

// Fills VIEW objects from script text by matching each keyword to a byte offset in the structure.
// A single pointer names the view being defined: opening a block creates the view and sets the
// pointer, each parameter writes through it, and closing the block clears it and inserts the view
// by layer. Text from Quill runs through the same parameter handler with the pointer swapped for
// the caller's view, and a separate finishing call then inserts the view and turns file names into
// bitmaps. The field table serves both the expressions and the block's lookup of numbers.
constexpr size_t kFlagsWord = offsetof(VIEW, flags);

// Several names share one place: VISIBLE and SHOW are the same bit, FOG is FOG_START, and POS
// begins where X does. LAYER is read-only here because a view is put in its order when it is
// inserted, and a later write would not move it.
constexpr WdlFieldDesc kFields[] = {
    FlagField("VISIBLE", kFlagsWord, ViewFlag::SHOW),
    FlagField("SHOW", kFlagsWord, ViewFlag::SHOW),
    FlagField("TRANSPARENT", kFlagsWord, ViewFlag::TRANSLUCENT),
    FlagField("TRANSLUCENT", kFlagsWord, ViewFlag::TRANSLUCENT),
    FlagField("AUDIBLE", kFlagsWord, ViewFlag::AUDIBLE),
    FlagField("PORTALVISIBLE", kFlagsWord, ViewFlag::PORTALVISIBLE),
    FlagField("SKYVISIBLE", kFlagsWord, ViewFlag::SKYVISIBLE),
    FlagField("PORTALCLIP", kFlagsWord, ViewFlag::PORTALCLIP),
    FlagField("NOSHADOW", kFlagsWord, ViewFlag::NOSHADOW),
    FlagField("NOPARTICLE", kFlagsWord, ViewFlag::NOPARTICLE),
    FlagField("NOSKY", kFlagsWord, ViewFlag::NOSKY),
    FlagField("NOSHADER", kFlagsWord, ViewFlag::NOSHADER),
    FlagField("CULL_CW", kFlagsWord, ViewFlag::CULL_CW),
    FlagField("NOCULL", kFlagsWord, ViewFlag::NOCULL),
    FlagField("WIREFRAME", kFlagsWord, ViewFlag::WIREFRAME),
    FlagField("REMEMBER", kFlagsWord, ViewFlag::REMEMBER),
    FlagField("NOFLAG1", kFlagsWord, ViewFlag::NOFLAG1),
    VarField("POS_X", offsetof(VIEW, pos_x)),
    VarField("POS_Y", offsetof(VIEW, pos_y)),
    VarField("SIZE_X", offsetof(VIEW, size_x)),
    VarField("SIZE_Y", offsetof(VIEW, size_y)),
    VarField("OFFSET_X", offsetof(VIEW, offset_x)),
    VarField("OFFSET_Y", offsetof(VIEW, offset_y)),
    VarField("ARC", offsetof(VIEW, arc)),
    ReadOnly(VarField("LAYER", offsetof(VIEW, layer))),
    VarField("PAN", offsetof(VIEW, angle.pan)),
    VarField("TILT", offsetof(VIEW, angle.tilt)),
    VarField("ROLL", offsetof(VIEW, angle.roll)),
    VarField("POS", offsetof(VIEW, pos)),
    VarField("X", offsetof(VIEW, pos.x)),
    VarField("Y", offsetof(VIEW, pos.y)),
    VarField("Z", offsetof(VIEW, pos.z)),
    VarField("FOG", offsetof(VIEW, fog_start)),
    VarField("AMBIENT", offsetof(VIEW, ambient)),
    VarField("ASPECT", offsetof(VIEW, aspect)),
    VarField("ALPHA", offsetof(VIEW, alpha)),
    VarField("PORTAL_X", offsetof(VIEW, portal_pos.x)),
    VarField("PORTAL_Y", offsetof(VIEW, portal_pos.y)),
    VarField("PORTAL_Z", offsetof(VIEW, portal_pos.z)),
    VarField("PNORMAL_X", offsetof(VIEW, portal_normal.x)),
    VarField("PNORMAL_Y", offsetof(VIEW, portal_normal.y)),
    VarField("PNORMAL_Z", offsetof(VIEW, portal_normal.z)),
    VarField("FOG_START", offsetof(VIEW, fog_start)),
    VarField("FOG_END", offsetof(VIEW, fog_end)),
    VarField("CLIP_NEAR", offsetof(VIEW, clip_near)),
    VarField("CLIP_FAR", offsetof(VIEW, clip_far)),
    PointerField("GENIUS", offsetof(VIEW, genius), WdlType::kEntity),
    PointerField("PORTAL", offsetof(VIEW, portal), WdlType::kView),
    PointerField("BMAP", offsetof(VIEW, bmap), WdlType::kBmap),
};

/// Numbers that only the block sets: the level-of-detail shift and the extents of an orthographic view.
struct BlockNumber {
    // Compared exactly, unlike the other keywords, so a name must match in case as well.
    const char* name;
    size_t place;
};
constexpr BlockNumber kBlockNumbers[] = {{"lod", offsetof(VIEW, lod)},
                                         {"left", offsetof(VIEW, left)},
                                         {"right", offsetof(VIEW, right)},
                                         {"top", offsetof(VIEW, top)},
                                         {"bottom", offsetof(VIEW, bottom)}};

/// The names of the FLAGS list, which differ a little from the fields.
constexpr std::pair<const char*, uint32_t> kFlagNames[] = {
    {"VISIBLE", ViewFlag::SHOW},
    {"SHOW", ViewFlag::SHOW},
    {"TRANSLUCENT", ViewFlag::TRANSLUCENT},
    {"TRANSPARENT", ViewFlag::TRANSLUCENT},
    {"AUDIBLE", ViewFlag::AUDIBLE},
    {"PORTALCLIP", ViewFlag::PORTALCLIP},
    {"NOSHADOW", ViewFlag::NOSHADOW},
    {"NOPARTICLE", ViewFlag::NOPARTICLE},
    {"NOSKY", ViewFlag::NOSKY},
    {"NOCULL", ViewFlag::NOCULL},
    {"NOSHADER", ViewFlag::NOSHADER},
    {"CULL_CW", ViewFlag::CULL_CW},
    {"WIREFRAME", ViewFlag::WIREFRAME},
    {"REMEMBER", ViewFlag::REMEMBER},
    {"NOFLAG1", ViewFlag::NOFLAG1},
};

// Each name must also stand in kFields, because the block takes its offset from there without
// checking that it was found. Numbers that are absent here, such as PORTAL_X, can be reached by
// expressions but are refused in a block.
constexpr const char* kNumberItems[] = {"POS_X",   "POS_Y",     "SIZE_X",  "SIZE_Y", "OFFSET_X", "OFFSET_Y",
                                        "ARC",     "TILT",      "LAYER",   "PAN",    "ROLL",     "X",
                                        "Y",       "Z",         "AMBIENT", "ASPECT", "ALPHA",    "FOG_START",
                                        "FOG_END", "CLIP_NEAR", "CLIP_FAR"};

// Null outside a definition, which makes the parameter handler ignore its input and the end of a
// block do nothing.
VIEW* being_defined = nullptr;

const WdlFieldDesc* FindField(std::string_view name) { return Wdl_FindField(kFields, name); }

// Needs a view in `being_defined` and the offset of a var; neither is checked.
var& NumberAt(size_t place) { return *reinterpret_cast<var*>(reinterpret_cast<std::byte*>(being_defined) + place); }

// FLAGS = name + name | ...;
WdlResult ReadFlags() {
    // Flags are only added, never cleared, and take effect one by one: SHOW + NOSKY followed by an
    // unknown name leaves the first two set and refuses the third. An empty list changes nothing.
    while (Wdl_PeekParam()) {
        const auto name = Wdl_GetFlagParam();
        if (!name) return WdlResult::kFailed;
        const auto found =
            std::ranges::find_if(kFlagNames, [&](const auto& flag) { return Str_EqualNoCase(flag.first, name->text); });
        if (found == std::end(kFlagNames)) return Wdl_Refuse("Flag unknown", name->text);
        being_defined->flags |= found->second;
    }
    return WdlResult::kHandled;
}

// PORTAL = view;  BMAP = bitmap;
WdlResult ReadObject(ObjectKind kind, void*& destination) {
    // The name is looked up at once, so the object must exist before the view that mentions it.
    // The destination is written only on success and otherwise keeps its old value.
    const auto parameter = Wdl_GetParam();
    if (!parameter) return WdlResult::kFailed;
    void* found = Obj_FindByName(parameter->text, kind);
    if (!found) return Wdl_Refuse("Parameter unknown", parameter->text);
    destination = found;
    return WdlResult::kHandled;
}

WdlResult Wdl_ViewParam() {
    // Reached without a view when creating it failed, so the rest of that block is passed over.
    if (!being_defined) return WdlResult::kIgnored;
    if (Wdl_KeywordIs("FLAGS")) return ReadFlags();
    if (Wdl_KeywordIs("PORTAL")) return ReadObject(ObjectKind::kView, reinterpret_cast<void*&>(being_defined->portal));
    if (Wdl_KeywordIs("BMAP")) return ReadObject(ObjectKind::kBmap, reinterpret_cast<void*&>(being_defined->bmap));
    for (const BlockNumber& number : kBlockNumbers) {
        if (Str_View(Wdl_Keyword()) == number.name) {
            Wdl_KeywordNumber(Wdl_Keyword(), NumberAt(number.place));
            return WdlResult::kHandled;
        }
    }
    for (const char* item : kNumberItems) {
        if (!Wdl_KeywordIs(item)) continue;
        // The handler knows only names, so the table supplies the place: SIZE_X is written at the
        // offset of `size_x`.
        Wdl_KeywordNumber(Wdl_Keyword(), NumberAt(FindField(item)->place));
        return WdlResult::kHandled;
    }
    return Wdl_Refuse("Keyword unknown", Str_View(being_defined->name), Wdl_Keyword());
}

void EndBlock() {
    // Insertion waits for the end of the block because LAYER may stand anywhere in it. The pointer
    // is cleared first, so no later parameter can reach the finished view.
    if (VIEW* view = std::exchange(being_defined, nullptr)) View_InsertByLayer(*view);
}

// VIEW name {
WdlResult Wdl_ViewStart() {
    const auto name = Wdl_GetParam();
    if (!name) return WdlResult::kFailed;
    // The block is opened before the view is created, so its handlers are in place even when
    // creation fails; they then find a null pointer and do nothing.
    Wdl_BeginBlock(Wdl_ViewParam, EndBlock);
    // The parameter's text need not end in a zero, so it is copied into a string for the call.
    being_defined = View_Create(nullptr, std::string(name->text).c_str());
    return being_defined ? WdlResult::kHandled : WdlResult::kFailed;
}

/// A bitmap field of a Quill view may hold a file name, which becomes the bitmap of that file.
bool ResolveBitmap(BMAP*& field) {
    // Null, a real bitmap and an object without a handle are left as they are; anything else is
    // read as a file name. When loading fails the field becomes null and the result is false.
    if (!field || Obj_Kind(field) == ObjectKind::kBmap || Obj_Handle(field) == kNoHandle) return true;
    field = Bmap_FindOrLoad(reinterpret_cast<const char*>(field));
    return field != nullptr;
}

}  // namespace

void Wdl_AddViewKeywords() {
    // Drops a definition that was left open, so that parsing starts without a current view.
    being_defined = nullptr;
    Wdl_AddBlockKeyword("VIEW", Wdl_ViewStart);
    Wdl_SetFieldTable(WdlType::kView, kFields);
}

// Unlike a block, which passes null, Quill hands over the storage for its view.
VIEW* View_NewForQuill(VIEW* storage, const char* name) { return View_Create(storage, name); }

const char* View_DefineFromText(const char* text, VIEW* view) {
    std::string_view body = Str_View(text);
    // One opening brace is skipped, so the text may come with or without it.
    if (body.starts_with('{')) body.remove_prefix(1);
    // The previous view is kept and put back after parsing, so this can run in the middle of
    // another definition. The view is not inserted here; that is left to View_FinishQuill.
    VIEW* const outer = std::exchange(being_defined, view);
    if (!body.empty()) Wdl_ParseBody(body, Wdl_ViewParam);
    being_defined = outer;
    return Wdl_EscMessage();
}

// Call this after the fields are set, because insertion reads the layer. Returns null on success,
// or a message at the first bitmap or target that cannot be loaded; the material is marked only
// when all of them resolve.
const char* View_FinishQuill(VIEW* view) {
    View_InsertByLayer(*view);
    View_LinkStage(*view);
    if (!ResolveBitmap(view->bmap)) return "WDL syntax error -";
    for (BMAP*& target : view->targets) {
        if (!ResolveBitmap(target)) return "WDL syntax error -";
    }
    if (view->material) view->material->flags |= kMtlOfView;
    return nullptr;
}

}  // namespace tesmar
