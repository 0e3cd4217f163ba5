#!/usr/bin/env python3
"""The DLL's stack protector guard gets a value of its own in each process:
loaded in two processes under Wine, the guard differs between them and
from the value the DLL file holds (what the guard would stay at, were it
never set).

  check_guard.py OBJDUMP WINE_RUNNER LOAD_PROBE DLL
"""
import re
import subprocess
import sys


def output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def guard_location(objdump, dll):
    """(RVA, file offset, size) of __stack_chk_guard in the DLL."""
    symbols = output(objdump, "-t", dll)
    # "[1032](sec  2)(fl 0x00)(ty    0)(scl   2) (nx 0) 0x00000010 ___stack_chk_guard"
    match = re.search(r"\(sec +(\d+)\).*\(scl +2\) \(nx \d+\) 0x([0-9a-f]+) _{2,3}stack_chk_guard\n",
                      symbols)
    if not match:
        sys.exit(f"{dll}: no __stack_chk_guard in the symbol table")
    section, offset = int(match.group(1)), int(match.group(2), 16)
    # "  1 .data  00000040  6a35b000  6a35b000  00019c00  2**5": index, name,
    # size, VMA, LMA, file offset; objdump numbers sections from 0.
    headers = output(objdump, "-h", dll)
    row = re.search(rf"\n +{section - 1} +\S+ +[0-9a-f]+ +([0-9a-f]+) +[0-9a-f]+ +([0-9a-f]+)",
                    headers)
    image_base = re.search(r"\nImageBase\s+([0-9a-f]+)", output(objdump, "-p", dll))
    if not row or not image_base:
        sys.exit(f"{dll}: cannot read the section table")
    vma, file_offset = int(row.group(1), 16), int(row.group(2), 16)
    size = 8 if "pei-x86-64" in output(objdump, "-f", dll) else 4
    return vma - int(image_base.group(1), 16) + offset, file_offset + offset, size


def main():
    objdump, runner, probe, dll = sys.argv[1:5]
    rva, file_offset, size = guard_location(objdump, dll)
    with open(dll, "rb") as image:
        image.seek(file_offset)
        unset = int.from_bytes(image.read(size), "little")
    loaded = [int(output(runner, probe, dll, "word", f"{rva:x}").strip(), 16) for _ in range(2)]
    print(f"guard in the file {unset:#x}; loaded in two processes {loaded[0]:#x}, {loaded[1]:#x}")
    if unset in loaded:
        print("the entry routine did not set the guard")
        return 1
    if loaded[0] == loaded[1]:
        print("two processes got the same guard")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
