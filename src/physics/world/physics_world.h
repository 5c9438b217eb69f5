// The physics world: the ODE world and its bodies, stepped at a fixed rate while a level runs.
//
// Each frame hands its time to Phys_Frame, which cuts it into steps of 1/PH_FPS_MAX_LOCK seconds and carries the rest.
// A step collides the bodies, damps them and checks them afterwards on the engine thread; only the solver runs on a
// thread of its own, while the engine thread waits. What is drawn lies between the last two steps.
#pragma once

#include <ode/ode.h>

#include <memory>
#include <span>
#include <vector>

#include "base/vec.h"

namespace tesmar {

struct ENTITY;
class PhysicsBody;

/// Opens the world for the loaded level, with its collision meshes. False, with the world closed, if ODE fails.
bool Phys_Open();

/// Ends the solver thread and frees the bodies, joints and meshes. Gravity and the carried time stay.
void Phys_Close();

/// Whether the worlds opened from now on hand their steps' solving to a thread of their own, as they do unless told
/// otherwise, or solve them on the engine thread. The engine thread leaves out of a step's time how soon the system
/// runs the other thread, which is what measuring the engine's own work needs.
void Phys_UseSolverThread(bool use);

bool Phys_IsOpen();

/// Forgets what outlives a closed world (gravity, the carried time, the body numbers): the engine opens anew.
void Phys_Reset();

/// Changes whenever the world closes: what holds ODE objects of the world from before must let go of them.
uint32_t Phys_Generation();

/// Whether scripts may use the world: ENABLE_POLYCOLLISION is set and a level is loaded.
bool Phys_IsEnabled();

/// Advances the world by a frame of that many seconds.
void Phys_Frame(float seconds);

void Phys_SetWorldCorrections(float erp, float cfm);
/// The softness of contacts.
void Phys_SetContactCorrections(float erp, float cfm);
float Phys_ContactErp();
float Phys_ContactCfm();

/// Sets the gravity and wakes every body.
void Phys_SetGravity(Vec3 gravity);
Vec3 Phys_GetGravity();

/// Wakes or stops every body, water included.
void Phys_EnableAll(bool on);
/// Only bit 0 of the selection counts: set, every body of a group above 0 is awake; clear, every body sleeps.
void Phys_SelectGroup(int group);
bool Phys_BodySelected(const PhysicsBody& body);

/// A threshold or time above 99 turns falling asleep off.
void Phys_SetAutoDisable(float linear, float angular, float steps, float time);

/// Makes the entity a rigid body of that hull type, and gives it the default mass. Null without a container.
PhysicsBody* Phys_MakeRigid(ENTITY& entity, int shape);
/// Makes the entity a water surface. Null unless it is a terrain that can carry one.
PhysicsBody* Phys_MakeWave(ENTITY& entity);
/// Removes the entity's body and its joints. In the middle of a step the body goes when the collision pass ends.
void Phys_RemoveBody(ENTITY& entity);

/// Every body, in the order of their making, without those removed in this step.
std::vector<PhysicsBody*> Phys_Bodies();
/// For a saved game: enters a body that has read its record.
void Phys_AddBody(std::unique_ptr<PhysicsBody> body);

dWorldID Phys_GetWorld();
dJointGroupID Phys_GetContactGroup();
/// The scratch buffer of one collision.
std::span<dContactGeom> Phys_ContactBuffer();
void Phys_CountContact();
void Phys_CountPairs(int pairs);

/// The frame time not yet simulated, in seconds.
float Phys_GetAccumulator();
void Phys_SetAccumulator(float seconds);

/// The box that bodies may not leave: the level's, or a vast one for a level without geometry.
Box Phys_LevelBounds();

/// The frame time in seconds, as velocity changes spread over it.
float Phys_FrameTime();

}  // namespace tesmar
