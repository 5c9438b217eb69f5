// The fresh folder in which one engine runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/bytes.h"

namespace tesmar {

/// Where the test programs are, beside a copy of everything that ships.
std::filesystem::path StageFolder();

/// tests/scripts/ in the source tree.
std::filesystem::path ScriptsFolder();

/// The bytes of a file; nothing if it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

/// Starts out as a game's folder would: with the library, the host and the script headers. Is removed again, unless the
/// test has failed or the environment variable KEEP is set.
class RunFolder {
public:
    /// Named after the running test; `role` tells several folders of one test apart.
    explicit RunFolder(std::string_view role = {});
    ~RunFolder();

    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    std::filesystem::path Path(std::string_view name = {}) const;

    /// Writes a file, and the folders on the way to it.
    void Write(std::string_view name, std::string_view content) const;
    void Write(std::string_view name, ByteSpan content) const { Write(name, AsText(content)); }

    /// Adds the library built from tests/scripts/plugins/NAME.c, as tesmar_plugins/NAME.dll unless `as` says otherwise.
    void AddPlugin(std::string_view name, std::string_view as = {}) const;

    std::optional<std::string> Read(std::string_view name) const { return ReadWholeFile(Path(name)); }

    /// The engine's log, whichever name it has, with "\n" for line ends; empty if there is none.
    std::string Log() const;

    /// Removes the log, so that it is not taken for that of the next run.
    void RemoveLog() const;

private:
    std::filesystem::path path_;
};

}  // namespace tesmar
