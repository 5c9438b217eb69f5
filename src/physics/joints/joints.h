// Joints between two rigid bodies, or between a body and the static world: a ball, a hinge, a slider, and a wheel
// with a steering and a rolling axis. Scripts name them by a handle that the joint keeps for its life.
//
// Positions and axes are in engine units, angles from scripts in degrees. A saved game holds each joint as the calls
// that set its anchor and axes, each with the poses that both bodies had at that moment, since every such call also
// fixes the joint's zero angle or offset from those poses. A load repeats the calls.
#pragma once

#include <cstdint>
#include <optional>

#include "base/bytes.h"
#include "base/vec.h"

namespace tesmar {

class Body;
class PhysicsBody;

enum class JointType : int32_t { kBall = 1, kHinge, kSlider, kWheel };

/// The three vectors of phcon_setparams1, phcon_setparams2 and phcon_setmotor.
struct JointParams {
    Vec3 p1, p2, p3;
};

/// Makes a joint of body1 with body2, or with the world for null. Returns its handle, or -1 if none was made: for a
/// type outside 1 to 4, a first body without mass, a body joined to itself, and a wheel without two bodies.
int32_t Joint_Add(int32_t type, Body* body1, PhysicsBody* body2);

/// Each is false for a handle that names no joint, and for parameters that the joint refuses.
bool Joint_SetParams1(uint32_t handle, const JointParams& params);
bool Joint_SetParams2(uint32_t handle, const JointParams& params);
bool Joint_SetMotor(uint32_t handle, const JointParams& params);
/// The hinge's angle in degrees, the slider's position, or the wheel's steering angle in degrees.
std::optional<float> Joint_GetPosition(uint32_t handle);

void Joint_Remove(uint32_t handle);
void Joint_RemoveForBody(const PhysicsBody& body);
void Joint_RemoveAll();
/// After every step: the wheels hold their steering inside its stops.
void Joint_UpdateAll();
size_t Joint_Count();

void Joint_SaveAll(ByteWriter& out);
/// Reads what Joint_SaveAll wrote. `find_body` gives the body loaded for a saved identity, or null. A joint whose
/// bodies were not restored is dropped. False for a block that cannot be right.
bool Joint_LoadAll(ByteReader& in, PhysicsBody* (*find_body)(uint32_t identity));

}  // namespace tesmar
