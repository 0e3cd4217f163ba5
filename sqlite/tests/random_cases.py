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
from decimal import ROUND_HALF_EVEN, Context, Decimal, InvalidOperation, Overflow

CONTEXT = Context(prec=34, Emax=6144, Emin=-6143, rounding=ROUND_HALF_EVEN, clamp=1,
                  traps=[])
MIN128, MAX128 = -2**127, 2**127 - 1


class SqlError(Exception):
    pass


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
    for _ in range(count):
        a, b = random_decimal_text(rng), random_decimal_text(rng)
        name = rng.choice(["dec", "dec_add", "dec_sub", "dec_div", "dec_cmp"])
        try:
            if name == "dec":
                yield f"dec({quote(a)})", str(read(name, a))
                continue
            x, y = read(name, a), read(name, b)
            if name == "dec_cmp":
                yield (f"dec_cmp({quote(a)}, {quote(b)})",
                       "NULL" if x.is_nan() or y.is_nan() else str((x > y) - (x < y)))
                continue
            if name == "dec_div" and finite(x) and y.is_zero():
                raise SqlError(f"dec_div: {x} / {y} is a division by zero")
            operation = {"dec_add": CONTEXT.add, "dec_sub": CONTEXT.subtract,
                         "dec_div": CONTEXT.divide}[name]
            result = operation(x, y)
            if finite(x) and finite(y) and result.is_infinite():
                symbol = {"dec_add": "+", "dec_sub": "-", "dec_div": "/"}[name]
                raise SqlError(f"{name}: {x} {symbol} {y} overflows")
            yield f"{name}({quote(a)}, {quote(b)})", str(result)
        except SqlError as error:
            yield (f"{name}({quote(a)})" if name == "dec" else f"{name}({quote(a)}, {quote(b)})",
                   error)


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
            expected = str(CONTEXT.create_decimal(repr(value)))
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
        name = rng.choice(["i128", "i128_add", "i128_sub", "i128_div", "i128_mod", "i128_cmp"])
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
            elif name in ("i128_add", "i128_sub"):
                result = a + b if name == "i128_add" else a - b
                symbol = "+" if name == "i128_add" else "-"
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
    return [str(total), str(average)] + chosen


def i128_aggregates(values):
    present = [value for value in values if value is not None]
    if not present:
        return ["NULL", "NULL"]
    total = sum(present)
    if not MIN128 <= total <= MAX128:
        return None
    return [str(total), str(CONTEXT.divide(CONTEXT.create_decimal(str(total)), len(present)))]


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
        integers = [None if rng.random() < 0.15 else random_integer(rng) // rng.choice([1, 2**64])
                    for _ in range(size)]
        integers = [v if v is None or MIN128 <= v <= MAX128 else 0 for v in integers]
        rows = ", ".join("(NULL)" if v is None else f"({integer_literal(v)})" for v in integers)
        table = f"CREATE TABLE t(x); INSERT INTO t VALUES {rows}; " if integers else "CREATE TABLE t(x); "
        results = i128_aggregates(integers)
        yield (table + "SELECT i128_sum(x), i128_avg(x) FROM t;",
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--seed", type=int, default=20261225)
    arguments = parser.parse_args()
    rng = random.Random(arguments.seed)
    scalar = (list(decimal_cases(rng, 3000)) + list(real_cases(rng, 1000))
              + list(integer_cases(rng, 3000)))
    path = f"{arguments.work}/random_cases.txt"
    aggregate = list(aggregate_cases(rng, 150))
    write_cases(path, scalar, aggregate)
    errors = sum(isinstance(result, SqlError) for _, result in scalar)
    print(f"{len(scalar)} random calls ({errors} of them errors), "
          f"{len(aggregate)} aggregate and window statements")
    ok = subprocess.run([arguments.driver, "cases", path], check=False).returncode == 0
    ok &= check_collation(arguments.driver, "dec", dec_key, collation_texts(rng))
    ok &= check_collation(arguments.driver, "i128", i128_key, collation_texts(rng))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
