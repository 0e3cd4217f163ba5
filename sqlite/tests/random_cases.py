#!/usr/bin/env python3
"""Random cases for every function of the extension, with the results that
Python's decimal module (under the decimal128 context) and Python's
integers give, run through sqlite_driver; then the two collations as
comparators over random texts.

    random_cases.py --driver PATH --work FOLDER [--seed N]"""
import argparse
import itertools
import random
import subprocess
import sys
from decimal import (ROUND_CEILING, ROUND_DOWN, ROUND_FLOOR, ROUND_HALF_DOWN, ROUND_HALF_EVEN,
                     ROUND_HALF_UP, ROUND_UP, Context, Decimal, InvalidOperation, Overflow)

CONTEXT = Context(prec=34, Emax=6144, Emin=-6143, rounding=ROUND_HALF_EVEN, clamp=1,
                  traps=[])
MIN128, MAX128 = -2**127, 2**127 - 1


ROUNDING = {"half_up": ROUND_HALF_UP, "half_even": ROUND_HALF_EVEN, "half_down": ROUND_HALF_DOWN,
            "up": ROUND_UP, "down": ROUND_DOWN, "ceiling": ROUND_CEILING, "floor": ROUND_FLOOR}


class SqlError(Exception):
    pass


def result_text(value):
    """A decimal result as SQL gets it: without an exponent when that form
    has at most 40 characters, else in scientific form."""
    if value.is_finite():
        plain = format(value, "f")
        if len(plain) <= 40:
            return plain
    return str(value)


def read(function, text):
    """The decimal a text argument stands for, or the error it raises."""
    CONTEXT.clear_flags()
    value = CONTEXT.create_decimal(text)
    # A conversion raises InvalidOperation only for text that is no number.
    if CONTEXT.flags[InvalidOperation]:
        raise SqlError(f"{function}: '{text}' is not a number")
    if CONTEXT.flags[Overflow]:
        raise SqlError(f"{function}: '{text}' overflows")
    return value


def read_or_none(text):
    try:
        return read("", text)
    except SqlError:
        return None


def quote(text):
    return "'" + text.replace("'", "''") + "'"


def random_decimal_text(rng, small=False):
    if not small:
        roll = rng.random()
        if roll < 0.04:
            return rng.choice(["NaN", "-NaN", "sNaN", "Infinity", "-Infinity", "inf"])
        if roll < 0.08:
            return rng.choice(["0", "-0", "0.00", "-0E+5", "0E-6176", "0E+6111"])
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 10 if small else 40)))
    sign = rng.choice(["", "", "-", "+"])
    if small:
        cents = rng.randint(0, 10**rng.randint(1, 10))
        return f"{sign}{cents // 100}.{cents % 100:02d}"
    if rng.random() < 0.5:
        point = rng.randint(0, len(digits))
        body = digits[:point] + "." + digits[point:] if point < len(digits) else digits
        return sign + body
    exponent = rng.choice([rng.randint(-20, 20), rng.randint(-6200, 6200), rng.randint(6100, 6150),
                           rng.randint(-6180, -6100)])
    return f"{sign}{digits}E{exponent:+d}"


def finite(value):
    return value.is_finite()


def decimal_cases(rng, count):
    """(SQL expression, expected text or SqlError) for the scalar functions."""
    names = ["dec", "dec_try", "dec_abs", "dec_neg", "dec_add", "dec_sub", "dec_mul", "dec_div",
             "dec_cmp", "dec_round"]
    for _ in range(count):
        a, b = random_decimal_text(rng), random_decimal_text(rng)
        name = rng.choice(names)
        sql = f"{name}({quote(a)})" if name in names[:4] else f"{name}({quote(a)}, {quote(b)})"
        try:
            if name == "dec_try":
                yield sql, "NULL" if read_or_none(a) is None else result_text(read_or_none(a))
                continue
            x = read(name, a)
            if name in ("dec", "dec_abs", "dec_neg"):
                operation = {"dec": CONTEXT.plus, "dec_abs": CONTEXT.abs,
                             "dec_neg": CONTEXT.minus}[name]
                # plus would quiet a signalling NaN, which dec keeps.
                yield sql, result_text(x if name == "dec" else operation(x))
                continue
            if name == "dec_round":
                yield dec_round_case(rng, a, x)
                continue
            y = read(name, b)
            if name == "dec_cmp":
                yield sql, "NULL" if x.is_nan() or y.is_nan() else str((x > y) - (x < y))
                continue
            if name == "dec_div" and finite(x) and y.is_zero():
                raise SqlError(f"dec_div: {x} / {y} is a division by zero")
            operation = {"dec_add": CONTEXT.add, "dec_sub": CONTEXT.subtract,
                         "dec_mul": CONTEXT.multiply, "dec_div": CONTEXT.divide}[name]
            result = operation(x, y)
            if finite(x) and finite(y) and result.is_infinite():
                symbol = {"dec_add": "+", "dec_sub": "-", "dec_mul": "*", "dec_div": "/"}[name]
                raise SqlError(f"{name}: {x} {symbol} {y} overflows")
            yield sql, result_text(result)
        except SqlError as error:
            yield sql, error


def dec_round_case(rng, a, x):
    """dec_round(a, places [, mode]) and what Python's quantize gives; an
    infinity stays as it is."""
    places = rng.choice([rng.randint(-3, 6), rng.randint(-40, 40), rng.randint(-6144, 6176)])
    mode = rng.choice([None] + sorted(ROUNDING))
    sql = f"dec_round({quote(a)}, {places}" + (f", '{mode}')" if mode else ")")
    if x.is_infinite():
        return sql, result_text(x)
    CONTEXT.clear_flags()
    result = x.quantize(Decimal((0, (1,), -places)), rounding=ROUNDING[mode or "half_up"],
                        context=CONTEXT)
    if x.is_finite() and not result.is_finite():
        # Too many digits when a context of every digit the exponents
        # allow takes it.
        wide = CONTEXT.copy()
        wide.prec = 20000
        fault = ("needs more than 34 digits"
                 if not x.quantize(Decimal((0, (1,), -places)), context=wide).is_nan()
                 else "overflows")
        return sql, SqlError(f"dec_round: {x} to {places} places {fault}")
    return sql, result_text(result)
def real_cases(rng, count):
    """dec() of REAL values: the shortest digits that read back as the same
    double (Python's repr), whole numbers below 2^53 without an exponent.
    The doubles are made in SQL by exact IEEE operations that Python repeats
    (a quotient of integers below 2^53, then products and quotients by
    2^62), not read from literals, whose reading SQLite rounds its own way."""
    import math
    for _ in range(count):
        # Powers of two too, where the doubles below lie closer than above.
        numerator = rng.choice([rng.randint(-2**53 + 1, 2**53 - 1),
                                rng.choice([1, -1]) * 2**rng.randint(0, 52)])
        denominator = rng.choice([1, 2**rng.randint(1, 52), 10**rng.randint(1, 15),
                                  rng.randint(1, 2**53 - 1)])
        value = numerator / denominator
        sql = f"CAST({numerator} AS REAL) / {denominator}"
        for _ in range(rng.choice([0, 0, rng.randint(1, 18)])):
            if rng.random() < 0.5:
                value, sql = value * 2.0**62, sql + " * 4611686018427387904"
            else:
                value, sql = value / 2.0**62, sql + " / 4611686018427387904"
        if math.isinf(value):
            expected = "Infinity" if value > 0 else "-Infinity"
        elif value == math.floor(value) and abs(value) < 2**53:
            sign = "-" if math.copysign(1, value) < 0 and value == 0 else ""
            expected = sign + str(int(value))
        else:
            expected = result_text(CONTEXT.create_decimal(repr(value)))
        yield f"dec({sql})", expected


def random_integer(rng):
    return rng.choice([rng.randint(-1000, 1000), rng.randint(-2**63, 2**63 - 1),
                       rng.randint(-2**64, 2**64), rng.randint(MIN128, MAX128),
                       rng.choice([MIN128, MAX128, MIN128 + 1, MAX128 - 1, -1, 0, 1]),
                       rng.randint(MAX128 - 2**64, MAX128 + 2**64)])


def integer_literal(value):
    return str(value) if -2**63 <= value < 2**63 else quote(str(value))


def truncated_division(a, b):
    quotient = abs(a) // abs(b) * (1 if (a < 0) == (b < 0) else -1)
    return quotient, a - quotient * b


def integer_cases(rng, count):
    for _ in range(count):
        a, b = random_integer(rng), random_integer(rng)
        if rng.random() < 0.05:
            b = 0
        name = rng.choice(["i128", "i128_add", "i128_sub", "i128_mul", "i128_div", "i128_mod",
                           "i128_cmp"])
        sql = (f"i128({integer_literal(a)})" if name == "i128"
               else f"{name}({integer_literal(a)}, {integer_literal(b)})")
        try:
            for value in (a,) if name == "i128" else (a, b):
                if not MIN128 <= value <= MAX128:
                    raise SqlError(f"{name}: '{value}' is outside 128 bits")
            if name == "i128":
                result = a
            elif name == "i128_cmp":
                result = (a > b) - (a < b)
            elif name in ("i128_add", "i128_sub", "i128_mul"):
                result = {"i128_add": a + b, "i128_sub": a - b, "i128_mul": a * b}[name]
                symbol = {"i128_add": "+", "i128_sub": "-", "i128_mul": "*"}[name]
                if not MIN128 <= result <= MAX128:
                    raise SqlError(f"{name}: {a} {symbol} {b} is outside 128 bits")
            else:
                symbol = "/" if name == "i128_div" else "%"
                if b == 0:
                    raise SqlError(f"{name}: {a} {symbol} 0 is a division by zero")
                quotient, remainder = truncated_division(a, b)
                result = quotient if name == "i128_div" else remainder
                if not MIN128 <= result <= MAX128:
                    raise SqlError(f"{name}: {a} / {b} is outside 128 bits")
            yield sql, str(result)
        except SqlError as error:
            yield sql, error


def integer_text_cases(rng, count):
    """i128 of decimal text: the integer when the value is one."""
    for _ in range(count):
        a = random_decimal_text(rng)
        if rng.random() < 0.3:
            # An integer written with a point or an exponent.
            value = random_integer(rng)
            shift = rng.randint(-5, 5)
            a = (f"{value}{'0' * rng.randint(0, 3)}E{-shift:+d}" if shift < 0
                 else f"{value}.{'0' * shift}")
        sql = f"i128({quote(a)})"
        try:
            value = Decimal(a)  # exactly, at any exponent
        except InvalidOperation:
            value = None
        if value is None or not value.is_finite() or value != value.to_integral_value():
            yield sql, SqlError(f"i128: {quote(a)} is not an integer")
        elif (not value.is_zero() and value.adjusted() > 40) or not MIN128 <= int(value) <= MAX128:
            yield sql, SqlError(f"i128: {quote(a)} is outside 128 bits")
        else:
            yield sql, str(int(value))


def dec_aggregates(values):
    """dec_sum, dec_avg, dec_min, dec_max of a list of texts and Nones."""
    present = [(text, CONTEXT.create_decimal(text)) for text in values if text is not None]
    if not present:
        return ["NULL"] * 4
    total = Decimal(0)
    for _, value in present:
        total = CONTEXT.add(total, value)
    # A sum with a NaN in it is NaN, whichever NaN it was.
    if any(value.is_nan() for _, value in present):
        total = Decimal("NaN")
    average = CONTEXT.divide(total, len(present))
    chosen = []
    for sign in (-1, 1):
        best = None
        for text, value in present:
            if best is None or (best[1].is_nan() and not value.is_nan()) or (
                    not best[1].is_nan() and not value.is_nan()
                    and (value > best[1]) - (value < best[1]) == sign):
                best = (text, value)
        chosen.append(best[0])
    return [result_text(total), result_text(average)] + chosen


def i128_aggregates(values):
    present = [value for value in values if value is not None]
    if not present:
        return ["NULL"] * 4
    total = sum(present)
    if not MIN128 <= total <= MAX128:
        return None
    return [str(total), result_text(CONTEXT.divide(CONTEXT.create_decimal(str(total)), len(present))),
            str(min(present)), str(max(present))]


def aggregate_cases(rng, count):
    """(SQL, expected lines) for the aggregates and their window forms."""
    for _ in range(count):
        size = rng.randint(0, 12)
        money = rng.random() < 0.5
        texts = [None if rng.random() < 0.15 else random_decimal_text(rng, small=money)
                 for _ in range(size)]
        # No overflow: every value is below 1E+6001 (the case table has the
        # overflowing sums).
        texts = [t if t is None or not (read_or_none(t) is None or read_or_none(t).is_finite()
                                        and read_or_none(t).adjusted() > 6000) else "1"
                 for t in texts]
        if money:
            texts = [rng.choice(["Infinity", "-Infinity", "NaN"]) if t and rng.random() < 0.05
                     else t for t in texts]
        rows = ", ".join("(NULL)" if t is None else f"({quote(t)})" for t in texts)
        table = f"CREATE TABLE t(x); INSERT INTO t VALUES {rows}; " if texts else "CREATE TABLE t(x); "
        yield (table + "SELECT dec_sum(x), dec_avg(x), dec_min(x), dec_max(x) FROM t;",
               ["|".join(dec_aggregates(texts))])
        if texts:
            # Running frames add each value once; sliding frames of money
            # values (one exponent, no rounding) also take values out.
            frame = "ROWS 2 PRECEDING" if money else "ROWS UNBOUNDED PRECEDING"
            lines = []
            for end in range(1, len(texts) + 1):
                start = max(0, end - 3) if money else 0
                lines.append("|".join(dec_aggregates(texts[start:end])[:2]))
            yield (table + f"SELECT dec_sum(x) OVER w, dec_avg(x) OVER w FROM t "
                           f"WINDOW w AS (ORDER BY rowid {frame});", lines)
            lines = ["|".join(dec_aggregates(texts[max(0, row - 2):row + 2])[2:])
                     for row in range(len(texts))]
            yield (table + "SELECT dec_min(x) OVER w, dec_max(x) OVER w FROM t WINDOW w AS "
                           "(ORDER BY rowid ROWS BETWEEN 2 PRECEDING AND 1 FOLLOWING);", lines)
        integers = [None if rng.random() < 0.15 else random_integer(rng) // rng.choice([1, 2**64])
                    for _ in range(size)]
        integers = [v if v is None or MIN128 <= v <= MAX128 else 0 for v in integers]
        rows = ", ".join("(NULL)" if v is None else f"({integer_literal(v)})" for v in integers)
        table = f"CREATE TABLE t(x); INSERT INTO t VALUES {rows}; " if integers else "CREATE TABLE t(x); "
        results = i128_aggregates(integers)
        yield (table + "SELECT i128_sum(x), i128_avg(x), i128_min(x), i128_max(x) FROM t;",
               ["|".join(results)] if results else ["error: i128_sum: the sum is outside 128 bits"])
        if integers:
            for column, name in enumerate(["i128_sum", "i128_avg"]):
                lines = []
                for end in range(1, len(integers) + 1):
                    results = i128_aggregates(integers[max(0, end - 3):end])
                    if results is None:
                        lines.append(f"error: {name}: the sum is outside 128 bits")
                        break
                    lines.append(results[column])
                yield (table + f"SELECT {name}(x) OVER (ORDER BY rowid ROWS 2 PRECEDING) FROM t;",
                       lines)
            # The least and greatest over frames that slide both ends.
            lines = []
            for row in range(len(integers)):
                frame = [v for v in integers[max(0, row - 2):row + 2] if v is not None]
                lines.append(f"{min(frame)}|{max(frame)}" if frame else "NULL|NULL")
            yield (table + "SELECT i128_min(x) OVER w, i128_max(x) OVER w FROM t WINDOW w AS "
                           "(ORDER BY rowid ROWS BETWEEN 2 PRECEDING AND 1 FOLLOWING);", lines)


def write_cases(path, scalar_cases, aggregate):
    """Scalar cases go ten to a SELECT; those that fail, one to a SELECT."""
    with open(path, "w", encoding="utf-8") as file:
        good = [case for case in scalar_cases if not isinstance(case[1], SqlError)]
        for i in range(0, len(good), 10):
            group = good[i:i + 10]
            file.write("SELECT " + ", ".join(sql for sql, _ in group) + ";\n")
            file.write("|".join(result for _, result in group) + "\n\n")
        for sql, error in scalar_cases:
            if isinstance(error, SqlError):
                file.write(f"SELECT {sql};\nerror: {error}\n\n")
        for sql, lines in aggregate:
            file.write(sql + "\n" + "\n".join(lines) + "\n\n")


# ---- Collations --------------------------------------------------------

def dec_key(text):
    CONTEXT.clear_flags()
    value = CONTEXT.create_decimal(text) if "\0" not in text else Decimal("NaN")
    if CONTEXT.flags[InvalidOperation] or "\0" in text:
        return (2, 0, text.encode())
    if value.is_nan():
        return (1, 0, text.encode())
    return (0, value, text.encode())


def i128_key(text):
    body = text[1:] if text[:1] in "+-" else text
    if body and all(c in "0123456789" for c in body) and MIN128 <= int(text) <= MAX128:
        return (0, int(text), text.encode())
    return (1, 0, text.encode())


def collation_texts(rng):
    texts = {"0", "-0", "+0", "0.00", "-0.00", "0E+5", "-0E-5", "0E-6176", "-0E+6111", ".0",
             "NaN", "-NaN", "nan", "sNaN", "-sNaN", "NaN7", "abc", "1,5", " 1", "", "1e", "--1",
             "1E+9999", "-1E+9999", "Infinity", "-inf", "1", "1.0", "1E0", "10E-1", "007", "7",
             "+7", "170141183460469231731687303715884105727",
             "170141183460469231731687303715884105728", "-170141183460469231731687303715884105728",
             "1" * 40, "1" * 200, "9" * 36 + "E-2"}
    while len(texts) < 70:
        texts.add(random_decimal_text(rng) if rng.random() < 0.7
                  else str(random_integer(rng)))
    return sorted(texts)


def check_collation(driver, name, key, texts):
    rows = ", ".join(f"({i}, {quote(t)})" for i, t in enumerate(texts))
    sql = (f"CREATE TABLE t(i, x); INSERT INTO t VALUES {rows}; "
           f"SELECT a.i, b.i, (a.x > b.x COLLATE {name}) - (a.x < b.x COLLATE {name}) "
           f"FROM t a, t b;")
    output = subprocess.run([driver, "sql", sql], capture_output=True, text=True, check=True).stdout
    order = {}
    for line in output.splitlines():
        i, j, sign = map(int, line.split("|"))
        order[i, j] = sign
    n = len(texts)
    faults = []
    for i, j in itertools.product(range(n), repeat=2):
        expected = (key(texts[i]) > key(texts[j])) - (key(texts[i]) < key(texts[j]))
        if order[i, j] != expected:
            faults.append(f"{texts[i]!r} vs {texts[j]!r}: {order[i, j]}, expected {expected}")
        if order[i, j] != -order[j, i]:
            faults.append(f"not antisymmetric: {texts[i]!r}, {texts[j]!r}")
    above = {i: {j for j in range(n) if order[i, j] < 0} for i in range(n)}
    for i in range(n):
        for j in above[i]:
            if not above[j] <= above[i]:
                faults.append(f"not transitive through {texts[i]!r} < {texts[j]!r}")
    print(f"COLLATE {name}: {n} texts, {n * n} comparisons, {len(faults)} faults")
    for fault in faults[:20]:
        print("  " + fault)
    return not faults


def check_keys(driver, rng, texts):
    """dec_key over every pair of the texts that are numbers (NaNs too):
    the BLOBs compare as the values do, NaNs after every number and equal
    among themselves, and as dec_cmp does; i128_key over integers given as
    INTEGER and as TEXT compares as the integers do."""
    numbers = [t for t in texts if read_or_none(t) is not None]
    rows = ", ".join(f"({i}, {quote(t)})" for i, t in enumerate(numbers))
    sql = (f"CREATE TABLE t(i, x); INSERT INTO t VALUES {rows}; "
           "SELECT a.i, b.i, (dec_key(a.x) > dec_key(b.x)) - (dec_key(a.x) < dec_key(b.x)), "
           "dec_cmp(a.x, b.x) FROM t a, t b;")
    output = subprocess.run([driver, "sql", sql], capture_output=True, text=True, check=True).stdout
    faults = []
    for line in output.splitlines():
        i, j, order, compared = line.split("|")
        x, y = read_or_none(numbers[int(i)]), read_or_none(numbers[int(j)])
        expected = ((x.is_nan() > y.is_nan()) - (x.is_nan() < y.is_nan()) if x.is_nan() or y.is_nan()
                    else (x > y) - (x < y))
        if int(order) != expected or (compared != "NULL" and int(compared) != expected):
            faults.append(f"dec_key({numbers[int(i)]!r}) vs dec_key({numbers[int(j)]!r}): {order}, "
                          f"dec_cmp {compared}, expected {expected}")
    integers = sorted({random_integer(rng) for _ in range(60)} | {MIN128, MAX128, -1, 0, 1})
    integers = [v for v in integers if MIN128 <= v <= MAX128]
    shuffled = integers[:]
    rng.shuffle(shuffled)
    # i128 gives INTEGER within 64 bits and TEXT beyond.
    rows = ", ".join(f"(i128({integer_literal(v)}))" for v in shuffled)
    sql = (f"CREATE TABLE t(x); INSERT INTO t VALUES {rows}; "
           "SELECT group_concat(x, ' ') FROM (SELECT x FROM t ORDER BY i128_key(x));")
    output = subprocess.run([driver, "sql", sql], capture_output=True, text=True, check=True).stdout
    if output.split() != [str(v) for v in integers]:
        faults.append(f"ORDER BY i128_key: {output}")
    print(f"dec_key: {len(numbers)} texts, {len(numbers) ** 2} pairs; i128_key: "
          f"{len(integers)} integers; {len(faults)} faults")
    for fault in faults[:20]:
        print("  " + fault)
    return not faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--seed", type=int, default=20261225)
    arguments = parser.parse_args()
    rng = random.Random(arguments.seed)
    scalar = (list(decimal_cases(rng, 5000)) + list(real_cases(rng, 1000))
              + list(integer_cases(rng, 3000)) + list(integer_text_cases(rng, 1000)))
    path = f"{arguments.work}/random_cases.txt"
    aggregate = list(aggregate_cases(rng, 150))
    write_cases(path, scalar, aggregate)
    errors = sum(isinstance(result, SqlError) for _, result in scalar)
    print(f"{len(scalar)} random calls ({errors} of them errors), "
          f"{len(aggregate)} aggregate and window statements")
    ok = subprocess.run([arguments.driver, "cases", path], check=False).returncode == 0
    ok &= check_collation(arguments.driver, "dec", dec_key, collation_texts(rng))
    ok &= check_collation(arguments.driver, "i128", i128_key, collation_texts(rng))
    ok &= check_keys(arguments.driver, rng, collation_texts(rng))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
