#!/usr/bin/env python3
"""Checks a built ZELT_Update.exe as it would ship.

    check-release.py EXE

- DYNAMIC_BASE and NX_COMPAT are set, and HIGH_ENTROPY_VA on a 64-bit program; the base
  relocations are present, so that the address space can be laid out at random;
- the manifest asks for asInvoker: without it Windows' installer detection would ask for
  administrator rights for a 32-bit program with "Update" in its name; and it lists Windows 7
  to 11 as supported;
- the version record holds the project's version;
- imports: only DLLs that Windows always takes from System32 (the KnownDLLs of Windows 7 to
  11), and COMCTL32, which the manifest's side-by-side assembly resolves. Any other imported
  DLL would be searched for in the program's folder first, where a planted copy would run;
- no debug sections: they are kept in a file of their own beside the build.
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
# The manifest's supportedOS Ids of Windows 7, 8, 8.1, and 10 and 11.
SUPPORTED_OS = [
    ("Windows 7", b"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"),
    ("Windows 8", b"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"),
    ("Windows 8.1", b"{1f676c76-80e1-4239-95bb-83d0f6d0da78}"),
    ("Windows 10 and 11", b"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"),
]
RELOCATIONS_STRIPPED = 0x0001
# The fixed part of the version record starts with this signature.
VERSION_SIGNATURE = struct.pack("<I", 0xFEEF04BD)
ROOT = pathlib.Path(__file__).resolve().parents[2]


def objdump(exe, option, is64):
    tool = "x86_64-w64-mingw32-objdump" if is64 else "i686-w64-mingw32-objdump"
    return subprocess.run([tool, option, exe], capture_output=True, text=True, check=True).stdout


def is_64_bit(image):
    header = struct.unpack_from("<I", image, 0x3C)[0]
    return struct.unpack_from("<H", image, header + 4)[0] == 0x8664


def imported_dlls(headers):
    return sorted({name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)})


def import_faults(headers):
    return [f"imports {dll}, which is no KnownDLL" for dll in imported_dlls(headers)
            if dll not in KNOWN_DLLS | SIDE_BY_SIDE]


def layout_faults(headers, is64):
    wanted = ["DYNAMIC_BASE", "NX_COMPAT"] + (["HIGH_ENTROPY_VA"] if is64 else [])
    faults = [f"{flag} is not set" for flag in wanted if not re.search(rf"^\s+{flag}$", headers, re.M)]
    characteristics = int(re.search(r"^Characteristics\s+0x([0-9a-f]+)", headers, re.M).group(1), 16)
    relocations = re.search(r"^Entry 5 [0-9a-f]+ ([0-9a-f]+) Base Relocation", headers, re.M)
    if characteristics & RELOCATIONS_STRIPPED or not relocations or int(relocations.group(1), 16) == 0:
        faults.append("the base relocations are missing")
    return faults


def manifest_faults(image):
    manifest = re.search(rb"<assembly\b.*?</assembly>", image, re.S)
    if not manifest:
        return ["no manifest"]
    faults = []
    if not re.search(rb'<requestedExecutionLevel\s+level="asInvoker"', manifest.group(0)):
        faults.append("the manifest does not ask for asInvoker")
    listed = {match.lower() for match in re.findall(rb'<supportedOS\s+Id="(\{[^"]+\})"', manifest.group(0))}
    faults += [f"the manifest does not list {name} as supported" for name, guid in SUPPORTED_OS if guid not in listed]
    return faults


def version_faults(image):
    expected = re.search(r"project\(ZELT_Update VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text()).group(1)
    at = image.find(VERSION_SIGNATURE)
    if at < 0:
        return ["no version record"]
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", image, at + 8)
    faults = []
    for what, ms, ls in (("file", file_ms, file_ls), ("product", product_ms, product_ls)):
        found = f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
        if found != expected:
            faults.append(f"the {what} version is {found}, not {expected}")
    for name in ("FileVersion", "ProductVersion"):
        text = re.escape(name.encode("utf-16-le")) + rb"(?:\0\0)+" + re.escape(expected.encode("utf-16-le"))
        if not re.search(text, image):
            faults.append(f"the version record's {name} text is not {expected}")
    return faults


def debug_faults(sections):
    names = re.findall(r"^\s+\d+\s+(\.debug\S*)", sections, re.M)
    return [f"debug section {name} is left" for name in names]


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip())
        return 2
    exe = sys.argv[1]
    image = pathlib.Path(exe).read_bytes()
    is64 = is_64_bit(image)
    headers = objdump(exe, "-p", is64)
    faults = (layout_faults(headers, is64) + manifest_faults(image) + version_faults(image) +
              import_faults(headers) + debug_faults(objdump(exe, "-h", is64)))
    for fault in faults:
        print(f"{exe}: {fault}")
    if not faults:
        print(f"{exe}: release checks passed; imports {', '.join(imported_dlls(headers))}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
