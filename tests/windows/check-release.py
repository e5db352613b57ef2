#!/usr/bin/env python3
"""Checks a built ZELT_Update.exe as it would ship.

    check-release.py EXE

Imports: only DLLs that Windows always takes from System32 (the KnownDLLs of Windows 7 to
11), and COMCTL32, which the manifest's side-by-side assembly resolves. Any other imported
DLL would be searched for in the program's folder first, where a planted copy would run.
Exit status 1 names every failed check."""
import pathlib
import re
import struct
import subprocess
import sys

KNOWN_DLLS = {
    "advapi32.dll", "comdlg32.dll", "gdi32.dll", "imagehlp.dll", "imm32.dll", "kernel32.dll",
    "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll", "ole32.dll", "oleaut32.dll",
    "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "wldap32.dll", "ws2_32.dll",
}
SIDE_BY_SIDE = {"comctl32.dll"}


def is_64_bit(image):
    header = struct.unpack_from("<I", image, 0x3C)[0]
    return struct.unpack_from("<H", image, header + 4)[0] == 0x8664


def objdump(exe, option, is64):
    tool = "x86_64-w64-mingw32-objdump" if is64 else "i686-w64-mingw32-objdump"
    return subprocess.run([tool, option, exe], capture_output=True, text=True, check=True).stdout


def imported_dlls(headers):
    return sorted({name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)})


def import_faults(headers):
    return [f"imports {dll}, which is no KnownDLL" for dll in imported_dlls(headers)
            if dll not in KNOWN_DLLS | SIDE_BY_SIDE]


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip())
        return 2
    exe = sys.argv[1]
    headers = objdump(exe, "-p", is_64_bit(pathlib.Path(exe).read_bytes()))
    faults = import_faults(headers)
    for fault in faults:
        print(f"{exe}: {fault}")
    if not faults:
        print(f"{exe}: imports {', '.join(imported_dlls(headers))}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
