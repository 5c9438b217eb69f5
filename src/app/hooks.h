// The calls that go up: every hook, listener and table that a lower layer offers is filled here.
#pragma once

namespace tesmar {

/// Connects the layers. Called each time the engine opens, before anything else runs.
void Engine_InstallHooks();

}  // namespace tesmar
