// ODE's own handlers open a message box and end the process; ours do neither.
#include "collision/shapes/ode.h"

#include <cstdio>

namespace tesmar {
namespace {

[[noreturn]] void ThrowFailure(int, const char* format, va_list arguments) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, arguments);
    throw OdeFailure(text);
}

/// The exact solver remarks on every pile that it cannot solve perfectly, and then goes on.
void IgnoreMessage(int, const char*, va_list) {}

}  // namespace

void Ode_Start() {
    static bool started = false;
    if (started) return;
    dSetErrorHandler(ThrowFailure);
    dSetDebugHandler(ThrowFailure);
    dSetMessageHandler(IgnoreMessage);
    if (!dInitODE2(0) || !dAllocateODEDataForThread(dAllocateMaskAll)) throw std::bad_alloc();
    started = true;
}

size_t Ode_Collide(dGeomID first, dGeomID second, std::span<dContactGeom> contacts) {
    if (!first || !second || contacts.empty()) return 0;
    return dCollide(first, second, std::min(contacts.size(), kMaxOdeContacts), contacts.data(), sizeof(dContactGeom));
}

GeomPose Geom_GetPose(dGeomID geom) { return {Ode_ToVec(dGeomGetPosition(geom)), Ode_ToAxes(dGeomGetRotation(geom))}; }

void Geom_SetPose(dGeomID geom, const GeomPose& pose) {
    const Mat3& m = pose.axes;
    const dMatrix3 rotation = {m[0].x, m[1].x, m[2].x, 0, m[0].y, m[1].y, m[2].y, 0, m[0].z, m[1].z, m[2].z, 0};
    dGeomSetPosition(geom, pose.position.x, pose.position.y, pose.position.z);
    dGeomSetRotation(geom, rotation);
}

}  // namespace tesmar
