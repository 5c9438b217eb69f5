// The top-level statements that set up a script's surroundings: its folders, archives and includes.
#include <string>

#include "base/text.h"
#include "core/diag/log.h"
#include "core/diag/script_errors.h"
#include "core/files/files.h"
#include "core/keys.h"
#include "core/state.h"
#include "script/definitions/definition_loop.h"
#include "script/definitions/language.h"
#include "script/text/reader.h"

namespace tesmar {
namespace {

constexpr size_t kFolderLimit = 127;

std::string plugin_folder;

/// A statement of one parameter, which goes to `use`.
template <void (*use)(const char*)>
WdlResult WithParam() {
    const auto param = Wdl_GetParam();
    if (!param) return WdlResult::kFailed;
    use(param->text);
    return WdlResult::kHandled;
}

bool FolderFits(std::string_view folder) {
    if (folder.size() >= kFolderLimit) Err_Script(kStringLength, folder);
    return folder.size() < kFolderLimit;
}

/// The command line's folder wins.
void SetSaveFolder(const char* folder) {
    if (FolderFits(folder) && !engine_texts.save_dir[0]) Str_Copy(engine_texts.save_dir, folder);
}

void SetPluginFolder(const char* folder) {
    if (FolderFits(folder)) plugin_folder = folder;
}

void AddPath(const char* folder) { Res_AddPath(folder); }

void AddResource(const char* archive) { Res_AddResource(archive); }

void Print(const char* text) {
    if (Wdl_StartingUp()) Status_Print("%s", text);
}

/// BIND and LEVEL name files for the tools that publish a game.
void IgnoreFile(const char*) {}

WdlResult Halt() {
    Key_Get();
    return WdlResult::kHandled;
}

WdlResult RefuseQuillCode() {
    Err_Script(kScriptError, "- invalid .C code in .WDL script!");
    return WdlResult::kFailed;
}

/// The start window comes from the definition file, so the loop skips this block.
WdlResult SkipWindow() { return WdlResult::kIgnored; }

}  // namespace

const std::string& Wdl_PluginDir() { return plugin_folder; }

void Wdl_AddSettingKeywords() {
    plugin_folder.clear();
    Wdl_AddStatementKeyword("INCLUDE", Wdl_Include);
    Wdl_AddStatementKeyword("#include", RefuseQuillCode);
    Wdl_AddStatementKeyword("BIND", WithParam<IgnoreFile>);
    Wdl_AddStatementKeyword("LEVEL", WithParam<IgnoreFile>);
    Wdl_AddStatementKeyword("SAVEDIR", WithParam<SetSaveFolder>);
    Wdl_AddStatementKeyword("PLUGINDIR", WithParam<SetPluginFolder>);
    Wdl_AddStatementKeyword("PATH", WithParam<AddPath>);
    Wdl_AddStatementKeyword("RESOURCE", WithParam<AddResource>);
    Wdl_AddStatementKeyword("PRINT", WithParam<Print>);
    Wdl_AddStatementKeyword("HALT", Halt);
    Wdl_AddBlockKeyword("WINDOW", SkipWindow);
}

}  // namespace tesmar
