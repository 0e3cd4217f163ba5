#!/usr/bin/env python3
"""Checks the example tables of docs/ against the library.

    check_examples.py LIBRARY DOCS_DIR

Loads LIBRARY (libnumvale.so) with ctypes and runs every row of the example
tables in formats.md and semantics.md through the exports, comparing what
the library gives with what the row says. A table is recognised by its
heading row; a cell that describes its input in words rather than giving it
(in backticks, or as a plain decimal) is passed over. Prints each row that
differs and exits with 1 if any did, or if a table this script knows was
not found or had no row it could check.
"""

import ctypes
import re
import sys

Record16 = ctypes.c_uint8 * 16
Record8 = ctypes.c_uint8 * 8

MINIMUM = -(2**127)
MAXIMUM = 2**127 - 1


class Library:
    def __init__(self, path):
        lib = ctypes.CDLL(path)
        for name, result, arguments in [
            ("Decfloat34FromString", ctypes.c_uint32, [Record16, ctypes.c_char_p]),
            ("Decfloat34ToString", ctypes.c_int32, [Record16, ctypes.c_char_p]),
            ("Decfloat16ToDecfloat34", ctypes.c_int32, [Record16, Record8]),
            ("Decfloat34Add", ctypes.c_int32, [Record16, Record16]),
            ("Decfloat34Div", ctypes.c_int32, [Record16, Record16]),
            ("DecimalAdd", ctypes.c_char_p, [ctypes.c_char_p, ctypes.c_char_p]),
            ("DecimalCompare", ctypes.c_int32, [ctypes.c_char_p, ctypes.c_char_p]),
            ("Int128FromString", ctypes.c_int32, [Record16, ctypes.c_char_p]),
            ("Int128ToString", ctypes.c_int32, [Record16, ctypes.c_char_p]),
            ("Int128Div", ctypes.c_int32, [Record16, Record16, Record16]),
        ]:
            function = getattr(lib, name)
            function.restype = result
            function.argtypes = arguments
        self.lib = lib

    def read(self, text):
        record = Record16()
        status = self.lib.Decfloat34FromString(record, text.encode())
        return record, status

    def text(self, record):
        buffer = ctypes.create_string_buffer(43)
        self.lib.Decfloat34ToString(record, buffer)
        return buffer.value.decode()

    def widen(self, narrow):
        record = Record16()
        self.lib.Decfloat16ToDecfloat34(record, narrow)
        return record

    def operate(self, name, a, b):
        left, _ = self.read(a)
        right, _ = self.read(b)
        getattr(self.lib, name)(left, right)
        return self.text(left)

    def text_add(self, left, right):
        buffer = ctypes.create_string_buffer(right.encode(), 43)
        self.lib.DecimalAdd(left.encode(), buffer)
        return buffer.value.decode()

    def text_compare(self, left, right):
        return self.lib.DecimalCompare(left.encode(), right.encode())

    def int_read(self, text):
        record = Record16()
        result = self.lib.Int128FromString(record, text.encode())
        return record, result

    @staticmethod
    def int_record(value):
        return Record16(*(value % 2**128).to_bytes(16, "little"))

    @staticmethod
    def int_value(record):
        return int.from_bytes(bytes(record), "little", signed=True)

    def int_text(self, record):
        buffer = ctypes.create_string_buffer(40)
        length = self.lib.Int128ToString(record, buffer)
        return buffer.raw[:length].decode()

    def int_div(self, dividend, divisor, remainder_before):
        n = self.int_record(dividend)
        d = self.int_record(divisor)
        r = self.int_record(remainder_before)
        result = self.lib.Int128Div(n, d, r)
        return self.int_value(n), self.int_value(r), result


def hex_bytes(record):
    return " ".join("%02X" % b for b in record)


def tables(path):
    """Yields (heading, header cells, rows of cells) for every table."""
    heading = ""
    lines = open(path, encoding="utf-8").read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("#"):
            heading = line.lstrip("#").strip()
        if line.startswith("|") and i + 1 < len(lines) and lines[i + 1].startswith("|---"):
            header = cells(line)
            rows = []
            i += 2
            while i < len(lines) and lines[i].startswith("|"):
                rows.append(cells(lines[i]))
                i += 1
            yield heading, header, rows
            continue
        i += 1


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def plain(cell):
    """The cell without markup: <sup>k</sup> becomes ^k."""
    return re.sub(r"<sup>(.*?)</sup>", r"^\1", cell)


def first_word(cell):
    return plain(cell).split(" ")[0].strip("`,")


def given_texts(cell):
    """The backticked texts of a cell, or None when it describes an input
    in words too (parenthesised notes and "the empty text" are allowed)."""
    rest = re.sub(r"`[^`]*`", "", cell)
    rest = re.sub(r"\([^)]*\)", "", rest)
    rest = rest.replace("the empty text", "")
    if rest.replace(",", "").strip():
        return None
    texts = re.findall(r"`([^`]*)`", re.sub(r"\([^)]*\)", "", cell))
    if "the empty text" in cell:
        texts.append("")
    return texts


def integer(word):
    word = plain(word).strip()
    if word.startswith("the minimum") or word.startswith("minimum"):
        return MINIMUM
    if word.startswith("the maximum") or word.startswith("maximum"):
        return MAXIMUM
    return int(first_word(word))


class Checker:
    def __init__(self, library):
        self.library = library
        self.failures = []
        self.checked = {}

    def expect(self, table, row, got, want):
        self.checked[table] = self.checked.get(table, 0) + 1
        if got != want:
            self.failures.append("%s: %s: got %r, documented %r" % (table, " | ".join(row), got, want))

    # formats.md

    def decfloat34_records(self, table, rows):
        for row in rows:
            value, record = row[0], row[1].strip("`")
            if " " in value:
                continue
            got, _ = self.library.read(value)
            self.expect(table, row, hex_bytes(got), record)
            self.expect(table, row, self.library.text(Record16(*bytes.fromhex(record))), value)

    def decimal64_records(self, table, rows):
        for row in rows:
            value, record = row[0], row[1].strip("`")
            narrow = Record8(*bytes.fromhex(record))
            self.expect(table, row, self.library.text(self.library.widen(narrow)), value)

    def int128_records(self, table, rows):
        for row in rows:
            value, record = int(row[0]), row[1].strip("`")
            got, result = self.library.int_read(row[0])
            self.expect(table, row, (hex_bytes(got), result), (record, 0))
            self.expect(table, row, self.library.int_text(Record16(*bytes.fromhex(record))), row[0])

    def decimal_reading(self, table, rows):
        for row in rows:
            texts = given_texts(row[0])
            if texts is None:
                continue
            for text in texts:
                record, status = self.library.read(text)
                self.expect(table, row, (self.library.text(record), status),
                            (first_word(row[1]), int(first_word(row[2]), 16)))

    def decimal_writing(self, table, rows):
        for row in rows:
            parts = [p.strip() for p in row[0].split(",")]
            coefficient, exponent = int(parts[0]), int(parts[1])
            sign = "-" if "sign set" in parts[2:] else ""
            text = "%s%dE%d" % (sign, coefficient, exponent)
            record, _ = self.library.read(text)
            zero = "0E%d" % exponent if coefficient == 0 else "0E+6111"
            self.expect(table, row, (self.library.text(record), self.library.text_add(text, zero)),
                        (re.findall(r"`([^`]*)`", row[1])[0], re.findall(r"`([^`]*)`", row[2])[0]))

    def integer_reading(self, table, rows):
        for row in rows:
            texts = given_texts(row[0])
            if texts is None:
                continue
            for text in texts:
                record, result = self.library.int_read(text)
                self.expect(table, row, (self.library.int_value(record), result),
                            (integer(row[1]), int(row[2])))

    # semantics.md

    def decimal_operation(self, name):
        def check(table, rows):
            for row in rows:
                self.expect(table, row, self.library.operate(name, row[0], row[1]), first_word(row[2]))
        return check

    def text_rounding(self, table, rows):
        for row in rows:
            call = re.match(r'`(\w+)\("([^"]*)", "([^"]*)"\)`', row[0])
            if call.group(1) == "DecimalAdd":
                got = self.library.text_add(call.group(2), call.group(3))
                self.expect(table, row, got, row[1].strip("`"))
            else:
                got = self.library.text_compare(call.group(2), call.group(3))
                self.expect(table, row, got, int(row[1]))

    def integer_division(self, table, rows):
        sentinel = 0x5555
        for row in rows:
            dividend, divisor = integer(row[0]), integer(row[1])
            quotient = dividend if "untouched" in row[2] else integer(row[2])
            remainder = sentinel if "untouched" in row[3] else integer(row[3])
            self.expect(table, row, self.library.int_div(dividend, divisor, sentinel),
                        (quotient, remainder, int(row[4])))


def label(key):
    page, heading, header = key
    return "%s, %s (%s)" % (page, heading, ", ".join(header.split("|")[:2]).replace("`", ""))


def main():
    library_path, docs = sys.argv[1], sys.argv[2]
    checker = Checker(Library(library_path))
    known = {
        ("formats.md", "Worked examples", "value|bytes 0 .. 15|note"): checker.decfloat34_records,
        ("formats.md", "Decfloat16 and Decimal64 (8 bytes)", "value|bytes 0 .. 7|note"): checker.decimal64_records,
        ("formats.md", "Int128 (16 bytes)", "value|bytes 0 .. 15|note"): checker.int128_records,
        ("formats.md", "What is read", "text|value written|status"): checker.decimal_reading,
        ("formats.md", "What is written",
         "coefficient, exponent|scientific (`Decfloat34ToString`)|engineering (`DecimalAdd`)"): checker.decimal_writing,
        ("formats.md", "What is read", "text|value stored|returns"): checker.integer_reading,
        ("semantics.md", "Sums", "`*a`|`*b`|`*a` afterwards"): checker.decimal_operation("Decfloat34Add"),
        ("semantics.md", "Quotients", "`*a`|`*b`|`*a` afterwards"): checker.decimal_operation("Decfloat34Div"),
        ("semantics.md", "Text operands are rounded before the arithmetic",
         "call|library|exact, then rounded to 34 digits"): checker.text_rounding,
        ("semantics.md", "Int128FromString", "text|record|returns"): checker.integer_reading,
        ("semantics.md", "Int128Div", "dividend|divisor|quotient|remainder|returns"): checker.integer_division,
    }
    found = set()
    for page in sorted({key[0] for key in known}):
        for heading, header, rows in tables("%s/%s" % (docs, page)):
            key = (page, heading, "|".join(header))
            if key in known:
                found.add(key)
                known[key](label(key), rows)
    status = 0
    for key in known:
        if key not in found:
            print("table not found: %s, %s: %s" % key)
            status = 1
        elif checker.checked.get(label(key), 0) == 0:
            print("no row checked: %s" % label(key))
            status = 1
    for failure in checker.failures:
        print(failure)
    if checker.failures:
        status = 1
    for table, count in sorted(checker.checked.items()):
        print("%s: %d checks" % (table, count))
    return status


if __name__ == "__main__":
    sys.exit(main())
