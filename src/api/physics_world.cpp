/*
 * Sets what holds for the whole physics world: the selected group, gravity, the correction values
 * and the limits for automatic disabling. Each function stops with 0 while physics is not enabled.
 * A correction outside its range is reported and then clamped, so the call still takes effect,
 * whereas a negative limit for disabling ends the call.
 */
#include "generated/api/physics_world.h"

#include <algorithm>

#include "api/physics_arguments.h"
#include "physics/world/physics_world.h"

namespace tesmar::api {
namespace {

constexpr var kCorrectionRange = 100000 * kVarOne;

/// 0 to 100000 for 0 to 1; a value outside is clamped.
float Correction(var value) {
    // 50000 gives 0.5; 250000 is cut to 100000 and gives 1.
    return static_cast<float>(Var_ToDouble(std::clamp(value, 0, kCorrectionRange)) / 100000);
}

/// One "Invalid arguments" for a pair of which either lies outside 0 to 100000.
void CheckCorrections(var erp, var cfm) {
    const auto inside = [](var value) { return value >= 0 && value <= kCorrectionRange; };
    ValidArguments(inside(erp) && inside(cfm));
}

}  // namespace

var ph_selectgroup(var group) {
    if (!ValidWorld()) return 0;
    Phys_SelectGroup(Var_ToInt(group));
    return kVarOne;
}

var ph_setgravity(VECTOR* gravity) {
    if (!ValidWorld() || !ValidPointers(gravity)) return 0;
    Phys_SetGravity(PhysVec(*gravity));
    return kVarOne;
}

var ph_setcorrections(var erp, var cfm) {
    if (!ValidWorld()) return 0;
    CheckCorrections(erp, cfm);
    const float e = Correction(erp), c = Correction(cfm);
    Phys_SetWorldCorrections(e, c);
    return kVarOne;
}

var ph_setcollisions(var erp, var cfm) {
    if (!ValidWorld()) return 0;
    CheckCorrections(erp, cfm);
    const float e = Correction(erp), c = Correction(cfm);
    Phys_SetContactCorrections(e, c);
    return kVarOne;
}

// Hands its values to the same setter as ph_setcollisions, but reads them from an array, which
// must hold at least two. The other three pointers are ignored.
var ph_setcontacts(var* values, var*, var*, var*) {
    if (!ValidWorld() || !ValidPointers(values)) return 0;
    CheckCorrections(values[0], values[1]);
    const float e = Correction(values[0]), c = Correction(values[1]);
    Phys_SetContactCorrections(e, c);
    return kVarOne;
}

var ph_setautodisable(var linear, var angular, var steps, var time) {
    if (!ValidWorld() || !ValidArguments(linear >= 0 && angular >= 0 && steps >= 0 && time >= 0)) return 0;
    Phys_SetAutoDisable(PhysFloat(linear), PhysFloat(angular), PhysFloat(steps), PhysFloat(time));
    return kVarOne;
}

}  // namespace tesmar::api
