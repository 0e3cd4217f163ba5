#!/usr/bin/env python3
"""Numvale from Python 3 through ctypes, with nothing else installed.

    python3 numvale_ctypes.py [LIBRARY]

LIBRARY is the path of libnumvale.so; without it, the environment variable
NUMVALE_LIBRARY names it. The records are ctypes structures of 16 and 8
bytes that Python owns; the library only reads and writes them.

The exports are cdecl on 32-bit Windows (and x64 has one convention), so a
Windows Python would load the Numvale.dll of its own width with the same
ctypes.CDLL; only the Linux library is tested here.
"""

import ctypes
import os
import sys


class Decfloat34(ctypes.Structure):
    """IEEE 754 decimal128 (DPD), one little-endian 128-bit integer."""

    _fields_ = [("bytes", ctypes.c_uint8 * 16)]


class Decfloat16(ctypes.Structure):
    """IEEE 754 decimal64 (DPD), one little-endian 64-bit integer."""

    _fields_ = [("bytes", ctypes.c_uint8 * 8)]


class Int128(ctypes.Structure):
    """Two's complement, one little-endian 128-bit integer."""

    _fields_ = [("bytes", ctypes.c_uint8 * 16)]


DECIMAL_TEXT_SIZE = 43  # NUMVALE_DECIMAL_TEXT_SIZE of numvale.h
INT128_TEXT_MAX = 40  # Int128ToString writes no NUL

# The status word's bits by decNumber's names of its conditions, as
# numvale.h defines them (NUMVALE_CONVERSION_SYNTAX ... NUMVALE_UNDERFLOW).
CONDITIONS = [
    (0x00000001, "Conversion syntax"),
    (0x00000002, "Division by zero"),
    (0x00000004, "Division impossible"),
    (0x00000008, "Division undefined"),
    (0x00000010, "Insufficient storage"),
    (0x00000020, "Inexact"),
    (0x00000040, "Invalid context"),
    (0x00000080, "Invalid operation"),
    (0x00000200, "Overflow"),
    (0x00000400, "Clamped"),
    (0x00000800, "Rounded"),
    (0x00001000, "Subnormal"),
    (0x00002000, "Underflow"),
]


def load(path):
    """Loads the library and declares every export.

    Without argtypes and restype ctypes would guess int for everything;
    declared, it checks each argument and converts each result.
    """
    library = ctypes.CDLL(path)
    d34 = ctypes.POINTER(Decfloat34)
    d64 = ctypes.POINTER(Decfloat16)
    i128 = ctypes.POINTER(Int128)
    text = ctypes.c_char_p
    signatures = {
        "Decfloat34Zero": (d34, [d34]),
        "Decfloat34FromUInt32": (d34, [d34, ctypes.c_uint32]),
        "Decfloat34FromString": (ctypes.c_uint32, [d34, text]),
        "Decfloat34ToString": (ctypes.c_int32, [d34, text]),
        "Decfloat16ToDecfloat34": (ctypes.c_int32, [d34, d64]),
        "Decfloat34Add": (ctypes.c_int32, [d34, d34]),
        "Decfloat34Div": (ctypes.c_int32, [d34, d34]),
        "Decfloat34Compare": (ctypes.c_int32, [d34, d34]),
        "DecimalAdd": (text, [text, text]),
        "DecimalCompare": (ctypes.c_int32, [text, text]),
        "Decimal64Compare": (ctypes.c_int32, [d64, d64]),
        "Int128FromString": (ctypes.c_int32, [i128, text]),
        "Int128ToString": (ctypes.c_int32, [i128, text]),
        "Int128Add": (ctypes.c_int32, [i128, i128]),
        "Int128Div": (ctypes.c_int32, [i128, i128, i128]),
        "Int128Compare": (ctypes.c_int32, [i128, i128]),
    }
    for name, (restype, argtypes) in signatures.items():
        function = getattr(library, name)
        function.restype = restype
        function.argtypes = argtypes
    return library


def decimal(library, text):
    """A Decfloat34 read from text, and the status word."""
    record = Decfloat34()
    status = library.Decfloat34FromString(record, text.encode("ascii"))
    return record, status


def decimal_text(library, record):
    buffer = ctypes.create_string_buffer(DECIMAL_TEXT_SIZE)
    library.Decfloat34ToString(record, buffer)
    return buffer.value.decode("ascii")


def conditions(status):
    """The conditions a status word holds, by decNumber's names."""
    names = [name for bit, name in CONDITIONS if status & bit]
    return ", ".join(names) if names else "none"


def integer(library, text):
    """An Int128 read from text; None if the library could not read it."""
    record = Int128()
    if library.Int128FromString(record, text.encode("ascii")) != 0:
        return None  # no digits, or out of range
    return record


def integer_text(library, record):
    buffer = ctypes.create_string_buffer(INT128_TEXT_MAX)
    length = library.Int128ToString(record, buffer)
    return buffer.raw[:length].decode("ascii")


def main():
    if len(sys.argv) > 1:
        path = sys.argv[1]
    else:
        path = os.environ.get("NUMVALE_LIBRARY")
    if not path:
        sys.stderr.write("usage: numvale_ctypes.py LIBRARY "
                         "(or NUMVALE_LIBRARY=LIBRARY numvale_ctypes.py)\n")
        return 2
    try:
        library = load(path)
    except (OSError, AttributeError) as error:
        sys.stderr.write(f"numvale_ctypes.py: cannot use {path}: {error}\n")
        return 3

    # 2.50 + 1.5: the sum is written into the first record.
    a, _ = decimal(library, "2.50")
    b, _ = decimal(library, "1.5")
    library.Decfloat34Add(a, b)
    print(f"2.50 + 1.5 = {decimal_text(library, a)}")
    print("record:", bytes(a.bytes).hex(" "))

    # Conditions of a conversion.
    for text in ("1E+6145", "0.1", "abc"):
        record, status = decimal(library, text)
        print(f"{text} reads as {decimal_text(library, record)}, "
              f"status 0x{status:08X}: {conditions(status)}")

    # A decimal64 record from raw bytes, widened and compared. In memory the
    # bytes of the 64-bit integer come least significant first.
    raw = bytes.fromhex("2238000000000001")
    narrow = Decfloat16.from_buffer_copy(raw[::-1])
    one = Decfloat34()
    library.Decfloat16ToDecfloat34(one, narrow)
    print(f"decimal64 2238000000000001 is {decimal_text(library, one)}, "
          f"compared with 1.5: {library.Decfloat34Compare(one, b)}")

    # Text in, text out: the sum in engineering form, over the second buffer.
    right = ctypes.create_string_buffer(b"1E+4", DECIMAL_TEXT_SIZE)
    total = library.DecimalAdd(b"1E+4", right)
    print(f"1E+4 + 1E+4 = {total.decode('ascii')}")

    # Int128 from and to text; text out of range is refused.
    largest = integer(library, str(2**127 - 1))
    value = int.from_bytes(bytes(largest.bytes), "little", signed=True)
    print(f"largest Int128: {integer_text(library, largest)}, "
          f"the same as 2**127 - 1: {value == 2**127 - 1}")
    print("2**127 as an Int128:",
          "refused" if integer(library, str(2**127)) is None else "read")

    # Division with remainder: quotient over the dividend, remainder apart.
    # The result is 1 for a zero divisor, which writes nothing.
    for dividend, divisor in (("-7", "2"), ("-7", "0")):
        quotient = integer(library, dividend)
        remainder = Int128()
        result = library.Int128Div(quotient, integer(library, divisor),
                                   remainder)
        if result == 0:
            print(f"{dividend} / {divisor} = "
                  f"{integer_text(library, quotient)} "
                  f"remainder {integer_text(library, remainder)}")
        else:
            print(f"{dividend} / {divisor}: result {result}, nothing written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
