// The start-up sequence: from a command line that has been read to an engine that is ready for its first frame.
#pragma once

namespace tesmar {

enum class StartResult { kFailed, kCompiled, kReady };

/// Runs start-up. Failures are shown as status lines.
StartResult Engine_Start();

/// Shows the engine's name, version and build date as a status line.
void Engine_ShowBanner();

}  // namespace tesmar
