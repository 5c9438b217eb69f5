#!/usr/bin/env python3
"""Writes the plugins and hosts that the manual shows, so that the tests build and run them: manual_code.py MANUAL OUTPUT.

A C block of a chapter whose line above is <!-- plugin NAME --> becomes OUTPUT/plugins/NAME.c, and one under
<!-- host NAME --> OUTPUT/hosts/NAME.c. A file is rewritten only when it changes, so that the build does not compile it
again for nothing. Files of blocks that are gone are removed."""

import re
import sys
from pathlib import Path

MARK = re.compile(r"^<!-- (plugin|host) (\w+) -->$")


def blocks(chapter):
    lines = chapter.read_text().splitlines()
    for at, line in enumerate(lines[:-1]):
        mark = MARK.match(line)
        if not mark or lines[at + 1] != "```c":
            continue
        end = lines.index("```", at + 2)
        yield mark[1], mark[2], "\n".join(lines[at + 2:end]) + "\n"


def main(manual, output):
    for kind in ("plugin", "host"):
        (output / f"{kind}s").mkdir(parents=True, exist_ok=True)
    written = set()
    for chapter in sorted(manual.glob("*.md")):
        for kind, name, source in blocks(chapter):
            target = output / f"{kind}s" / f"{name}.c"
            written.add(target)
            if not target.exists() or target.read_text() != source:
                target.write_text(source)
    # A block that left the manual takes its program with it.
    for stale in set(output.glob("*/*.c")) - written:
        stale.unlink()


if __name__ == "__main__":
    main(Path(sys.argv[1]), Path(sys.argv[2]))
