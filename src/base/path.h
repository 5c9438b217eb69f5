// Splits file names into folder, name and extension. Both kinds of slash separate folders. Views point into the
// argument.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tesmar {

/// What follows the last separator, or the whole of a path without one.
std::string_view Path_FileName(std::string_view path);

/// What precedes the last separator; nothing for a path without one.
std::optional<std::string_view> Path_Dir(std::string_view path);

/// The folder of a game: the folder above `program_folder` when that is named "bin", else `program_folder` itself.
/// The argument ends with a separator, and so does the result.
std::string_view Path_BaseFolder(std::string_view program_folder);

/// What follows the file name's last point, if that is at most three characters; otherwise empty.
std::string_view Path_Ext(std::string_view name);

/// Whether Path_Ext is `extension`, given without its point, without regard to case.
bool Path_HasExt(std::string_view name, std::string_view extension);

/// The path in the one spelling that the file system gives all names of its file: lower case, backslashes, no doubled
/// separator, and no "." or ".." folder but the ".." at the start of a relative path. Two names of a file that differ
/// in no other way give the same text. A relative path stays relative.
std::string Path_Key(std::string_view path);

/// The name without its extension and the point before it.
std::string_view Path_CutExt(std::string_view name);

/// The name with `suffix` before its extension: "level.wmb" and "_n" give "level_n.wmb".
std::string Path_InsertSuffix(std::string_view name, std::string_view suffix);

/// A file name as an object name: at most 31 characters, with '_' for the first '.' or else the first '#'. Nothing for
/// a name that has neither.
std::optional<std::string> File_SafeName(std::string_view name);

}  // namespace tesmar
