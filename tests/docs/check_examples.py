#!/usr/bin/env python3
"""Checks the example tables of docs/ against the library and an oracle.

    check_examples.py LIBRARY DOCS_DIR

Runs every row of the example tables in formats.md and semantics.md twice:
through LIBRARY (libnumvale.so), loaded with the binding of
examples/python/numvale_ctypes.py, and through the differential tests'
oracle (Python's decimal module under the decimal128 context, its own DPD
codec, Python's integers), comparing what each gives with what the row
says. A table is recognised by its heading row; a cell that describes its
input in words rather than giving it (in backticks, or as a plain decimal)
is passed over. Prints each row that differs and exits with 1 if any did,
or if a table this script knows was not found or had no row it could check.
"""

import os
import re
import sys

_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(_HERE, "..", "..", "examples", "python"),
                os.path.join(_HERE, "..", "differential")]

import ctypes  # noqa: E402
import numvale_ctypes  # noqa: E402
import oracle  # noqa: E402

MINIMUM = -(2**127)
MAXIMUM = 2**127 - 1


class Library:
    """The exports, through the example's binding; records are its ctypes
    structures."""

    name = "library"

    def __init__(self, path):
        self.lib = numvale_ctypes.load(path)

    @staticmethod
    def record16(data):
        return numvale_ctypes.Decfloat34.from_buffer_copy(data)

    @staticmethod
    def record8(data):
        return numvale_ctypes.Decfloat16.from_buffer_copy(data)

    @staticmethod
    def int_bytes(data):
        return numvale_ctypes.Int128.from_buffer_copy(data)

    def read(self, text):
        record = numvale_ctypes.Decfloat34()
        status = self.lib.Decfloat34FromString(record, text.encode())
        return record, status

    def text(self, record):
        return numvale_ctypes.decimal_text(self.lib, record)

    def widen(self, narrow):
        record = numvale_ctypes.Decfloat34()
        self.lib.Decfloat16ToDecfloat34(record, narrow)
        return record

    def operate(self, name, a, b):
        left, _ = self.read(a)
        right, _ = self.read(b)
        getattr(self.lib, name)(left, right)
        return self.text(left)

    def text_add(self, left, right):
        buffer = ctypes.create_string_buffer(right.encode(), numvale_ctypes.DECIMAL_TEXT_SIZE)
        self.lib.DecimalAdd(left.encode(), buffer)
        return buffer.value.decode()

    def text_compare(self, left, right):
        return self.lib.DecimalCompare(left.encode(), right.encode())

    def int_read(self, text):
        record = numvale_ctypes.Int128()
        result = self.lib.Int128FromString(record, text.encode())
        return record, result

    @classmethod
    def int_record(cls, value):
        return cls.int_bytes((value % 2**128).to_bytes(16, "little"))

    def int_text(self, record):
        return numvale_ctypes.integer_text(self.lib, record)

    def int_div(self, dividend, divisor, remainder_before):
        n = self.int_record(dividend)
        d = self.int_record(divisor)
        r = self.int_record(remainder_before)
        result = self.lib.Int128Div(n, d, r)
        return int_value(n), int_value(r), result


class Oracle:
    """The same operations computed independently; records are bytes in
    memory order."""

    name = "oracle"

    @staticmethod
    def record16(data):
        return bytes(data)

    record8 = int_bytes = record16

    @staticmethod
    def _image(record):
        return int.from_bytes(record, "little")

    def read(self, text):
        image, status = oracle.expect_from_string(text.encode())
        return image.to_bytes(16, "little"), status

    def text(self, record):
        return oracle.expect_to_string(self._image(record)).decode()

    def widen(self, narrow):
        return oracle.expect_widen(self._image(narrow)).to_bytes(16, "little")

    def operate(self, name, a, b):
        compute = {"Decfloat34Add": oracle.expect_add, "Decfloat34Div": oracle.expect_div}[name]
        left, right = self._image(self.read(a)[0]), self._image(self.read(b)[0])
        return self.text(compute(left, right).to_bytes(16, "little"))

    def text_add(self, left, right):
        return oracle.expect_decimal_add(left.encode(), right.encode()).decode()

    def text_compare(self, left, right):
        return oracle.expect_decimal_compare(left.encode(), right.encode())

    def int_read(self, text):
        bits, result = oracle.int_from_string(text.encode())
        return bits.to_bytes(16, "little"), result

    def int_text(self, record):
        return str(int_value(record))

    def int_div(self, dividend, divisor, remainder_before):
        w = oracle.WORD
        q, r, result = oracle.int_div(dividend % w, divisor % w, remainder_before % w)
        return oracle.signed(q), oracle.signed(r), result


def int_value(record):
    return int.from_bytes(bytes(record), "little", signed=True)


def hex_bytes(record):
    return " ".join("%02X" % b for b in bytes(record))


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
            self.failures.append("%s: %s: %s gives %r, documented %r"
                                 % (table, " | ".join(row), self.library.name, got, want))

    # formats.md

    def decfloat34_records(self, table, rows):
        for row in rows:
            value, record = row[0], row[1].strip("`")
            if " " in value:
                continue
            got, _ = self.library.read(value)
            self.expect(table, row, hex_bytes(got), record)
            self.expect(table, row, self.library.text(self.library.record16(bytes.fromhex(record))), value)

    def decimal64_records(self, table, rows):
        for row in rows:
            value, record = row[0], row[1].strip("`")
            narrow = self.library.record8(bytes.fromhex(record))
            self.expect(table, row, self.library.text(self.library.widen(narrow)), value)

    def int128_records(self, table, rows):
        for row in rows:
            value, record = int(row[0]), row[1].strip("`")
            got, result = self.library.int_read(row[0])
            self.expect(table, row, (hex_bytes(got), result), (record, 0))
            self.expect(table, row, self.library.int_text(self.library.int_bytes(bytes.fromhex(record))), row[0])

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
                self.expect(table, row, (int_value(record), result),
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


def known_tables(checker):
    """The tables this script checks, by (page, heading, header row)."""
    return {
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


def check(calculator, docs):
    """Runs every known table through calculator; returns the exit status."""
    checker = Checker(calculator)
    known = known_tables(checker)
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
        print("%s: %s: %d checks" % (calculator.name, table, count))
    return status


def main():
    library_path, docs = sys.argv[1], sys.argv[2]
    statuses = [check(Library(library_path), docs), check(Oracle(), docs)]
    return max(statuses)


if __name__ == "__main__":
    sys.exit(main())
