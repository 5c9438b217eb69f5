"""What game and plugin authors get: the Quill headers, the C header and the reference manual."""

import re
import textwrap
from itertools import groupby

from engine_files import NOTICE, cpp_type, parameter_list, records_of, source
from lists import VAR_ONE

# The records that the Quill headers define; a script sees a pointer to any other as void*.
QUILL_RECORDS = "VECTOR ANGLE COLOR STRING BMAP FONT MATERIAL PANEL SOUND TEXT ENTITY VIEW".split()
# What a header of declarations needs before its first line, so that it compiles when it is included first.
QUILL_RECORD_INCLUDES = ("", "#include <runtime.h>", "#include <engine_records.h>")


def sections(items):
    return groupby(items, key=lambda item: item.row.section)


def titled(items, line_of, comment):
    """One line for each item, under a comment for each section."""
    for section, members in sections(items):
        yield ""
        yield comment.format(section)
        yield from map(line_of, members)


def define(constant):
    return f"#define {constant.name} {constant.spelling if constant.value >= 0 else f'({constant.spelling})'}"


def quill_type(type_):
    if type_.name == "function" or type_.name.endswith("**") or type_.record not in (None, *QUILL_RECORDS):
        return "void*"
    return "char*" if type_.name == "text" else type_.name


def quill_prototype(function):
    return f"{quill_type(function.result)} {function.name}({parameter_list(function, quill_type)});"


def quill_extern(variable):
    return f"extern {variable.type} {variable.identifier};"


def quill_files(interface):
    functions = [function for function in interface.functions if function.in_quill]
    variables = [variable for variable in interface.block_variables if not variable.reserved]
    constants = [constant for constant in interface.constants if constant.known_to("quill")]
    yield "quill/engine_functions.h", source(*QUILL_RECORD_INCLUDES, *titled(functions, quill_prototype, "// {}"))
    yield "quill/engine_variables.h", source(*QUILL_RECORD_INCLUDES, *titled(variables, quill_extern, "// {}"))
    yield "quill/engine_constants.h", source(*titled(constants, define, "// {}"))
    yield "quill/engine_keys.h", quill_keys(interface.keys)


def quill_keys(keys):
    """The state variable and the event slot of each key, which engine_inputs.h declares around."""
    def declaration(type_, prefix):
        names = ", ".join(f"{prefix}{key.name}" for key in keys)
        return textwrap.wrap(f"extern {type_} {names};", 116, subsequent_indent="    ")

    return source("", "// engine_inputs.h declares EVENT_SLOT, and includes this file after it.",
                  "#include <engine_inputs.h>", "", "// 1 while the key is down", *declaration("var", "key_"), "",
                  "// Called when the key goes down", *declaration("EVENT_SLOT", "on_"))


def c_prototype(function):
    return f"TESMAR_API {cpp_type(function.result)} {function.name}({parameter_list(function, cpp_type) or 'void'});"


def c_constant(constant):
    return f"enum {{ {constant.name} = {constant.spelling} }};"


def c_files(interface):
    def header(lines):
        return "\n".join([f"/* {NOTICE} */", *lines, ""])

    functions = [function for function in interface.functions if function.exported]
    constants = [constant for constant in interface.constants if constant.known_to("c")]
    records = [f"typedef struct {name} {name};" for name in records_of(functions) if name not in QUILL_RECORDS]
    yield "c/tesmar_functions.h", header([*records, *titled(functions, c_prototype, "/* {} */")])
    yield "c/tesmar_constants.h", header(titled(constants, c_constant, "/* {} */"))
    yield "c/tesmar_variables.h", header(f"{v.type}* {v.identifier};" for v in interface.block_variables)


def cell(text):
    return text.replace("|", "\\|").replace("\\n", " ")


def table(heading, rows):
    return ["| " + " | ".join(map(cell, row)) + " |" for row in [heading, ["---"] * len(heading), *rows]] + [""]


def function_entry(function):
    notes = []
    if function.quill_spelling:
        notes.append(f"In Quill `{function.quill_spelling}`, declared in `engine.h`.")
    elif not function.exported:
        notes.append("WDL only.")
    elif not function.in_quill:
        notes.append("For hosts and plugins only.")
    elif not function.in_wdl or function.unlisted:
        notes.append("Not in WDL.")
    spellings = [f"`{alias}`" for alias in function.aliases if alias.lower() != function.name.lower()]
    if spellings:
        notes.append(f"In WDL also {', '.join(spellings)}.")
    signature = f"{function.result.name} {function.name}({parameter_list(function, lambda type_: type_.name)})"
    return [f"#### {function.name}", "", f"`{signature}`", "", " ".join([function.row.doc, *notes]), ""]


def variable_entry(variable):
    count = 1 if variable.type == "var" else 3
    defaults = ", ".join(f"{round(value / VAR_ONE, 3):g}" for value in variable.defaults[:count])
    notes = [attribute for attribute in variable.row.attributes if attribute != "vector"]
    return [f"`{variable.identifier}`", variable.type, defaults, ", ".join(notes), variable.row.doc]


def anchor(title):
    """The link target that Markdown viewers give a heading."""
    return "#" + re.sub(r"[^\w\- ]", "", title.lower()).replace(" ", "-")


def contents(interface):
    """A line for each part of the reference, with the sections of its functions."""
    function_sections = [section for section, _ in sections(interface.functions)]
    lines = ["[Functions](#functions): " + ", ".join(f"[{s}]({anchor(s)})" for s in function_sections)]
    lines += [f"- [{part}]({anchor(part)})" for part in ("Variables", "Events", "Particles", "Constants", "Errors")]
    return ["- " + lines[0], *lines[1:], ""]


ERRORS_INTRO = [
    "An error shows a box titled \"Error E\" and its number, whatever `warn_level` holds; a malfunction shows one"
    " titled \"Malfunction W\" and its number while `warn_level` is above 0, and at 0 is only logged. The box holds the"
    " message, with the name of"
    " the running script function where the message has a place for it, and the game waits until it is answered:"
    " OK goes on, and Cancel, where the box has it, ends the game. A fatal error ends it after the answer. With"
    " `-DIAG` every message is also logged. A status line is shown in the start window and logged, without a box.",
    "",
]


def error_kind(letters):
    """What an error does, after the letters of its row in the list."""
    if "D" not in letters:
        return "ends the game" if "A" in letters else "nothing is shown"
    if "S" in letters:
        return "status line"
    if "A" in letters:
        return "fatal error"
    kind = "error" if "E" in letters else "malfunction" if "I" in letters else "message"
    return f"{kind}, Cancel ends the game" if "B" in letters else kind


EVENTS_INTRO = [
    "An event slot holds a function that the engine calls when the event happens; an empty slot does nothing. Most"
    " are called at once, in the middle of the engine's own work; those of input and of the window are called after"
    " the frame's tasks have run, in the frame after the event. A script assigns a slot, `on_close = ask;`, and a"
    " Quill program may instead name the function after the slot with `_event` behind it, `void on_close_event()`,"
    " which fills the slot before `main` starts. The slots of keys and buttons are with"
    " [their variables](#key-variables-and-events).",
    "",
]


def event_row(slot):
    if slot.language == "quill":
        note = "Quill only"
    elif slot.language == "wdl":
        note = f"named in WDL only; in Quill a function called `{slot.name}_event` fills it"
    else:
        note = ""
    return [f"`{slot.name}({', '.join(slot.arguments)})`", note, slot.row.doc]


def particle_row(word):
    note = "Quill only" if word.quill_only else "particle only" if word.particle_only else ""
    return [", ".join(f"`{name}`" for name in word.names), note, word.row.doc]


def manual(interface):
    lines = ["# Tesmar reference", "", f"<!-- {NOTICE} -->", "", *contents(interface), "## Functions", ""]
    lines += ["A `text` is a `STRING*` or a `char*`; a `function` is a script function or action.", ""]
    def heading(section):
        doc = interface.section_docs.get(section)
        return [f"### {section}", "", *([doc, ""] if doc else [])]

    for section, functions in sections(interface.functions):
        lines += [*heading(section), *(line for function in functions for line in function_entry(function))]
    lines += ["## Variables", ""]
    for section, variables in sections(v for v in interface.variables if not v.reserved):
        lines += [*heading(section), *table(["name", "type", "default", "", ""], map(variable_entry, variables))]
    for section, keys in sections(interface.keys):
        rows = [[f"`key_{key.name}`", f"`on_{key.name}`", str(key.scan_code), key.row.doc] for key in keys]
        lines += [*heading(section), *table(["variable", "event", "scan code", ""], rows)]
    lines += ["## Events", "", *EVENTS_INTRO]
    for section, slots in sections(interface.events):
        lines += [*heading(section), *table(["slot", "", ""], map(event_row, slots))]
    lines += ["## Particles", ""]
    for section, words in sections(interface.particle_words):
        lines += [*heading(section), *table(["name", "", ""], map(particle_row, words))]
    lines += ["## Constants", ""]
    for section, constants in sections(interface.constants):
        rows = [[f"`{constant.name}`", constant.spelling, constant.row.doc] for constant in constants]
        lines += [*heading(section), *table(["name", "value", ""], rows)]
    rows = [[str(e.code), f"`{e.message[1:-1]}`", error_kind(e.letters), e.row.doc] for e in interface.errors]
    return "\n".join([*lines, "## Errors", "", *ERRORS_INTRO, *table(["number", "message", "kind", ""], rows)])


def files(interface):
    yield from quill_files(interface)
    yield from c_files(interface)
    yield "reference.md", manual(interface)
