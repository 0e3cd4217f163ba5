#!/usr/bin/env python3
"""Differential oracle for the library's exports.

Draws random operands, biased to where rounding, range and encoding faults
hide, and writes one case per line with the result that an independent
implementation computes: Python's decimal module for the decimal arithmetic,
dpd.py for the decimal records, Python's integers for the Int128 exports. The C++ checker (vector_check.cc) replays each line
through the library and compares records as bytes, texts as text and
statuses as integers.

  oracle.py vectors --out DIR [--cases N] [--seed S]   one file per export
  oracle.py stream EXPORT [--cases N] [--seed S] [--jobs J]   cases on stdout
  oracle.py exports                                    the exports' names

Line format, fields separated by one space, first the export's name:
  Decfloat34FromString TEXT RECORD STATUS
  Decfloat34ToString RECORD TEXT
  Decfloat34Add A B RESULT         (also Decfloat34Div)
  Decfloat34Compare A B ORDER
  DecimalAdd LEFT RIGHT TEXT
  DecimalCompare LEFT RIGHT ORDER
  Decimal64Compare A B ORDER
  Decfloat16ToDecfloat34 NARROW RESULT
  Int128FromString TEXT RECORD RETURN
  Int128ToString RECORD TEXT
  Int128Add A B RESULT RETURN
  Int128Div DIVIDEND DIVISOR REMAINDER QUOTIENT NEW_REMAINDER RETURN
  Int128Compare A B ORDER
A RECORD is the record's integer image in hexadecimal, most significant
digit first (32 digits for decimal128 and Int128, 16 for decimal64); a TEXT is a quote
(') followed by the text with every byte outside '!' .. '~', and '%'
itself, written as %XX; STATUS is 8 hexadecimal digits; ORDER is -1, 0 or 1; RETURN is the
returned integer. Int128Div's REMAINDER is what the remainder record holds
before the call.

Where the library and the decimal module legitimately part, the oracle
follows the library's documented behaviour (see README.md):
- text syntax is the library's (ASCII digits only, no white space), checked
  here by LIBRARY_SYNTAX before the decimal module sees the text;
- comparison gives 0 whenever an operand is a NaN.
"""

import argparse
import decimal
import multiprocessing
import os
import random
import re
import sys

import dpd

D128, D64 = dpd.DECIMAL128, dpd.DECIMAL64
CONTEXT128 = decimal.Context(prec=34, Emax=6144, Emin=-6143, clamp=1,
                             rounding=decimal.ROUND_HALF_EVEN, traps=[])
CONTEXT64 = decimal.Context(prec=16, Emax=384, Emin=-383, clamp=1,
                            rounding=decimal.ROUND_HALF_EVEN, traps=[])
EMIN128, EMAX128 = -6176, 6111  # exponent range of a decimal128 coefficient
QUIET_NAN = dpd.encode(dpd.Value("N", 0, 0, 0))

# The status word bits of the conditions a conversion can raise.
STATUS_BITS = [
    (decimal.InvalidOperation, 0x00000001),  # only ever bad syntax here
    (decimal.Inexact, 0x00000020),
    (decimal.Overflow, 0x00000200),
    (decimal.Clamped, 0x00000400),
    (decimal.Rounded, 0x00000800),
    (decimal.Subnormal, 0x00001000),
    (decimal.Underflow, 0x00002000),
]

# The library's text syntax: ASCII only, no white space, any case.
LIBRARY_SYNTAX = re.compile(
    rb"[+-]?(?:(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?"
    rb"|inf(?:inity)?|s?nan[0-9]*)\Z", re.IGNORECASE)


# ---- The model ------------------------------------------------------------

def to_python(value):
    sign = "-" if value.sign else ""
    if value.kind == "I":
        return decimal.Decimal(sign + "Infinity")
    if value.kind in "NS":
        prefix = "sNaN" if value.kind == "S" else "NaN"
        return decimal.Decimal(sign + prefix + str(value.coefficient))
    return decimal.Decimal(f"{sign}{value.coefficient}E{value.exponent}")


def from_python(number):
    sign, digits, exponent = number.as_tuple()
    coefficient = int("".join(map(str, digits))) if digits else 0
    if exponent == "F":
        return dpd.Value("I", sign, 0, 0)
    if exponent in ("n", "N"):
        return dpd.Value("S" if exponent == "N" else "N", sign, coefficient, 0)
    return dpd.Value("F", sign, coefficient, exponent)


def record_value(record, fmt=D128):
    return to_python(dpd.decode(record, fmt))


def value_record(number):
    return dpd.encode(from_python(number))


def read_text(text):
    """(value, status) as the library reads text into a decimal128."""
    if not LIBRARY_SYNTAX.match(text):
        return decimal.Decimal("NaN"), 0x1
    CONTEXT128.clear_flags()
    number = CONTEXT128.create_decimal(text.decode("ascii"))
    status = 0
    for signal, bit in STATUS_BITS:
        if CONTEXT128.flags[signal]:
            status |= bit
    return number, status


def order(a, b):
    if a.is_nan() or b.is_nan():
        return 0
    return int(a.compare(b))


def expect_from_string(text):
    number, status = read_text(text)
    return value_record(number), status


def expect_to_string(record):
    return str(record_value(record)).encode()


def expect_add(a, b):
    return value_record(CONTEXT128.add(record_value(a), record_value(b)))


def expect_div(a, b):
    return value_record(CONTEXT128.divide(record_value(a), record_value(b)))


def expect_compare(a, b):
    return order(record_value(a), record_value(b))


def expect_decimal_add(left, right):
    total = CONTEXT128.add(read_text(left)[0], read_text(right)[0])
    return total.to_eng_string().encode()


def expect_decimal_compare(left, right):
    return order(read_text(left)[0], read_text(right)[0])


def expect_decimal64_compare(a, b):
    return order(record_value(a, D64), record_value(b, D64))


def expect_widen(narrow):
    return dpd.encode(dpd.decode(narrow, D64))


# ---- Operands ---------------------------------------------------------------

# Nine-digit groups where arithmetic on groups (a 32-bit word each)
# carries, borrows or splits.
BOUNDARY_GROUPS = [999999999, 0, 1, 999999998, 100000000, 500000000,
                   499999999, 999, 999000000, 999000]


def group_coefficient(rng, digits=34):
    """A coefficient of boundary groups (random ones now and then), of 9, 18
    or 27 digits or one either side more often than not."""
    length = min(digits, rng.choice([9, 18, 27, 8, 10, 17, 19, 26, 28, 34,
                                     16, rng.randrange(1, digits + 1)]))
    c = 0
    for _ in range((length + 8) // 9):
        group = rng.choice(BOUNDARY_GROUPS + [rng.randrange(10 ** 9)])
        c = c * 10 ** 9 + group
    c %= 10 ** length
    if c < 10 ** (length - 1):  # the length its own: a leading digit
        c += rng.randrange(1, 10) * 10 ** (length - 1)
    return c


def coefficient(rng, digits=34):
    """A coefficient of at most `digits` digits, often a full one."""
    if rng.random() < 0.12:
        return group_coefficient(rng, digits)
    pick = rng.random()
    if pick < 0.35:
        return rng.randrange(10 ** (digits - 1), 10 ** digits)
    if pick < 0.50:
        return rng.randrange(1, 1000)
    if pick < 0.58:
        return 0
    if pick < 0.66:
        return rng.choice([10 ** digits - 1, 10 ** (digits - 1), 1,
                           5 * 10 ** (digits - 1), 10 ** (digits - 1) + 1])
    if pick < 0.76:  # trailing zeros: many representations of one value
        zeros = rng.randrange(1, digits)
        return rng.randrange(1, 10 ** (digits - zeros)) * 10 ** zeros
    return rng.randrange(0, 10 ** rng.randrange(1, digits + 1))


def exponent(rng, digits, fmt=D128):
    """An exponent for a coefficient of `digits` digits, near the limits
    of the exponent and of the adjusted exponent more often than not."""
    low, high = -fmt.bias, (3 << fmt.continuation) - 1 - fmt.bias
    emax = high + fmt.digits - 1  # the largest adjusted exponent
    pick = rng.random()
    if pick < 0.25:
        e = rng.randrange(low, high + 1)
    elif pick < 0.40:
        e = low + rng.randrange(0, 40)
    elif pick < 0.55:
        e = high - rng.randrange(0, 40)
    elif pick < 0.80:
        e = rng.randrange(-40, 41)
    else:  # adjusted exponent at Emin - 1 .. Emin + 1 or Emax - 1 .. Emax
        adjusted = rng.choice([-(emax - 1) - 1, -(emax - 1), -(emax - 1) + 1,
                               emax - 1, emax])
        e = adjusted - (digits - 1)
    return min(max(e, low), high)


def finite_value(rng, fmt=D128):
    c = coefficient(rng, fmt.digits)
    return dpd.Value("F", rng.getrandbits(1), c, exponent(rng, len(str(c)), fmt))


def special_record(rng, fmt=D128):
    """An infinity or NaN, often with bits that carry no meaning set."""
    sign = rng.getrandbits(1)
    kind = rng.choice("INNS")
    payload_digits = 3 * fmt.declets
    payload = rng.choice([0, 0, 1, rng.randrange(10 ** payload_digits),
                          10 ** payload_digits - 1, rng.randrange(1000)])
    record = dpd.encode(dpd.Value(kind, sign, payload, 0), fmt)
    if rng.random() < 0.5:  # noise below the bits that make the kind
        keep = 5 if kind == "I" else 6
        noise_bits = fmt.bits - 1 - keep
        record |= rng.getrandbits(noise_bits)
    return record


def noncanonical(record, rng, fmt=D128):
    """The record with some declets replaced by non-canonical ones."""
    for _ in range(rng.randrange(1, 4)):
        k = rng.randrange(fmt.declets)
        record &= ~(0x3FF << (10 * k))
        record |= rng.choice(dpd.NONCANONICAL) << (10 * k)
    return record


def record(rng, fmt=D128):
    pick = rng.random()
    if pick < 0.60:
        return dpd.encode(finite_value(rng, fmt), fmt)
    if pick < 0.72:
        return special_record(rng, fmt)
    if pick < 0.84:
        return rng.getrandbits(fmt.bits)
    return noncanonical(dpd.encode(finite_value(rng, fmt), fmt), rng, fmt)


def twin(value, rng, fmt=D128):
    """Another representation of the same finite value, when there is one."""
    c, e = value.coefficient, value.exponent
    shift = rng.randrange(-3, 4)
    while shift > 0 and c * 10 < 10 ** fmt.digits and e > -fmt.bias:
        c, e, shift = c * 10, e - 1, shift - 1
    while shift < 0 and c % 10 == 0 and c and e < (3 << fmt.continuation) - 1 - fmt.bias:
        c, e, shift = c // 10, e + 1, shift + 1
    return dpd.encode(dpd.Value("F", value.sign, c, e), fmt)


def near(value, rng, fmt=D128):
    """A value a unit or so away in the last place, either sign."""
    c = max(0, min(10 ** fmt.digits - 1, value.coefficient + rng.randrange(-2, 3)))
    sign = value.sign if rng.random() < 0.7 else 1 - value.sign
    return dpd.encode(dpd.Value("F", sign, c, value.exponent), fmt)


def clamp_exponent(e):
    return min(max(e, EMIN128), EMAX128)


def add_operands(rng):
    pick = rng.random()
    if pick < 0.30:
        return record(rng), record(rng)
    a = finite_value(rng)
    if rng.random() < 0.08:  # a sum of 10^n or 10^9k - x: carries or
        # borrows through every nine-digit group
        a = a._replace(coefficient=group_coefficient(rng))
        n = len(str(a.coefficient))
        if rng.random() < 0.5:
            b = a._replace(coefficient=10 ** n - a.coefficient)
        else:
            k = rng.choice([9, 18, 27])
            a = a._replace(coefficient=10 ** k)
            b = a._replace(sign=1 - a.sign, coefficient=rng.choice(
                [1, 999999999, rng.randrange(1, 10 ** 9)]))
        return dpd.encode(a), dpd.encode(b)
    if pick < 0.45:  # a tie, or a hair either side, one digit past the 34th
        a = a._replace(coefficient=rng.randrange(10 ** 33, 10 ** 34))
        half = rng.choice([5, 5, 50, 500, 49999, 50001])
        scale = len(str(half)) if half > 500 else {5: 1, 50: 2, 500: 3}[half]
        b = dpd.Value("F", rng.getrandbits(1), half, clamp_exponent(a.exponent - scale))
        return dpd.encode(a), dpd.encode(b)
    if pick < 0.55:  # cancellation
        b = dpd.decode(near(a, rng))._replace(sign=1 - a.sign)
        return dpd.encode(a), dpd.encode(b)
    if pick < 0.70:  # exponents apart by about the precision, or far apart
        gap = rng.choice([rng.randrange(30, 72), rng.randrange(0, 12300)])
        b = finite_value(rng)._replace(exponent=clamp_exponent(a.exponent - gap))
        return dpd.encode(a), dpd.encode(b)
    if pick < 0.80:  # same exponent
        b = finite_value(rng)._replace(exponent=a.exponent)
        return dpd.encode(a), dpd.encode(b)
    if pick < 0.88:  # zeros of every exponent and sign
        z = dpd.Value("F", rng.getrandbits(1), 0, exponent(rng, 1))
        pair = [dpd.encode(z), rng.choice([dpd.encode(a), record(rng)])]
        rng.shuffle(pair)
        return tuple(pair)
    return dpd.encode(a), special_record(rng)


def div_operands(rng):
    pick = rng.random()
    if pick < 0.25:
        return record(rng), record(rng)
    b = finite_value(rng)
    if pick < 0.45:  # a divisor of 34 significant digits
        b = b._replace(coefficient=rng.randrange(10 ** 33, 10 ** 34))
        return dpd.encode(finite_value(rng)), dpd.encode(b)
    if pick < 0.60:  # exact quotients
        q = rng.choice([1, 2, 5, 10, 25, 125, rng.randrange(1, 10 ** 6)])
        b = b._replace(coefficient=rng.randrange(1, 10 ** rng.randrange(1, 20)))
        product = b.coefficient * q
        if product < 10 ** 34:
            e = clamp_exponent(b.exponent + rng.randrange(-5, 6))
            return dpd.encode(b._replace(coefficient=product, exponent=e)), dpd.encode(b)
    if pick < 0.72:  # halves of odd 34-digit numbers: ties
        a = finite_value(rng)._replace(coefficient=rng.randrange(10 ** 33, 10 ** 34) | 1)
        divisor = dpd.Value("F", rng.getrandbits(1), rng.choice([2, 20, 200, 8, 16, 3]),
                            exponent(rng, 1))
        return dpd.encode(a), dpd.encode(divisor)
    if pick < 0.80:
        return record(rng), dpd.encode(dpd.Value("F", rng.getrandbits(1), 0, exponent(rng, 1)))
    if pick < 0.86:
        return dpd.encode(b), rng.choice([dpd.encode(b), twin(b, rng)])
    return dpd.encode(finite_value(rng)), dpd.encode(b)


def compare_operands(rng, fmt=D128):
    pick = rng.random()
    if pick < 0.40:
        return record(rng, fmt), record(rng, fmt)
    a = finite_value(rng, fmt)
    if pick < 0.55:
        return dpd.encode(a, fmt), twin(a, rng, fmt)
    if pick < 0.70:
        return dpd.encode(a, fmt), near(a, rng, fmt)
    if pick < 0.78:  # equal values, declets written two ways
        return dpd.encode(a, fmt), noncanonical(dpd.encode(a, fmt), rng, fmt)
    if pick < 0.86:
        zeros = [dpd.encode(dpd.Value("F", rng.getrandbits(1), 0, exponent(rng, 1, fmt)), fmt)
                 for _ in range(2)]
        return tuple(zeros)
    pair = [dpd.encode(a, fmt), special_record(rng, fmt)]
    rng.shuffle(pair)
    return tuple(pair)


# ---- Texts -----------------------------------------------------------------

SPECIAL_TEXTS = ["Inf", "Infinity", "inf", "INFINITY", "iNfInItY", "NaN", "nan",
                 "sNaN", "SNAN", "snan", "NaN0", "NaN000", "sNaN0"]
INVALID_TEXTS = ["", ".", "+", "-", "e5", "E", "1e", "1e+", "1E-", "1.2.3",
                 "1e5.5", "1e5e5", " 1", "1 ", "\t1", "1_000", "1,5", "0x10",
                 "Infinit", "Infinityx", "Inf5", "Infinity0", "+-1", "++1",
                 "--1", "1e+-5", "NaNx", "NaN1.5", "NaN-1", "NaN+1", "sNaN1e3",
                 "nan.", ".e1", "-.", "1..", "..1", "+.e+", "ssNaN", "qNaN",
                 "\xd9\xa1", "1\x80", "\xff", "1e\xd9\xa1", "N", "na", "-Inf-",
                 "Infinity.", "1.e", ".5e-", "5-", "1+1"]


def digit_run(rng, count):
    return "".join(rng.choice("0123456789") for _ in range(count))


def numeric_text(rng):
    sign = rng.choice(["", "", "+", "-"])
    pick = rng.random()
    if pick < 0.25:
        digits = digit_run(rng, rng.randrange(1, 6))
    elif pick < 0.50:
        digits = str(rng.randrange(1, 10)) + digit_run(rng, rng.randrange(32, 36))
    elif pick < 0.62:  # a tie or a hair either side past the 34th digit
        tail = rng.choice(["5", "50000", "5" + "0" * rng.randrange(1, 80) + "1",
                           "4" + "9" * rng.randrange(1, 40), "6"])
        digits = str(rng.randrange(1, 10)) + digit_run(rng, 33) + tail
    elif pick < 0.70:
        digits = "9" * rng.randrange(33, 40)
        if rng.random() < 0.3:  # nines to a group boundary, then a tail
            digits = str(group_coefficient(rng, 36))
    elif pick < 0.78:
        digits = "0" * rng.randrange(1, 60)
    elif pick < 0.88:
        digits = digit_run(rng, rng.randrange(1, 61))
    else:  # long texts, which decNumber reads into heap memory
        digits = str(rng.randrange(1, 10)) + digit_run(rng, rng.randrange(90, 220))
    if rng.random() < 0.15:
        digits = "0" * rng.randrange(1, 50) + digits

    dot = rng.random()
    before = len(digits)
    if dot < 0.2:
        before = 0
    elif dot < 0.5:
        before = rng.randrange(0, len(digits) + 1)
    elif dot < 0.6:
        before = len(digits)
    mantissa = digits if dot >= 0.6 else digits[:before] + "." + digits[before:]
    if mantissa == ".":
        mantissa = "0."

    if rng.random() < 0.25:
        return sign + mantissa
    significant = digits.lstrip("0") or "0"
    leading_zeros = len(digits) - len(significant)
    # The adjusted exponent with E = 0, so that a target can be hit.
    adjusted_at_zero = before - leading_zeros - 1
    pick = rng.random()
    if pick < 0.30:
        e = rng.randrange(-50, 51)
    elif pick < 0.70:
        target = rng.choice([6143, 6144, 6145, -6142, -6143, -6144, -6175, -6176,
                             -6177, -6209, -6210, -6211])
        e = target - adjusted_at_zero + rng.randrange(-2, 3)
    elif pick < 0.85:  # the exponent itself at its limits
        e = rng.choice([EMIN128, EMAX128, EMAX128 + 1, EMIN128 - 1]) + (len(digits) - before)
    elif pick < 0.95:
        e = rng.randrange(-20000, 20000)
    else:
        e = int(digit_run(rng, rng.randrange(10, 25)) or "0") * rng.choice([1, -1])
    text = f"{abs(e)}"
    if rng.random() < 0.1:
        text = "0" * rng.randrange(1, 25) + text
    esign = "-" if e < 0 else rng.choice(["", "+"])
    return sign + mantissa + rng.choice("eE") + esign + text


def special_text(rng):
    sign = rng.choice(["", "", "+", "-"])
    pick = rng.random()
    if pick < 0.45:
        return sign + rng.choice(SPECIAL_TEXTS)
    prefix = rng.choice(["NaN", "sNaN", "nan", "SNaN"])
    length = rng.choice([1, 2, 3, 32, 33, 33, 34, 35, rng.randrange(1, 40)])
    payload = str(rng.randrange(1, 10)) + digit_run(rng, length - 1)
    if rng.random() < 0.2:
        payload = "0" * rng.randrange(1, 10) + payload
    return sign + prefix + payload


def mutated_text(rng):
    text = list(rng.choice([numeric_text, special_text])(rng))
    for _ in range(rng.randrange(1, 3)):
        where = rng.randrange(len(text) + 1)
        glyph = rng.choice("0123456789.eE+-nNaAsSiI %_x\x01\x7f")
        action = rng.random()
        if action < 0.4 or not text:
            text.insert(where, glyph)
        elif action < 0.7:
            del text[min(where, len(text) - 1)]
        else:
            text[min(where, len(text) - 1)] = glyph
    return "".join(text)


def decimal_text(rng, numbers=0.55):
    """Decimal text as bytes: valid numbers (that share of them, the rest
    split between specials, record texts and invalid text)."""
    pick = rng.random()
    rest = (1 - numbers) / 45
    if pick < numbers:
        text = numeric_text(rng)
    elif pick < numbers + 15 * rest:
        text = str(record_value(record(rng)))
    elif pick < numbers + 28 * rest:
        text = special_text(rng)
    elif pick < numbers + 37 * rest:
        text = rng.choice(INVALID_TEXTS)
    else:
        text = mutated_text(rng)
    return text.encode("latin-1")


def short_text(rng, numbers, limit=42):
    """Decimal text that fits the 43-byte buffer with its NUL."""
    while True:
        text = decimal_text(rng, numbers)
        if len(text) <= limit:
            return text


def text_pair(rng):
    """Two operand texts, the right one short enough to be the buffer;
    mostly numbers, so that NaNs do not swamp the sums."""
    if rng.random() < 0.1:
        left = short_text(rng, numbers=0.8)
        return left, left
    return decimal_text(rng, numbers=0.8), short_text(rng, numbers=0.8)


# ---- Cases -----------------------------------------------------------------

def hex128(record):
    return f"{record:032X}"


def hex64(record):
    return f"{record:016X}"


def quote(text):
    out = ["'"]
    for byte in text:
        if 0x21 <= byte <= 0x7E and byte != 0x25:
            out.append(chr(byte))
        else:
            out.append(f"%{byte:02X}")
    return "".join(out)


def format_field(field):
    if isinstance(field, bytes):
        return quote(field)
    return str(field)


def case_from_string(rng):
    text = decimal_text(rng)
    record_, status = expect_from_string(text)
    return [quote(text), hex128(record_), f"{status:08X}"]


def case_to_string(rng):
    r = record(rng)
    return [hex128(r), quote(expect_to_string(r))]


def case_add(rng):
    a, b = add_operands(rng)
    if rng.random() < 0.5:
        a, b = b, a
    return [hex128(a), hex128(b), hex128(expect_add(a, b))]


def case_div(rng):
    a, b = div_operands(rng)
    return [hex128(a), hex128(b), hex128(expect_div(a, b))]


def case_compare(rng):
    a, b = compare_operands(rng)
    return [hex128(a), hex128(b), str(expect_compare(a, b))]


def case_decimal_add(rng):
    left, right = text_pair(rng)
    return [quote(left), quote(right), quote(expect_decimal_add(left, right))]


def case_decimal_compare(rng):
    left, right = text_pair(rng)
    if rng.random() < 0.5:
        left, right = right, left
    return [quote(left), quote(right), str(expect_decimal_compare(left, right))]


def case_decimal64_compare(rng):
    a, b = compare_operands(rng, D64)
    return [hex64(a), hex64(b), str(expect_decimal64_compare(a, b))]


def case_widen(rng):
    narrow = record(rng, D64)
    return [hex64(narrow), hex128(expect_widen(narrow))]


# ---- Int128 ------------------------------------------------------------------

WORD = 1 << 128
INT_MIN, INT_MAX = -(1 << 127), (1 << 127) - 1
INT_SPACE = b" \t\r\n"  # the white space Int128FromString skips


def signed(bits):
    return bits - WORD if bits >> 127 else bits


def int_from_string(text):
    """(record bits, returned) as Int128FromString reads text."""
    i = 0
    while i < len(text) and text[i] in INT_SPACE:
        i += 1
    negative = False
    if i < len(text) and text[i] in b"+-":
        negative = text[i] == ord("-")
        i += 1
        while i < len(text) and text[i] in INT_SPACE:
            i += 1
    end = i
    while end < len(text) and 0x30 <= text[end] <= 0x39:
        end += 1
    if end == i:
        return 0, 1
    magnitude = 0
    for digit in text[i:end]:
        magnitude = magnitude * 10 + digit - 0x30
        if magnitude >= WORD:  # stops at the digit that reaches 2^128
            return magnitude % WORD, 1
    if negative and magnitude <= -INT_MIN:
        return -magnitude % WORD, 0
    if not negative and magnitude <= INT_MAX:
        return magnitude, 0
    return magnitude, 1  # out of range: the digits' value, no sign applied


def int_add(a, b):
    total = signed(a) + signed(b)
    return [total % WORD, 0 if INT_MIN <= total <= INT_MAX else 1]


def int_div(n, d, r):
    """(quotient record, remainder record, returned) of truncating division."""
    n, d = signed(n), signed(d)
    if d == 0:
        return [n % WORD, r, 1]
    q = abs(n) // abs(d) * (1 if (n < 0) == (d < 0) else -1)
    rem = n - q * d
    return [q % WORD, rem % WORD, 0 if INT_MIN <= q <= INT_MAX else 1]


def int_operand(rng):
    pick = rng.random()
    if pick < 0.30:
        value = rng.choice([0, 1, -1, 2, -2, 10, -10, INT_MIN, INT_MAX, INT_MIN + 1,
                            INT_MAX - 1, 1 << 64, -(1 << 64), (1 << 64) - 1,
                            1 << 63, -(1 << 63), (1 << 32) - 1, 10 ** 19, 10 ** 38,
                            -(10 ** 38)])
    elif pick < 0.45:  # near a power of two or ten
        base = 1 << rng.randrange(128) if rng.random() < 0.6 else 10 ** rng.randrange(39)
        value = rng.choice([1, -1]) * base + rng.randrange(-2, 3)
    elif pick < 0.75:  # every magnitude equally
        value = rng.getrandbits(rng.randrange(1, 128)) * rng.choice([1, -1])
    else:
        value = rng.getrandbits(128)
    return value % WORD


def int_text(rng):
    pick = rng.random()
    space = lambda: bytes(rng.choice(b" \t\r\n") for _ in range(rng.randrange(0, 3)))
    if pick < 0.12:
        return rng.choice([b"", b"-", b"+", b" ", b"- ", b"+-1", b"--1", b"-+1", b"abc",
                           b"\v1", b"\f1", b"\xa01", b"x12", b".5", b"- \t", b"\n\r"])
    sign = rng.choice([b"", b"", b"-", b"+"])
    value = rng.random()
    if value < 0.35:  # at the limits of the range and of 2^128
        digits = str(rng.choice([1 << 127, 1 << 128, 10 ** 38, 10 ** 39])
                     + rng.randrange(-3, 4) * rng.choice([1, 1, 10 ** rng.randrange(1, 30)]))
    elif value < 0.60:
        digits = str(signed(int_operand(rng))).lstrip("-")
    elif value < 0.80:
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randrange(37, 42)))
    else:
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randrange(1, 120)))
    if rng.random() < 0.15:
        digits = "0" * rng.randrange(1, 50) + digits
    tail = rng.choice([b"", b"", b"", b"x", b" 1", b".5", b"e5", b"-", b"\t9", b"\xff"])
    gap = space() if rng.random() < 0.3 else b""
    return space() + sign + gap + digits.encode() + tail


def case_int_from_string(rng):
    text = int_text(rng)
    bits, returned = int_from_string(text)
    return [quote(text), hex128(bits), str(returned)]


def case_int_to_string(rng):
    value = int_operand(rng)
    return [hex128(value), quote(str(signed(value)).encode())]


def case_int_add(rng):
    a, b = int_operand(rng), int_operand(rng)
    if rng.random() < 0.2:  # sums at the edges of the range
        b = (rng.choice([INT_MAX, INT_MIN]) - signed(a) + rng.randrange(-2, 3)) % WORD
    total, returned = int_add(a, b)
    return [hex128(a), hex128(b), hex128(total), str(returned)]


def case_int_div(rng):
    n, d = int_operand(rng), int_operand(rng)
    pick = rng.random()
    if pick < 0.08:
        d = 0
    elif pick < 0.14:
        n, d = (1 << 127), WORD - 1  # the minimum divided by -1
    elif pick < 0.40:  # small divisors, or a divisor near the dividend
        d = rng.choice([rng.randrange(-1000, 1000) % WORD,
                        (signed(n) + rng.randrange(-3, 4)) % WORD])
    r = rng.getrandbits(128)
    quotient, remainder, returned = int_div(n, d, r)
    return [hex128(n), hex128(d), hex128(r), hex128(quotient), hex128(remainder),
            str(returned)]


def case_int_compare(rng):
    a = int_operand(rng)
    b = rng.choice([int_operand(rng), a, (a + rng.choice([1, WORD - 1])) % WORD])
    return [hex128(a), hex128(b), str((signed(a) > signed(b)) - (signed(a) < signed(b)))]


CASES = {
    "Decfloat34FromString": case_from_string,
    "Decfloat34ToString": case_to_string,
    "Decfloat34Add": case_add,
    "Decfloat34Div": case_div,
    "Decfloat34Compare": case_compare,
    "DecimalAdd": case_decimal_add,
    "DecimalCompare": case_decimal_compare,
    "Decimal64Compare": case_decimal64_compare,
    "Decfloat16ToDecfloat34": case_widen,
    "Int128FromString": case_int_from_string,
    "Int128ToString": case_int_to_string,
    "Int128Add": case_int_add,
    "Int128Div": case_int_div,
    "Int128Compare": case_int_compare,
}


CHUNK = 10000  # cases drawn from one random stream


def chunk(job):
    """The lines of one chunk of an export's cases."""
    name, seed, index, count = job
    # Each export and chunk draws from its own stream, so the cases do not
    # depend on how many processes make them, and adding cases to one
    # export does not change another's.
    rng = random.Random(f"{seed}:{name}:{index}")
    make = CASES[name]
    return "".join(name + " " + " ".join(make(rng)) + "\n" for _ in range(count))


def write_cases(name, count, seed, out, jobs=1):
    work = [(name, seed, i, min(CHUNK, count - i * CHUNK))
            for i in range((count + CHUNK - 1) // CHUNK)]
    if jobs <= 1:
        for job in work:
            out.write(chunk(job))
        return
    with multiprocessing.Pool(jobs) as pool:
        for lines in pool.imap(chunk, work):
            out.write(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="mode", required=True)
    sub.add_parser("exports", help="list the exports that have cases")
    vectors = sub.add_parser("vectors", help="write one vector file per export")
    vectors.add_argument("--out", required=True)
    stream = sub.add_parser("stream", help="write one export's cases to stdout")
    stream.add_argument("export", choices=sorted(CASES))
    stream.add_argument("--jobs", type=int, default=1,
                        help="processes that make cases (the cases stay the same)")
    for p in (vectors, stream):
        p.add_argument("--cases", type=int, default=3000)
        p.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    if args.mode == "exports":
        print("\n".join(CASES))
    elif args.mode == "vectors":
        os.makedirs(args.out, exist_ok=True)
        for name in CASES:
            path = os.path.join(args.out, name + ".txt")
            with open(path + ".tmp", "w", newline="\n") as out:
                write_cases(name, args.cases, args.seed, out)
            os.replace(path + ".tmp", path)
    else:
        try:
            write_cases(args.export, args.cases, args.seed, sys.stdout, args.jobs)
            sys.stdout.flush()
        except BrokenPipeError:
            # The reader stopped early; say nothing more.
            os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
            sys.exit(1)


if __name__ == "__main__":
    main()
