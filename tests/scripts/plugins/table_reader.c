/* A plugin of the older generation that shows a script the rows of the function table it is given, beside what the
   library exports under each name. */
#include <windows.h>

#include "tesmar.h"

typedef struct {
    const char* name;
    void* function;
    int count;
    unsigned kinds;
} Row;

typedef struct {
    void* get_var;
    void* get_function;
    ENTITY** me;
    ENTITY** you;
    void* call_by_name;
    int is_pointer;
    const Row* rows;
} Functions;

typedef struct {
    int version;
    Functions* functions;
} Interface;

static const Row* rows;

TESMAR_PLUGIN int Z5_DLLAPI(Interface* given) {
    rows = given->functions->rows;
    return given->version;
}

TESMAR_PLUGIN int table_rows(void) {
    int count = 0;
    while (rows[count].name) ++count;
    return count;
}

TESMAR_PLUGIN const char* table_name(int row) { return rows[row].name; }
TESMAR_PLUGIN void* table_function(int row) { return rows[row].function; }
TESMAR_PLUGIN int table_count(int row) { return rows[row].count; }
TESMAR_PLUGIN int table_kinds(int row) { return (int)rows[row].kinds; }

/* Null when the library exports nothing of that name. */
TESMAR_PLUGIN void* library_export(const char* name) {
    return (void*)GetProcAddress(GetModuleHandleA("tesmar.dll"), name);
}
