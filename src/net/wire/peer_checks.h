// What a peer may name: the fields of an entity that it may write, and the model files that it may have loaded.
#pragma once

#include <string>
#include <string_view>

namespace tesmar::net {

/// Whether `size` bytes at `offset` in an ENTITY lie wholly among its plain fields: position to the event mask, the
/// hull to the send mask, the skills, and the texture offset to the second flags. Links, names, the owner, pointers to
/// models, materials and functions are never among them. Only whole words are written.
bool Wire_WritableField(int offset, int size);

/// Whether a field may hold a STRING that a peer sets: a writable word, or one of the two strings of the entity.
bool Wire_StringField(int offset);

/// A model name from a peer, reduced to its file name; empty for a name that would leave the game's files: a drive
/// or share, an image descriptor ('*'), a stale bitmap ('^'), or a name too long for a model. So is a name with
/// another extension than that of a model or sprite, or with more than one point.
std::string Wire_SafeModelName(std::string_view name);

/// Whether a file name is that of an image that entities show as a sprite.
bool Wire_IsSpriteName(std::string_view file);

}  // namespace tesmar::net
