// Everything that a game script needs. The engine includes this file by itself in a main script that has no include
// line of its own.
#include <runtime.h>
#include <engine.h>
