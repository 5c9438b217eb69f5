// The header of a saved game, the walk through its sections, and the requests by which WDL asks for either.
#include "world/save/saved_game.h"

#include <string>

#include "core/diag/errors.h"
#include "core/diag/log.h"
#include "core/files/files.h"
#include "core/files/save_buffer.h"
#include "core/objects/engine_vars.h"
#include "generated/constants/save_sections.h"
#include "script/events/event_slots.h"
#include "script/function.h"
#include "script/run/calls.h"
#include "script/run/requests.h"
#include "world/level/level.h"

namespace tesmar {
namespace {

// Writes a saved game as a short header followed by the chosen sections, and reads it back in two
// passes, the first of which only checks. Sections carry no length, so saving and loading must
// walk the same registered list in the same order. Script requests arrive through
// Game_ProcessRequests, which hands one at a time to Game_Save, Game_Load or Level_Load. A single
// record holds the path, the section list and the state of a running load, which the sections' own
// callbacks consult.
constexpr int32_t kSectionMarker = 9765;
constexpr uint32_t kFormatNumber = 0x54530100;
constexpr uint32_t kWholeGame = SV_ALL & ~SV_INFO;
constexpr uint32_t kGameInfo = SV_INFO | SV_STRINGS | SV_BMAPS;

struct SavedGames {
    std::vector<SaveSection> sections;
    std::string path;
    bool loading = false;
    uint32_t loading_mode = 0;  ///< of the file being loaded
    // Filled by the level section's check and read by the checks of sections behind it, so the
    // level section has to be registered before them.
    CheckedLevel checked_level;
} saves;

/// Tasks and functions are saved as places in the script's code, so a file fits only the script that wrote it.
uint32_t Identity() { return Script_CodeSize() + kFormatNumber; }

// Numbers below kNoFileNumber are raised to it. On failure the bare name is kept as the path, so
// that messages still have something to show.
bool ChoosePath(std::string_view name, int number) {
    const auto path = File_SavePath(name, std::max(number, kNoFileNumber), SavePathMode::kCreateFolder, "SAV");
    saves.path = path.value_or(std::string(name));
    return path.has_value();
}

bool ReadSections(uint32_t mode, SavePass pass) {
    for (const SaveSection& section : saves.sections) {
        if (!(mode & section.mode)) continue;
        const auto read = pass == SavePass::kCheck ? section.check : section.load;
        // Without a check nothing after the section could be checked, and a restore must not begin.
        if (!read && section.load) return false;
        if (read && !read()) return false;
        // A section that read too little or too much leaves the reader off the marker, which stops
        // the walk before the next section misreads the rest.
        if (section.has_marker && SaveBuf_GetInt() != kSectionMarker) return false;
        if (!SaveBuf_Ok() || Engine_Aborting()) return false;
    }
    return true;
}

/// The sections that were restored; nothing on failure.
std::optional<uint32_t> Restore() {
    ByteReader& in = SaveBuf_Reader();
    const uint32_t identity = in.U32();
    const uint32_t mode = in.U32();
    in.Skip(sizeof(uint32_t));
    if (!in.Ok() || identity != Identity()) return std::nullopt;

    const size_t start = in.Position();
    // Must be set before the check, since checks ask Save_LoadingSections which sections the file
    // holds.
    saves.loading_mode = mode;
    if (!ReadSections(mode, SavePass::kCheck)) return std::nullopt;
    // The check has used up the sections, so the restore goes back to just behind the three header
    // words.
    in.Seek(start);
    if (!ReadSections(mode, SavePass::kRestore)) return std::nullopt;
    return mode;
}

/// A level that is loaded for a saved game runs scripts, and there is only one save buffer.
bool IsBusy() {
    if (saves.loading) Err_RaiseInScript(kErrDangerousInEvent);
    return saves.loading;
}

}  // namespace

void Save_SetSections(std::vector<SaveSection> sections) { saves = {std::move(sections), {}}; }

uint32_t Save_LoadingSections() { return saves.loading ? saves.loading_mode : 0; }

CheckedLevel& Save_CheckedLevel() { return saves.checked_level; }

void Save_ReportFailure() { Err_Raise(kErrCantLoad, saves.path); }

bool Game_Save(std::string_view name, int number, uint32_t mode) {
    if (IsBusy() || !ChoosePath(name, number)) return false;
    // The header stores the reduced mode, so a load of this file does not look for the sections
    // left out here.
    if (!Level_IsLoaded()) mode &= ~(SV_LEVEL | SV_PHYSICS);
    SaveBuf_Alloc();
    SaveBuf_PutInt(Identity());
    SaveBuf_PutInt(mode);
    SaveBuf_PutInt(0);
    for (const SaveSection& section : saves.sections) {
        if (!(mode & section.mode)) continue;
        if (section.save) section.save();
        if (section.has_marker) SaveBuf_PutInt(kSectionMarker);
    }
    return SaveBuf_WriteFile(saves.path);
}

bool Game_Load(std::string_view name, int number) {
    if (IsBusy() || !Level_MayChange()) return false;
    const bool has_path = ChoosePath(name, number);
    Diag_Printf("\ngame_load %s", saves.path.c_str());
    const SaveFileStatus status = has_path ? SaveBuf_ReadFile(saves.path) : SaveFileStatus::kNotFound;
    if (status == SaveFileStatus::kNotFound) {
        Diag_Printf(".. %s", "not found");
        // A missing file is reported only at this warning level, whereas one that was found but
        // could not be restored is reported regardless.
        if (EngVar_WarnLevel(3)) Save_ReportFailure();
        return false;
    }

    saves.loading = true;
    const std::optional<uint32_t> restored = status == SaveFileStatus::kOk ? Restore() : std::nullopt;
    saves.loading = false;
    saves.checked_level = {};
    SaveBuf_Free();
    if (!restored) {
        Save_ReportFailure();
        return false;
    }
    // Called only after the loading flag is cleared and the buffer freed, so the handler may
    // itself save or load.
    if (*restored & SV_FUNCTIONS) Script_Call(Events().on_load);
    return true;
}

bool Game_RunRequest() {
    // A copy, because the scripts that a load or level change runs may file new requests while
    // `name` is still in use.
    const ScriptRequests request = Script_Requests();
    // All but an exit is cleared at once. If save and load are both pending, the save runs and the
    // load is dropped.
    Script_Requests().pending &= kRequestExit;
    const char* name = request.file_name.c_str();
    const int number = Var_ToInt(request.number);
    const auto is_next = [&](uint32_t kind, const char* label) {
        if (request.pending & kind) Diag_Printf("\n%s(%s,%d)", label, name, number);
        return (request.pending & kind) != 0;
    };
    if (is_next(kRequestSave, "Save")) return Game_Save(name, number, kWholeGame);
    if (is_next(kRequestLoad, "Load")) return Game_Load(name, number);
    if (is_next(kRequestSaveInfo, "Save_info")) return Game_Save(name, number, kGameInfo);
    if (is_next(kRequestLoadInfo, "Load_info")) return Game_Load(name, number);
    if (!(request.pending & kRequestLevel)) return false;
    Diag_Printf("\nLevel(%s)", name);
    return Level_Load(name);
}

bool Game_ProcessRequests() {
    const uint32_t pending = Script_Requests().pending;
    if (pending & kRequestExit) {
        Script_Call(Events().on_exit);
        return true;
    }
    // While inkey_active is set the requests stay pending for a later call; an exit does not wait.
    if (pending && !ev::inkey_active) Game_RunRequest();
    return false;
}

}  // namespace tesmar
