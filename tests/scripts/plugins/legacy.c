/* A plugin of the older generation, which knows the engine only through the table that it is given. */
#include "tesmar.h"

typedef struct {
    var** (*get_var)(const char* name); /* the first word of an operand is the address of its value */
    void* (*get_function)(const char* name);
    ENTITY** me;
    ENTITY** you;
    var (*call_by_name)(const char* name, var a, var b, var c, var d);
    int is_pointer;
    const char** script_functions;
} Functions;

typedef struct {
    int version;
    Functions* functions;
} Interface;

static Functions* engine;

TESMAR_PLUGIN int Z5_DLLAPI(Interface* given) {
    engine = given->functions;
    return given->version;
}

TESMAR_PLUGIN var legacy_root_of_fps_min(void) {
    var (*root)(var) = (var(*)(var))engine->get_function("SQRTV");
    return root(**engine->get_var("fps_min"));
}

/* -1 for an unknown name. */
TESMAR_PLUGIN int legacy_is_pointer(const char* name) { return engine->get_var(name) ? engine->is_pointer : -1; }

TESMAR_PLUGIN var legacy_call(const char* name, var a, var b) { return engine->call_by_name(name, a, b, 0, 0); }
