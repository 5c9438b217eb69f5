// Saving and loading a game.
//
// A saved game is a header that names the script and the sections that follow, and then those sections in a fixed
// order. Each section belongs to the layer that owns its data; src/app puts them in order. Loading goes through the
// file twice: first to check as much as can be checked without changing anything, then to restore.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/objects/handle.h"

namespace tesmar {

/// One section. Its functions work on the save buffer; where they are null, the section is empty.
struct SaveSection {
    uint32_t mode;  ///< The SV_ bit that selects it.
    void (*save)() = nullptr;
    /// False if the data does not fit the running game.
    bool (*load)() = nullptr;
    /// Reads past the section as `load` would, changing nothing, and is false where `load` would be. Every section that
    /// can be loaded has one, since nothing is restored before every section has been checked.
    bool (*check)() = nullptr;
    bool has_marker = true;
};

/// For a section whose reader is one template for both passes.
enum class SavePass { kCheck, kRestore };

/// Sets the sections, in the order in which files hold them.
void Save_SetSections(std::vector<SaveSection> sections);

/// Writes the sections that `mode` selects to the file of that name and number in the save folder; a negative number is
/// left out of the name. False if that fails, which leaves an older file as it was.
bool Game_Save(std::string_view name, int number, uint32_t mode);

/// Restores what the file holds, and calls `on_load` if that includes the tasks. False, after "Can't load", for a file
/// that is missing, damaged, of another script or no longer fits the objects that exist; then nothing has changed,
/// unless the file names another level, which is loaded before its entities can be placed.
bool Game_Load(std::string_view name, int number);

/// While a game is loaded, the sections that its file holds; 0 otherwise.
uint32_t Save_LoadingSections();

/// What the check of a file's level section found, for the checks of the sections behind it.
struct CheckedLevel {
    std::unordered_set<ObjectHandle> entities;  ///< those that the file holds
    bool stays = true;                          ///< the file's level is the one that runs
};

/// While a game is loaded, what the check of its level section found; empty between loads.
CheckedLevel& Save_CheckedLevel();

/// Reports "Can't load" with the file that was last saved or loaded.
void Save_ReportFailure();

/// Carries out the first of the requests that scripts have posted, and drops the others. Returns whether it succeeded.
bool Game_RunRequest();

/// The frame step's share: Game_RunRequest, unless a text is being typed. Returns true, after calling `on_exit`, if a
/// script has asked the engine to end.
bool Game_ProcessRequests();

}  // namespace tesmar
