"""Densely packed decimal records for the differential oracle.

Written from the IEEE 754-2008 interchange format rules alone, so that it
shares nothing with the library's codec: a record is a sign bit, a 5-bit
combination field, an exponent continuation and a run of 10-bit declets.
Records are plain Python ints (bit k of the int is bit k of the
little-endian record).
"""

from collections import namedtuple

Format = namedtuple("Format", "bits continuation declets bias digits")
DECIMAL128 = Format(bits=128, continuation=12, declets=11, bias=6176, digits=34)
DECIMAL64 = Format(bits=64, continuation=8, declets=5, bias=398, digits=16)

# A decoded record: kind is "F" (finite), "I" (infinity), "N" (quiet NaN)
# or "S" (signalling NaN); coefficient is the payload for NaNs, 0 for
# infinities; exponent is 0 for every special.
Value = namedtuple("Value", "kind sign coefficient exponent")


def _bits(value, *positions):
    return [(value >> p) & 1 for p in positions]


def decode_declet(declet):
    """The three digits of a declet (0 .. 1023), per the DPD decoding table.

    The declet's bits are named p q r s t u v w x y from the most
    significant down. The 24 declets that are not canonical (v w x = 1 1 1,
    s t = 1 1, p q not 0 0) decode like their canonical twin: p and q are
    not looked at.
    """
    p, q, r, s, t, u, v, w, x, y = _bits(declet, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
    small = lambda a, b, c: 4 * a + 2 * b + c
    if not v:
        digits = small(p, q, r), small(s, t, u), small(w, x, y)
    elif (w, x) == (0, 0):
        digits = small(p, q, r), small(s, t, u), 8 + y
    elif (w, x) == (0, 1):
        digits = small(p, q, r), 8 + u, small(s, t, y)
    elif (w, x) == (1, 0):
        digits = 8 + r, small(s, t, u), small(p, q, y)
    elif (s, t) == (0, 0):
        digits = 8 + r, 8 + u, small(p, q, y)
    elif (s, t) == (0, 1):
        digits = 8 + r, small(p, q, u), 8 + y
    elif (s, t) == (1, 0):
        digits = small(p, q, r), 8 + u, 8 + y
    else:
        digits = 8 + r, 8 + u, 8 + y
    return 100 * digits[0] + 10 * digits[1] + digits[2]


def encode_declet(number):
    """The canonical declet of 0 .. 999, per the DPD encoding table.

    The digits are a b c d, e f g h, i j k m in BCD; a, e and i (is the
    digit 8 or 9) choose the row.
    """
    d1, d2, d3 = number // 100, number // 10 % 10, number % 10
    a, b, c, d = _bits(d1, 3, 2, 1, 0)
    e, f, g, h = _bits(d2, 3, 2, 1, 0)
    i, j, k, m = _bits(d3, 3, 2, 1, 0)
    rows = {
        (0, 0, 0): (b, c, d, f, g, h, 0, j, k, m),
        (0, 0, 1): (b, c, d, f, g, h, 1, 0, 0, m),
        (0, 1, 0): (b, c, d, j, k, h, 1, 0, 1, m),
        (0, 1, 1): (b, c, d, 1, 0, h, 1, 1, 1, m),
        (1, 0, 0): (j, k, d, f, g, h, 1, 1, 0, m),
        (1, 0, 1): (f, g, d, 0, 1, h, 1, 1, 1, m),
        (1, 1, 0): (j, k, d, 0, 0, h, 1, 1, 1, m),
        (1, 1, 1): (0, 0, d, 1, 1, h, 1, 1, 1, m),
    }
    declet = 0
    for bit in rows[(a, e, i)]:
        declet = 2 * declet + bit
    return declet


DECODE = [decode_declet(d) for d in range(1024)]
ENCODE = [encode_declet(n) for n in range(1000)]
NONCANONICAL = [d for d in range(1024) if ENCODE[DECODE[d]] != d]


def _check_tables():
    # The two tables are inverse on the 1000 canonical declets, and exactly
    # the 24 declets with v w x = s t = 1 and p q != 0 0 are left over.
    assert sorted(ENCODE) == sorted(set(ENCODE)) and len(ENCODE) == 1000
    assert all(DECODE[ENCODE[n]] == n for n in range(1000))
    expected = [d for d in range(1024)
                if d & 0b0001101110 == 0b0001101110 and d & 0b1100000000]
    assert NONCANONICAL == expected and len(expected) == 24


_check_tables()


def decode(record, fmt=DECIMAL128):
    """The Value that a record holds."""
    sign = record >> (fmt.bits - 1) & 1
    combination = record >> (fmt.bits - 6) & 0x1F
    continuation_shift = fmt.bits - 6 - fmt.continuation
    continuation = record >> continuation_shift & ((1 << fmt.continuation) - 1)
    trailing = record & ((1 << (10 * fmt.declets)) - 1)

    if combination >> 1 == 0b1111:
        if not combination & 1:
            return Value("I", sign, 0, 0)
        signalling = continuation >> (fmt.continuation - 1) & 1
        return Value("S" if signalling else "N", sign, _declets(trailing, fmt), 0)
    if combination >> 3 != 0b11:
        exponent_high, msd = combination >> 3, combination & 7
    else:
        exponent_high, msd = combination >> 1 & 3, 8 + (combination & 1)
    biased = exponent_high << fmt.continuation | continuation
    coefficient = msd * 10 ** (3 * fmt.declets) + _declets(trailing, fmt)
    return Value("F", sign, coefficient, biased - fmt.bias)


def _declets(trailing, fmt):
    number = 0
    for k in reversed(range(fmt.declets)):
        number = number * 1000 + DECODE[trailing >> (10 * k) & 0x3FF]
    return number


def encode(value, fmt=DECIMAL128):
    """The canonical record of a Value, which must fit the format."""
    sign = value.sign << (fmt.bits - 1)
    top = fmt.bits - 6
    if value.kind == "I":
        return sign | 0b11110 << top
    if value.kind in "NS":
        assert value.coefficient < 10 ** (3 * fmt.declets), value
        record = sign | 0b11111 << top | _trailing(value.coefficient, fmt)
        if value.kind == "S":
            record |= 1 << (top - 1)
        return record
    assert 0 <= value.coefficient < 10 ** fmt.digits, value
    biased = value.exponent + fmt.bias
    assert 0 <= biased < 3 << fmt.continuation, value
    msd = value.coefficient // 10 ** (3 * fmt.declets)
    exponent_high = biased >> fmt.continuation
    if msd < 8:
        combination = exponent_high << 3 | msd
    else:
        combination = 0b11000 | exponent_high << 1 | (msd & 1)
    continuation = biased & ((1 << fmt.continuation) - 1)
    return (sign | combination << top
            | continuation << (top - fmt.continuation)
            | _trailing(value.coefficient % 10 ** (3 * fmt.declets), fmt))


def _trailing(number, fmt):
    trailing = 0
    for k in range(fmt.declets):
        trailing |= ENCODE[number % 1000] << (10 * k)
        number //= 1000
    return trailing
