// Multiplayer sessions as the rest of the engine sees them: starting and ending one, the server's and the client's
// share of every frame, and what scripts and the world ask of them.
//
// A session trusts its players: any joined client may remove a global entity, write a skill or a variable and start a
// function. What no peer can do is reach outside those: every offset, id, handle and name from a packet is checked
// against what this machine holds before it is used.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/var.h"

namespace tesmar {
struct ENTITY;
struct SOUND;
struct STRING;
struct VECTOR;
}  // namespace tesmar

namespace tesmar::net {

/// Starts a session in the current network mode; false, with the session taken down again, on failure.
bool Session_Start();
/// Ends the running session; false when none was running.
bool Session_Disconnect();
/// Forgets all state, for an engine that closes.
void Net_Reset();

/// Once a frame, in every mode: the server's clock, timers, clients and what they sent. False when an error has made
/// the engine abort.
bool Net_ParseServer();
/// Once a frame after the entities' own update: what the server sends of them.
void Net_ServerFrame();
/// For the world: a removed entity needs no more updates sent after one that went at once.
void Net_ForgetFollowUp(const ENTITY& entity);
/// A session that ends leaves no updates to send after ones that went at once.
void Net_ForgetFollowUps();
/// Once a frame at the end of the client part: a pure client's exchange with the server and its smoothing.
void Net_ClientFrame();
/// Adds a frame's duration to the session clock.
void Net_AdvanceClock(double seconds);
/// Lets the transport deliver what has arrived, while the frame timer waits.
void Net_Poll();
/// Refreshes the DPLAY_ statistics, twice a second.
void Net_UpdateStats();
/// The clock that entity histories are stamped with: the session's, or on a pure client the server's time as the client
/// reckons it, on which the server's own samples lie.
float Net_StampClock();
/// A level has finished loading: its content is to be asked for.
void Net_OnLevelLoaded();
/// Drops what the old entities' messages still hold, before a saved game's entities arrive.
void Net_ClearBuffers();

/// For the world: a server announces a new global entity.
void Net_AnnounceCreation(ENTITY& entity, void* action);
/// For the world: a pure client asks for the entity that the placeholder stands for.
void Net_RequestCreation(ENTITY& placeholder, std::string_view file, void* action);
/// For the world: an entity that a script removes. A placeholder whose request is still waiting takes the server's
/// entity with it when the answer comes.
void Net_AnnounceRemoval(ENTITY& entity);
/// For the world: an entity is gone, by whatever means. A request that its placeholder made finds no entity any more.
void Net_ForgetEntity(ENTITY& entity);
/// For the world: an animation of the entity, as frame and next frame; a negated frame poses bones.
void Net_SendAnimate(ENTITY& entity, var frame, var next_frame);
/// ent_playsound and ent_playloop in a session: the sound plays here, unless this is a dedicated server, and a server
/// has the clients play it at their copy of a global entity. The play handle, negative for a loop; -1 without entity
/// or sound, when nothing plays.
int32_t Net_SendSound(ENTITY* entity, SOUND* sound, var volume, bool loop);
/// A server has the clients emit the particles of an effect, unless the game is paused. `count` as the emitter takes
/// it.
void Net_SendEffect(void* function, int32_t count, const VECTOR& position, const VECTOR& velocity);
/// Sends the entity in full at the end of this frame, and has its receivers start their smoothing over.
void Net_SendNow(ENTITY& entity);
/// The flag of the server step that says an update goes out this frame.
void Net_NoteMotion();

/// Where a value goes: an entity's client, a client id, or with neither every client.
struct NetTarget {
    ENTITY* entity = nullptr;
    int32_t id = 0;
    bool is_id = false;
};

/// The mode bits of the skill functions, and the bit that sends a STRING's text.
inline constexpr int kSendString = 16;

var Net_SendSkill(void* pointer, int mode, NetTarget target);
var Net_SendVar(void* address, NetTarget target);
var Net_SendString(STRING* string, NetTarget target);
var Net_SendData(const void* data, int length, NetTarget target);
/// Starts `function` with `entity` as `my` on its client, or with mode 2 on every client.
var Net_SendRemoteCall(void* function, ENTITY* entity, int mode);

/// The name of the active client of that id; empty for none.
std::string_view Client_NameOf(int32_t id);
/// Drops the active client of that name, or for an empty name the one that joined last. 1024, or 0 for none.
var Client_Drop(std::string_view name);
var Client_DropId(int32_t id);

}  // namespace tesmar::net
