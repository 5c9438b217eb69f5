"""Fails if a program or library of the folder that ships needs a library that a Windows machine does not have.

Arguments: the objdump of the cross toolchain, then the folder. Everything it imports must be a library of Windows or
of DirectX, or one that the folder itself holds, and all of it must agree on one version of D3DX: a player installs
nothing beside the game, so a runtime of the compiler (libstdc++, libgcc, winpthread) must be linked in."""

import pathlib
import re
import subprocess
import sys

# Add a library of Windows here when the engine starts to call it; never one that comes with a compiler.
SYSTEM = {
    "advapi32", "comctl32", "comdlg32", "gdi32", "hid", "imm32", "iphlpapi", "kernel32", "msacm32", "msvcrt",
    "ole32", "oleaut32", "setupapi", "shell32", "shlwapi", "user32", "version", "winmm", "ws2_32",
}
DIRECTX = {"d3d9", "d3dxof", "ddraw", "dinput", "dinput8", "dsound", "quartz", "xinput1_3"}
D3DX = re.compile(r"d3dx9_\d+")
IMPORT = re.compile(r"^\s*DLL Name:\s*(\S+)", re.MULTILINE)


def imports(objdump, path):
    listing = subprocess.run([objdump, "-p", str(path)], capture_output=True, text=True, check=True).stdout
    return {name.lower() for name in IMPORT.findall(listing)}


def problems(objdump, folder):
    files = sorted(path for path in folder.iterdir() if path.suffix.lower() in {".dll", ".exe", ".dat"})
    if not files:
        yield f"{folder}: holds no program"
        return
    shipped = {path.name.lower() for path in files}
    versions = {}
    for path in files:
        for name in sorted(imports(objdump, path)):
            library = name.removesuffix(".dll")
            if D3DX.fullmatch(library):
                versions.setdefault(library, path.name)
            elif library not in SYSTEM | DIRECTX and name not in shipped:
                yield f"{path.name} imports {name}, which Windows does not have"
    if len(versions) > 1:
        yield "more than one version of D3DX: " + ", ".join(f"{name} ({file})" for name, file in versions.items())


if __name__ == "__main__":
    sys.exit("\n".join(problems(sys.argv[1], pathlib.Path(sys.argv[2]))) or None)
