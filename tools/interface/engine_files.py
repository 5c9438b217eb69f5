"""What the engine itself is compiled from: declarations, entry points, tables and the export list."""

import textwrap

NOTICE = "Generated from the lists in interface/. Edit those, not this file."
HOST_EXPORTS = ("engine_open", "engine_frame", "engine_close", "tesmar_exit_status")
VECTOR_RECORDS = ("VECTOR", "ANGLE", "COLOR")  # Defined in base/; every other record is declared forward.


def source(*lines):
    return "\n".join([f"// {NOTICE}", *lines, ""])


def doc_comment(row):
    return [f"/// {line}" for line in textwrap.wrap(row.doc, 116)]


def cpp_type(type_):
    untyped = {"text": "const void*", "function": "void*"}
    return untyped.get(type_.name, "const " * type_.const + type_.name)


def parameter_list(function, spell):
    return ", ".join(f"{spell(type_)} {name}" for type_, name in function.parameters)


def records_of(functions):
    used = {type_.record for function in functions for type_ in function.types}
    return sorted(used - {None, *VECTOR_RECORDS})


def family_header(functions):
    lines = ["#pragma once", "", '#include "api/types.h"', "", "namespace tesmar {"]
    lines += [f"struct {record};" for record in records_of(functions)]
    lines += ["}", "", "namespace tesmar::api {", ""]
    for function in functions:
        lines += doc_comment(function.row)
        lines += [f"{cpp_type(function.result)} {function.name}({parameter_list(function, cpp_type)});", ""]
    return source(*lines, "}")


def entry_point(function):
    arguments = "".join(f", a{i}" for i in range(len(function.parameters)))
    parameters = ", ".join(f"{cpp_type(type_)} a{i}" for i, (type_, _) in enumerate(function.parameters))
    result = "int" if function.result.name == "void" else cpp_type(function.result)
    return f'extern "C" {result} tesmar_{function.name}({parameters}) {{ return Enter<{function.name}>({arguments[2:]}); }}'


def needs_wdl_adapter(function):
    return function.result.name == "float" or any(type_.name == "double" for type_ in function.types)


def table_row(name, function):
    types = [type_ for type_, _ in function.parameters] if function.in_wdl else []
    kinds = sum(type_.wdl_kind << 2 * i for i, type_ in enumerate(types))
    return f'    {{"{name}", Address(tesmar_{function.name}), {len(types)}, {kinds:#x}}},'


def wdl_entry(function):
    if not function.in_wdl:
        return "    nullptr,"
    entry = f"tesmar_{function.name}"
    return f"    Address(WdlAdapter<{entry}>::Call)," if needs_wdl_adapter(function) else f"    Address({entry}),"


def function_table(interface):
    rows = [(name, function) for function in interface.functions for name in function.table_names]
    rows.sort(key=lambda row: (row[0].lower(), row[0].isupper()))
    return source(
        '#include "api/entry.h"',
        '#include "api/function_table.h"',
        *(f'#include "generated/api/{family}.h"' for family in interface.function_families),
        "",
        "namespace tesmar::api {",
        "",
        *map(entry_point, interface.functions),
        "",
        "const ScriptApiRow kFunctionTable[] = {",
        *(table_row(name, function) for name, function in rows),
        "    {nullptr, nullptr, 0, 0},",
        "};",
        "",
        "void* const kWdlEntries[] = {",
        *(wdl_entry(function) for _, function in rows),
        "    nullptr,",
        "};",
        "",
        "const ScriptApiRow kUnlistedFunctions[] = {",
        *(table_row(function.name, function) for function in interface.functions if function.unlisted),
        "    {nullptr, nullptr, 0, 0},",
        "};",
        "",
        "}",
    )


def export_list(interface):
    names = sorted(function.name for function in interface.functions if function.exported)
    exports = [*HOST_EXPORTS, *(f"{name} = tesmar_{name}" for name in names)]
    return "\n".join([f"; {NOTICE}", "LIBRARY tesmar.dll", "EXPORTS", *(f"    {line}" for line in exports), ""])


def constants_header(constants):
    lines = ["#pragma once", "", "#include <cstdint>", "", "namespace tesmar {", ""]
    for constant in constants:
        if constant.known_to("c++"):
            type_ = "uint32_t" if constant.value >= 2**31 else "int32_t"
            lines += [*doc_comment(constant.row), f"inline constexpr {type_} {constant.name} = {constant.spelling};"]
    return source(*lines, "", "}")


def macro_rows(macro, rows):
    """A file for the includer to expand with its own definition of the macro."""
    return source(*(f"{macro}({', '.join(map(str, row))})" for row in rows), f"#undef {macro}")


def errors_header(errors):
    lines = ["#pragma once", "", "#include <cstdint>", "", "namespace tesmar {", ""]
    for error in errors:
        lines += [f"inline constexpr int32_t kErr{error.name} = {error.code};  ///< {error.message}"]
    return source(*lines, "", "}")


def files(interface):
    yield "function_table.cpp", function_table(interface)
    yield "tesmar.def", export_list(interface)
    for family, functions in interface.function_families.items():
        yield f"api/{family}.h", family_header(functions)
    for family, constants in interface.constant_families.items():
        yield f"constants/{family}.h", constants_header(constants)
    yield "wdl_constants.inc", macro_rows(
        "TESMAR_CONSTANT", [(f'"{c.name}"', c.value) for c in interface.constants if c.known_to("wdl")]
    )
    yield "variables.inc", macro_rows(
        "TESMAR_VARIABLE", [(v.identifier, v.type, f'"{v.name}"', *v.defaults, hex(v.flags)) for v in interface.variables]
    )
    yield "errors.h", errors_header(interface.errors)
    yield "key_names.inc", macro_rows("TESMAR_KEY", [(f'"{key.name}"', key.scan_code) for key in interface.keys])
    yield "errors.inc", macro_rows("TESMAR_ERROR", [(e.code, f'"{e.letters}"', e.message) for e in interface.errors])
