/* Stands in for tsmport.dll, with memory in place of hardware. It is no plugin. */
#include "tesmar.h"

static short ports[1024];

TESMAR_PLUGIN short __stdcall InPort(short port) { return ports[port]; }

TESMAR_PLUGIN void __stdcall OutPort(short port, short value) { ports[port] = value; }
