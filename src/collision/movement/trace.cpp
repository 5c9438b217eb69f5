// A trace is one query from a start to an end point.
#include "collision/movement/trace.h"

#include "core/objects/engine_block.h"
#include "core/objects/engine_vars.h"

namespace tesmar {

var Trace_Run(const VECTOR& from, const VECTOR& to, CollisionMode mode) {
    ev::result = 0;
    CollQuery query;
    query.start = Vec_VarToFloat(from);
    query.end = Vec_VarToFloat(to);
    query.entity = EntityRef(engine.me);
    // A traced hull always meets entities by their polygons, never as boxes.
    query.mode = (mode & USE_BOX) && query.entity ? mode | USE_POLYGON : mode;
    query.ignore = EntityRef(engine.you);
    if (query.start == query.end) {
        Collide_ResetResults();
        return 0;
    }
    const CollResult result = Collide_RunTrace(query);
    Collide_WriteResults(result, mode);
    ev::result = result.hit ? Var_FromFloat(result.distance) : 0;
    return ev::result;
}

}  // namespace tesmar
