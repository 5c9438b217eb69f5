// Script functions for panels and their elements, for sorting the layers, and for removing any object by pointer.
#include "generated/api/panels.h"

#include "api/arguments.h"
#include "core/diag/errors.h"
#include "core/objects/engine_vars.h"
#include "core/objects/strings.h"
#include "generated/api/bitmaps.h"
#include "generated/api/entities.h"
#include "generated/api/materials.h"
#include "generated/api/sound.h"
#include "generated/api/strings.h"
#include "generated/api/texts.h"
#include "ui/layers/layer_entity.h"
#include "ui/panel/panel.h"
#include "ui/panel/panel_definition.h"
#include "world/view/view.h"

namespace tesmar::api {
namespace {

// Checks what a script passes, turns its numbers from 1 into positions from 0 and calls the panel,
// layer and view code. Functions that change an existing element translate its number with
// ElementIndex and, where a slot matters, SlotOf. The pan_set functions that place an element use
// NewOrIndex instead and answer through NumberOf. A failed check gives 0 before anything is
// changed. Removal by pointer picks the remove function that fits the object's kind.
bool ValidPanel(const PANEL* panel) { return ValidObject(panel, ObjectKind::kPanel); }

/// An element number from 1 becomes a position from 0; none below it.
int ElementIndex(var number) { return std::max(Var_ToInt(number) - 1, 0); }

// Type 3 becomes the kind with value 2; 1, 0 and negative types all become the kind with value 0.
ElementKind KindOf(var type) { return static_cast<ElementKind>(std::max(Var_ToInt(type) - 1, 0)); }

/// The fraction of an element number chooses a slot: 2.1 is slot 1 of element 2.
int SlotOf(var number) {
    const int fraction = number & kVarFractionMask;
    // The slots are ranges because a tenth such as 0.1 has no exact binary fraction. A fraction
    // part of 100 falls into slot 1, 200 into slot 2, and 359 or more into slot 4.
    if (fraction <= 51) return 0;
    if (fraction <= 153) return 1;
    if (fraction <= 256) return 2;
    if (fraction <= 358) return 3;
    return 4;
}

/// With `warn_level` 2 or more, a change that found no element is an error.
var Changed(bool changed) {
    if (!changed && EngVar_WarnLevel(2)) Err_RaiseInScript(kErrInvalidArguments);
    return Var_FromBool(changed);
}

/// The element number for scripts, from 1, or 0 for none.
template <class Element>
var NumberOf(const Element* element) {
    // An element whose stored number is 4 is 5 to the script, which leaves 0 free for none.
    return element ? Var_FromInt(element->number + 1) : 0;
}

// Not limited to 0 as in ElementIndex: number 0 gives -1, so the Pan_Add functions can tell it
// from number 1, which gives 0.
int NewOrIndex(var number) { return Var_ToInt(number) - 1; }

}  // namespace

PANEL* pan_create(const void* definition, var layer) {
    const char* text = Str_ArgOrNull(definition);
    // A null definition is treated as an empty text and still goes to Pan_CreateFromText.
    return Pan_CreateFromText(text ? text : "", layer);
}

var pan_remove(PANEL* panel) {
    // Null passes this check, so removing it also answers kDone.
    if (!ValidOrNull(panel)) return 0;
    Pan_Remove(panel);
    return kDone;
}

var layer_sort(void* object, var layer) { return ValidOrNull(object) ? Var_FromBool(Layer_Sort(object, layer)) : 0; }

var pan_setpos(PANEL* panel, var type, var number, const VECTOR* position) {
    if (!ValidPanel(panel) || !ValidPointers(position)) return 0;
    // The result does not go through Changed, so an element that is not found gives 0 without an
    // error at any warn level.
    return Var_FromBool(
        Pan_SetPos(panel, KindOf(type), ElementIndex(number), Var_ToInt(position->x), Var_ToInt(position->y)));
}

var pan_setbmap(PANEL* panel, var type, var number, BMAP* bitmap) {
    // A null bitmap is let through to Pan_SetBmap; only one that is given must be of the right
    // kind.
    if ((bitmap && !ValidObject(bitmap, ObjectKind::kBmap)) || !ValidPanel(panel)) return 0;
    return Changed(Pan_SetBmap(panel, KindOf(type), ElementIndex(number), SlotOf(number), bitmap));
}

var pan_setevent(PANEL* panel, var type, var number, void* event) {
    // Null is accepted for the panel here, unlike in pan_setvar, and reaches Pan_SetEvent as it
    // is.
    if (panel && !ValidPanel(panel)) return 0;
    return Changed(Pan_SetEvent(panel, KindOf(type), ElementIndex(number), SlotOf(number), event));
}

var pan_setvar(PANEL* panel, var type, var number, var* variable) {
    if (!ValidPanel(panel)) return 0;
    return Changed(Pan_SetVar(panel, KindOf(type), ElementIndex(number), SlotOf(number), variable));
}

var button_state(PANEL* panel, var number, var state) {
    if (!ValidPanel(panel)) return 0;
    return Var_FromBool(Pan_ButtonState(panel, ElementIndex(number), Var_ToInt(state)));
}

var digits_set(PANEL* panel, var number, var* variable) {
    // A null variable ends the call quietly, while pan_setvar hands it on.
    if (!ValidPanel(panel) || !variable) return 0;
    // The slot is fixed at 0, so the fraction of the number does not choose one as it does in
    // pan_setvar.
    return Var_FromBool(Pan_SetVar(panel, ElementKind::kDigits, ElementIndex(number), 0, variable));
}

var pan_setdigits(PANEL* panel, var number, var x, var y, const void* format, FONT* font, var factor, var* variable) {
    if (!ValidPanel(panel)) return 0;
    // A STRING is kept as it is, since its buffer may be replaced later.
    PanelDigits* digits = Pan_AddDigits(panel, NewOrIndex(number), Var_ToInt(x), Var_ToInt(y), format, font,
                                        Var_ToFloat(factor), variable);
    return NumberOf(digits);
}

var pan_setbutton(PANEL* panel, var number, var type, var x, var y, BMAP* on, BMAP* off, BMAP* over, BMAP* over_off,
                  void* click, void* leave, void* touch) {
    // The bitmap for `on` is required; the other three are passed on as given.
    if (!ValidPanel(panel) || !ValidObject(on, ObjectKind::kBmap)) return 0;
    return NumberOf(Pan_AddButton(panel, NewOrIndex(number), Var_ToInt(x), Var_ToInt(y), Var_ToInt(type), on, off, over,
                                  over_off, click, leave, touch));
}

var pan_setslider(PANEL* panel, var number, var x, var y, BMAP* track, BMAP* knob, var min, var max, var* variable) {
    // The track gives the slider its length and orientation, so there is no slider without one.
    if (!track || !ValidPanel(panel) || !ValidObject(knob, ObjectKind::kBmap) || !ValidObject(track, ObjectKind::kBmap))
        return 0;
    return NumberOf(Pan_AddSlider(panel, NewOrIndex(number), Var_ToInt(x), Var_ToInt(y), false, track, knob, min, max,
                                  variable, 0));
}

var pan_setwindow(PANEL* panel, var number, var x, var y, var width, var height, BMAP* bitmap, var* offset_x,
                  var* offset_y) {
    if (!ValidPanel(panel) || !ValidObject(bitmap, ObjectKind::kBmap)) return 0;
    return NumberOf(Pan_AddWindow(panel, NewOrIndex(number), Var_ToInt(x), Var_ToInt(y), Var_ToInt(width),
                                  Var_ToInt(height), bitmap, offset_x, offset_y));
}

var pan_setneedle(PANEL* panel, var number, var x, var y, BMAP* bitmap, var center_x, var center_y, var angle, var min,
                  var max, var* variable) {
    if (!ValidPanel(panel) || !ValidObject(bitmap, ObjectKind::kBmap)) return 0;
    // Position and centre become whole numbers, while angle, min and max are passed as var.
    return NumberOf(Pan_AddNeedle(panel, NewOrIndex(number), Var_ToInt(x), Var_ToInt(y), bitmap, Var_ToInt(center_x),
                                  Var_ToInt(center_y), angle, min, max, variable));
}

ENTITY* ent_createlayer(const void* model, long flags2, var layer) {
    // The cast keeps the low 32 bits on platforms where long is wider.
    return Layer_CreateEntity(Str_ArgOrNull(model), static_cast<uint32_t>(flags2), layer);
}

var ptr_remove(void* object) {
    // Null gives 0 without an error. Anything else must pass the pointer check first, because
    // Obj_Kind reads the object.
    if (!object || !ValidPointers(object)) return 0;
    switch (Obj_Kind(object)) {
        case ObjectKind::kBmap: bmap_remove(static_cast<BMAP*>(object)); break;
        case ObjectKind::kFont: font_remove(static_cast<FONT*>(object)); break;
        case ObjectKind::kString: str_remove(static_cast<STRING*>(object)); break;
        // Entities of the level, local ones and those of a layer share one remove function.
        case ObjectKind::kEntity:
        case ObjectKind::kLocalEntity:
        case ObjectKind::kLayerEntity: ent_remove(static_cast<ENTITY*>(object)); break;
        case ObjectKind::kPanel: pan_remove(static_cast<PANEL*>(object)); break;
        case ObjectKind::kView: View_Remove(static_cast<VIEW*>(object)); break;
        case ObjectKind::kText: txt_remove(static_cast<TEXT*>(object)); break;
        case ObjectKind::kMaterial: mtl_remove(static_cast<MATERIAL*>(object)); break;
        case ObjectKind::kSound: snd_remove(static_cast<SOUND*>(object)); break;
        // An object of any other kind is left alone, and the script sees 0 instead of kDone.
        default: return 0;
    }
    // The results of the remove functions are not looked at, so reaching a known kind is enough
    // for kDone.
    return kDone;
}

}  // namespace tesmar::api
