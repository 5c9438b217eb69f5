"""Fails unless the library that ships and the C header in its sdk folder name the same functions.

Arguments: the objdump of the cross toolchain, then the folder that ships. Every export of tesmar.dll must be declared
with TESMAR_API in sdk/, so that a host or a plugin can call it, and every function declared there must be exported, or
the import library would promise what the library does not hold."""

import pathlib
import re
import subprocess
import sys

EXPORT_TABLE = re.compile(r"\[Ordinal/Name Pointer\] Table\n(.*?)\n\n", re.DOTALL)
DECLARATION = re.compile(r"^TESMAR_API\b[^(;]*?\b(\w+)\s*\(", re.MULTILINE)


def exports(objdump, library):
    listing = subprocess.run([objdump, "-p", str(library)], capture_output=True, text=True, check=True).stdout
    table = EXPORT_TABLE.search(listing)
    return {line.split()[-1] for line in table.group(1).splitlines()} if table else set()


def declarations(sdk):
    return {name for header in sdk.glob("*.h") for name in DECLARATION.findall(header.read_text(encoding="utf-8"))}


def problems(objdump, folder):
    exported, declared = exports(objdump, folder / "tesmar.dll"), declarations(folder / "sdk")
    if not exported:
        yield f"{folder / 'tesmar.dll'} exports nothing"
    yield from (f"{name} is exported but no header of sdk/ declares it" for name in sorted(exported - declared))
    yield from (f"{name} is declared in sdk/ but not exported" for name in sorted(declared - exported))


if __name__ == "__main__":
    sys.exit("\n".join(problems(sys.argv[1], pathlib.Path(sys.argv[2]))) or None)
