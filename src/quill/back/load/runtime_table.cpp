// The run-time function table. `data/include/runtime.h` declares the same functions for scripts.
#include "quill/back/load/runtime_table.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <span>
#include <string_view>

#include "platform/foreign_call.h"
#include "platform/handles.h"

namespace tesmar::quill {
namespace {

// Supplies the functions that scripts can import without the embedding program registering them. A
// lookup tries a fixed table by name first and then a library export written as
// `library!function`. The hook below is shared by the whole process and receives the text of the
// script's `printf`; while it is null, that text appears in a message box. The remaining entry
// points start a program through its WinMain and stand in for an import that has no supplier.
void (*print_hook)(const char* text) = nullptr;

int Runtime_Printf(const char* format, ...) {
    char text[4128];
    va_list arguments;
    va_start(arguments, format);
    // Longer output is cut to 4127 characters and the terminating zero. The script always gets 0
    // back, not the number of characters.
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    if (print_hook) {
        print_hook(text);
    } else {
        MessageBoxA(nullptr, text, "printf", MB_OK);
    }
    return 0;
}

// The library stays loaded: the script may keep the address for as long as it likes.
void* Runtime_DefineApi(const char* library_export) {
    // The part before `!` names the library and the part after it the export. A null argument, a
    // missing `!` or a library that fails to load gives null.
    const char* cut = library_export ? strchr(library_export, '!') : nullptr;
    const HMODULE library = cut ? LoadLibraryA(std::string(library_export, cut).c_str()) : nullptr;
    return library ? FindExport<void>(library, cut + 1) : nullptr;
}

struct RuntimeFunction {
    // Being a template, the constructor takes a function of any signature, so the table rows need
    // no casts.
    template <typename Function>
    RuntimeFunction(std::string_view name, Function* function)
        : name(name), address(reinterpret_cast<void*>(function)) {}

    std::string_view name;
    void* address;
};

std::span<const RuntimeFunction> RuntimeTable() {
    // C++ overloads the maths functions; these pick the ones on doubles.
    const auto unary = [](double (*function)(double)) { return function; };
    const auto binary = [](double (*function)(double, double)) { return function; };
    // Built once, on the first call. `abs` leads to `fabs` and so works on doubles, while `labs`
    // works on `long`.
    static const RuntimeFunction table[] = {
        {"LoadLibrary", LoadLibraryA},
        {"GetProcAddress", GetProcAddress},
        {"acos", unary(acos)},
        {"asin", unary(asin)},
        {"atan", unary(atan)},
        {"atan2", binary(atan2)},
        {"cos", unary(cos)},
        {"cosh", unary(cosh)},
        {"exp", unary(exp)},
        {"abs", unary(fabs)},
        {"fabs", unary(fabs)},
        {"labs", labs},
        {"fmod", binary(fmod)},
        {"log", unary(log)},
        {"log10", unary(log10)},
        {"pow", binary(pow)},
        {"sin", unary(sin)},
        {"sinh", unary(sinh)},
        {"tan", unary(tan)},
        {"tanh", unary(tanh)},
        {"sqrt", unary(sqrt)},
        {"memcpy", memcpy},
        {"memcmp", memcmp},
        {"memset", memset},
        {"strcpy", strcpy},
        {"strcat", strcat},
        {"strcmp", strcmp},
        {"strlen", strlen},
        {"strdup", _strdup},
        {"malloc", malloc},
        {"free", free},
        {"realloc", realloc},
        {"rand", rand},
        {"srand", srand},
        {"Sleep", Sleep},
        {"printf", Runtime_Printf},
        {"DefineApi", Runtime_DefineApi},
    };
    return table;
}

}  // namespace

void Runtime_SetPrintHook(void (*print)(const char* text)) { print_hook = print; }

void* Runtime_FindImport(const std::string& name, const std::string& library_export) {
    for (const RuntimeFunction& function : RuntimeTable()) {
        // A name in the table wins even if the import also gives a library export.
        if (function.name == name) return function.address;
    }
    // Null from here lets `Compiler::ResolveImport` go on to the hook.
    return Runtime_DefineApi(library_export.c_str());
}

int Runtime_CallWinMain(const void* entry, const char* command_line, int show) {
    const auto instance = reinterpret_cast<intptr_t>(GetModuleHandleA(nullptr));
    // The instance is that of the host executable, not of the script's module. The second
    // argument, the previous instance, is 0 as on all 32-bit Windows.
    return Foreign_Call(entry, instance, 0, reinterpret_cast<intptr_t>(command_line), show);
}

void Runtime_FunctionError() {
    MessageBoxA(GetActiveWindow(), "Function Error!", "Error", MB_OK);
    // Ends only the calling thread and never returns, so the script does not go on with a result
    // that no function produced.
    ExitThread(1);
}

}  // namespace tesmar::quill
