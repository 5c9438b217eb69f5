"""Reads the lists in interface/: script functions, constants, engine variables, errors, key names, event slots and
particle words.

All seven share one layout. "= Title" opens a section, a line at the left margin is a row with optional
"[attributes]" at its end, the indented lines under a row document it, and "#" starts a comment line.
"""

import re
from dataclasses import dataclass, field
from pathlib import Path


class ListError(Exception):
    """A mistake in a list; the text names the file and the line."""


@dataclass
class Row:
    place: str
    section: str
    text: str
    attributes: list[str]
    doc: str = ""

    def fail(self, reason):
        raise ListError(f"{self.place}: {reason}")

    def match(self, pattern, example):
        return re.fullmatch(pattern, self.text) or self.fail(f"expected a row such as: {example}")

    def allow(self, *names):
        for attribute in self.attributes:
            if attribute.split()[0] not in names:
                self.fail(f"unknown attribute '{attribute}' (known here: {', '.join(names) or 'none'})")


def read_rows(path, section_docs):
    """The rows of a list. The indented lines under a section's title, before its first row, go to section_docs."""
    rows = []
    section = None
    in_title = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        place = f"{path}:{number}"
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("= "):
            section = line[2:].strip()
            in_title = True
        elif section is None:
            raise ListError(f"{place}: a list opens with '= Title'")
        elif line[0].isspace() and in_title:
            section_docs[section] = f"{section_docs.get(section, '')} {line.strip()}".strip()
        elif line[0].isspace():
            rows[-1].doc = f"{rows[-1].doc} {line.strip()}".strip()
        else:
            in_title = False
            text, attributes = re.fullmatch(r"(.*?)\s*(?:\[([^\[\]\"]*)\])?\s*", line).groups("")
            rows.append(Row(place, section, text, [a.strip() for a in attributes.split(",") if a.strip()]))
    return rows


# Functions

NUMBERS = ("void", "var", "int", "long", "float", "double")
UNTYPED = ("text", "function")
ARRAYS = ("var*", "VECTOR*", "ANGLE*", "COLOR*", "float*", "int*", "long*")
MAX_WDL_ARGUMENTS = 16


@dataclass(frozen=True)
class Type:
    name: str
    const: bool = False

    @property
    def record(self):
        """The structure that this type points to, or None."""
        base = self.name.rstrip("*")
        return base if base[0].isupper() else None

    @property
    def wdl_kind(self):
        """2 when WDL passes the address of the argument, 1 when it passes its value."""
        return 2 if self.name in ARRAYS or self.name.endswith("**") else 1


@dataclass
class Function:
    row: Row
    name: str
    result: Type
    parameters: list[tuple[Type, str]]
    aliases: list[str]

    @property
    def exported(self):
        return not self.name[0].isupper()

    @property
    def in_table(self):
        return not {"export-only", "unlisted"} & set(self.row.attributes)

    @property
    def unlisted(self):
        """Exported and known to Quill, but without a row: neither WDL nor a plugin's look-up finds it."""
        return "unlisted" in self.row.attributes

    @property
    def in_quill(self):
        return self.exported and (self.in_table or self.unlisted)

    @property
    def in_wdl(self):
        return "no-wdl" not in self.row.attributes

    @property
    def quill_spelling(self):
        """The name under which Quill's compiler knows a function that the table has in its WDL spelling alone."""
        return next((a.split()[1] for a in self.row.attributes if a.startswith("quill ")), None)

    @property
    def table_names(self):
        return [self.name] * self.in_table + self.aliases

    @property
    def types(self):
        return [self.result] + [type_ for type_, _ in self.parameters]


def parse_typed_name(row, text):
    match = re.fullmatch(r"(const\s+)?(\w+)(\s*\*+\s*|\s+)(\w+)", text.strip())
    if not match:
        row.fail(f"'{text.strip()}' is not a type followed by a name")
    const, base, stars, name = match[1], match[2], match[3].strip(), match[4]
    known = (base in NUMBERS or base == "char" or base[0].isupper()) if stars else base in NUMBERS + UNTYPED
    if not known:
        row.fail(f"unknown type '{base}{stars}'")
    return Type(base + stars, bool(const)), name


def parse_function(row):
    head, arguments = row.match(r"([^(]+)\((.*)\)", "var sinv(var angle) [alias SIN]").groups()
    row.allow("alias", "export-only", "no-wdl", "unlisted", "quill")
    result, name = parse_typed_name(row, head)
    parameters = [parse_typed_name(row, text) for text in arguments.split(",") if arguments.strip()]
    aliases = [word for a in row.attributes if a.startswith("alias ") for word in a.split()[1:]]
    if not row.doc:
        row.fail(f"{name} has no documentation")
    if len(parameters) > MAX_WDL_ARGUMENTS:
        row.fail(f"{name} has more than {MAX_WDL_ARGUMENTS} parameters")
    return Function(row, name, result, parameters, aliases)


# Constants

LANGUAGES = ("wdl", "quill", "c", "c++")


@dataclass
class Constant:
    row: Row
    name: str
    value: int
    spelling: str

    def known_to(self, language):
        return not self.row.attributes or language in self.row.attributes


def parse_constant(row):
    name, spelling = row.match(r"(\w+)\s*=\s*(-?(?:0x[0-9A-Fa-f]+|0|[1-9]\d*))", "EVENT_BLOCK = 1").groups()
    row.allow(*LANGUAGES)
    return Constant(row, name, int(spelling, 0), spelling)


# Engine variables

VARIABLE_FLAGS = {"unsaved": 0x4, "read-only": 0x8, "warn": 0x10, "vector": 0x20}
VAR_ONE = 1024


@dataclass
class Variable:
    row: Row
    type: str
    name: str
    defaults: list[int]
    flags: int

    @property
    def reserved(self):
        return self.name.startswith("+")

    @property
    def identifier(self):
        return self.name.replace("+", "reserved_").lower()


def parse_default(row, text):
    try:
        return int(text[4:], 0) if text.startswith("raw ") else int(float(text) * VAR_ONE)
    except ValueError:
        row.fail(f"'{text}' is neither a number nor 'raw' and an integer")


def parse_variable(row):
    pattern = r"(var|VECTOR|ANGLE|COLOR)\s+(\+?\w+)(?:\s*=\s*(.+))?"
    type_, name, values = row.match(pattern, "var fps_max = 500").groups()
    row.allow(*VARIABLE_FLAGS)
    defaults = [parse_default(row, text.strip()) for text in values.split(",")] if values else []
    if len(defaults) > 3:
        row.fail("more than three defaults")
    flags = sum(VARIABLE_FLAGS[attribute] for attribute in set(row.attributes))
    return Variable(row, type_, name, (defaults + [0, 0, 0])[:3], flags)


# Errors


@dataclass
class Error:
    row: Row
    code: int
    name: str
    letters: str
    message: str  # As a C string literal, with its quotes.


def parse_error(row):
    pattern = r'(0x[0-9A-Fa-f]+|[1-9]\d*)\s+(\w+)\s+([A-Z]+)\s+(".*")'
    code, name, letters, message = row.match(pattern, '1501 EmptyPointer DIBT "Empty pointer in %s"').groups()
    row.allow()
    signed = (int(code, 0) + 2**31) % 2**32 - 2**31
    return Error(row, signed, name, letters, message)


# Key names


@dataclass
class Key:
    row: Row
    name: str
    scan_code: int


def parse_key(row):
    name, code = row.match(r"([a-z0-9]+)\s*=\s*([1-9]\d*)", "cuu = 72").groups()
    row.allow()
    return Key(row, name, int(code))


# Event slots


@dataclass
class EventSlot:
    row: Row
    name: str
    arguments: list[str]

    @property
    def language(self):
        """The one language that names the slot, 'wdl' or 'quill'; None when both do."""
        return self.row.attributes[0] if self.row.attributes else None


def parse_event_slot(row):
    pattern = r"((?:on|render)_[a-z0-9_]+)\(([a-z_]+(?:, [a-z_]+)*)?\)"
    name, arguments = row.match(pattern, "on_level(percent)").groups("")
    row.allow("wdl", "quill")
    if len(row.attributes) > 1:
        row.fail("a slot that both languages name has no attribute")
    if not row.doc:
        row.fail(f"{name} has no documentation")
    return EventSlot(row, name, arguments.split(", ") if arguments else [])


# Particle words


@dataclass
class ParticleWord:
    row: Row
    names: list[str]

    @property
    def flag(self):
        return self.names[0].isupper()

    @property
    def particle_only(self):
        """Not an entity's word too: the entity field table has it in its block of particle words."""
        return "particle" in self.row.attributes

    @property
    def quill_only(self):
        return "quill" in self.row.attributes


def parse_particle_word(row):
    text = row.match(r"[a-z_]+(?:, [a-z_]+)*|[A-Z]+", "vel_x, vel_y, vel_z")[0]
    row.allow("particle", "quill")
    return ParticleWord(row, text.split(", "))


# The whole interface


@dataclass
class Interface:
    function_families: dict[str, list[Function]] = field(default_factory=dict)
    constant_families: dict[str, list[Constant]] = field(default_factory=dict)
    variables: list[Variable] = field(default_factory=list)
    errors: list[Error] = field(default_factory=list)
    keys: list[Key] = field(default_factory=list)
    events: list[EventSlot] = field(default_factory=list)
    particle_words: list[ParticleWord] = field(default_factory=list)
    section_docs: dict[str, str] = field(default_factory=dict)  # The text under a section's title, by title.

    @property
    def functions(self):
        return [function for family in self.function_families.values() for function in family]

    @property
    def constants(self):
        return [constant for family in self.constant_families.values() for constant in family]

    @property
    def block_variables(self):
        """The variables that the engine variable block points to: all before the first name with a leading '_'."""
        names = [variable.name for variable in self.variables]
        return self.variables[: next((i for i, name in enumerate(names) if name.startswith("_")), len(names))]


def require_unique(items, keys_of):
    """WDL ignores case, so two rows may not share a key in any spelling."""
    owners = {}
    for item in items:
        for key in keys_of(item):
            first = owners.setdefault(str(key).lower(), item)
            if first is not item:
                item.row.fail(f"{key} is already listed at {first.row.place}")


def read_interface(folder: Path):
    section_docs = {}

    def read(path, parse):
        return [parse(row) for row in read_rows(path, section_docs)] if path.exists() else []

    def read_families(name, parse):
        return {path.stem: read(path, parse) for path in sorted((folder / name).glob("*.txt"))}

    interface = Interface(
        read_families("functions", parse_function),
        read_families("constants", parse_constant),
        read(folder / "variables.txt", parse_variable),
        read(folder / "errors.txt", parse_error),
        read(folder / "keys.txt", parse_key),
        read(folder / "events.txt", parse_event_slot),
        read(folder / "particles.txt", parse_particle_word),
        section_docs,
    )
    require_unique(interface.functions, lambda function: [function.name, *function.aliases])
    require_unique(interface.constants, lambda constant: [constant.name])
    require_unique(interface.variables, lambda variable: [variable.name])
    require_unique(interface.errors, lambda error: [error.name, error.code])
    require_unique(interface.keys, lambda key: [key.name])
    require_unique(interface.events, lambda event: [event.name])
    require_unique(interface.particle_words, lambda word: word.names)
    return interface
