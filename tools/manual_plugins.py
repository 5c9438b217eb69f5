#!/usr/bin/env python3
"""Writes the plugins that the manual shows, so that the tests build and call them: manual_plugins.py MANUAL OUTPUT.

A C block of a chapter whose line above is <!-- plugin NAME --> becomes OUTPUT/NAME.c. A file is rewritten only when
it changes, so that the build does not compile it again for nothing."""

import re
import sys
from pathlib import Path

MARK = re.compile(r"^<!-- plugin (\w+) -->$")


def plugins(chapter):
    lines = chapter.read_text().splitlines()
    for at, line in enumerate(lines[:-1]):
        mark = MARK.match(line)
        if not mark or lines[at + 1] != "```c":
            continue
        end = lines.index("```", at + 2)
        yield mark[1], "\n".join(lines[at + 2:end]) + "\n"


def main(manual, output):
    output.mkdir(parents=True, exist_ok=True)
    for chapter in sorted(manual.glob("*.md")):
        for name, source in plugins(chapter):
            target = output / f"{name}.c"
            if not target.exists() or target.read_text() != source:
                target.write_text(source)


if __name__ == "__main__":
    main(Path(sys.argv[1]), Path(sys.argv[2]))
