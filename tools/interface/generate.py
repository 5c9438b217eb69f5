#!/usr/bin/env python3
"""Turns the lists in interface/ into headers, tables and the reference manual: generate.py LISTS OUTPUT.

The build runs this whenever a list changes. A file is rewritten only when its text differs, so that a new row
recompiles its own family and nothing else.
"""

import sys
from pathlib import Path

sys.dont_write_bytecode = True

import author_files
import engine_files
from lists import ListError, read_interface


def write_if_changed(path, text):
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def generate(lists, output):
    interface = read_interface(lists)
    files = {output / name: text for module in (engine_files, author_files) for name, text in module.files(interface)}
    for path, text in files.items():
        write_if_changed(path, text)
    for family_folder in ("api", "constants"):
        for stale in set((output / family_folder).glob("*.h")) - set(files):
            stale.unlink()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        generate(Path(sys.argv[1]), Path(sys.argv[2]))
    except ListError as error:
        sys.exit(str(error))
