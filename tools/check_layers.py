"""Fails if a file in src/ includes a higher layer. The arguments are the layers, lowest first."""

import pathlib
import re
import sys

SOURCES = pathlib.Path(__file__).resolve().parent.parent / "src"
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"/]+)/')


def violations(layers):
    for path in sorted(file for file in SOURCES.rglob("*") if file.suffix in {".h", ".cpp", ".S", ".y"}):
        name = path.relative_to(SOURCES)
        layer = name.parts[0]
        if layer not in layers:
            yield f"src/{name}: lies in no layer"
            continue
        forbidden = layers[layers.index(layer) + 1:] + [".."]
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            include = INCLUDE.match(line)
            if include and include[1] in forbidden:
                yield f"src/{name}:{number}: {layer} may not include {include[1]}"


if __name__ == "__main__":
    sys.exit("\n".join(violations(sys.argv[1:])) or None)
