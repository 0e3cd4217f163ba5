#!/usr/bin/env python3
"""The extension in Python's sqlite3 module, a host that decodes every
error message as UTF-8: messages about texts and BLOBs of any bytes must
arrive as sqlite3.OperationalError with the function named and the
argument described, never as UnicodeDecodeError; then the Python section
of docs/sqlite.md runs and must print what the page says.

    python_host.py --module PATH [--page docs/sqlite.md] [--seed N]

Exits 77 (skipped) when this Python's sqlite3 cannot load extensions (built
without loadable extensions; Debian's python3 can)."""
import argparse
import random
import re
import sqlite3
import subprocess
import sys

SKIPPED = 77

# (SQL, the message), worked out by hand from the bytes each one passes.
MESSAGES = [
    ("SELECT dec(x'0102')", "dec: a BLOB of 2 bytes is not a 16-byte decimal record"),
    ("SELECT i128(x'3132')", "i128: a BLOB of 2 bytes is not an integer"),
    ("SELECT dec('1' || char(0) || '2')", "dec: a text holding a NUL, '1\\x002', is not a number"),
    ("SELECT dec_add(CAST(x'31FF' AS TEXT), 1)", "dec_add: '1\\xFF' is not a number"),
    ("SELECT dec_sub(1, CAST(x'C3' AS TEXT))", "dec_sub: '\\xC3' is not a number"),
    ("SELECT dec_cmp(1, 'zwölf')", "dec_cmp: 'zw\\xC3\\xB6lf' is not a number"),
    ("SELECT i128_mod(CAST(x'80' AS TEXT), 1)", "i128_mod: '\\x80' is not an integer"),
    ("SELECT i128(2.5)", "i128: the REAL 2.5 is not an integer"),
    ("SELECT dec_sum(x) FROM (SELECT CAST(x'FE' AS TEXT) AS x)", "dec_sum: '\\xFE' is not a number"),
]

FUNCTIONS = {"dec": 1, "dec_record": 1, "dec_try": 1, "dec_abs": 1, "dec_neg": 1, "dec_key": 1,
             "dec_add": 2, "dec_sub": 2, "dec_mul": 2, "dec_div": 2, "dec_cmp": 2,
             "dec_round": 3, "i128": 1, "i128_key": 1, "i128_add": 2, "i128_sub": 2,
             "i128_mul": 2, "i128_div": 2, "i128_mod": 2, "i128_cmp": 2}
PRINTABLE = re.compile(r"[ -~]*\Z")


def connect(module):
    connection = sqlite3.connect(":memory:")
    connection.enable_load_extension(True)
    connection.load_extension(module)
    connection.enable_load_extension(False)
    return connection


def check_messages(connection):
    failures = 0
    for sql, expected in MESSAGES:
        try:
            got = f"no error, {connection.execute(sql).fetchall()}"
        except sqlite3.OperationalError as error:
            got = str(error)
        except Exception as error:  # UnicodeDecodeError above all
            got = f"{type(error).__name__}: {error}"
        if got != expected:
            failures += 1
            print(f"{sql}\n  expected: {expected}\n  got:      {got}")
    print(f"{len(MESSAGES)} messages through Python's sqlite3, {failures} wrong")
    return failures == 0


def check_random_bytes(connection, rng, count):
    """Random bytes as TEXT and as BLOB into every function: the result is
    a value or an OperationalError whose message is printable ASCII and
    names the function."""
    failures = 0
    for _ in range(count):
        name = rng.choice(sorted(FUNCTIONS))
        arguments = [bytes(rng.randrange(256) for _ in range(rng.choice([0, 1, 2, 3, 16, 70])))
                     for _ in range(FUNCTIONS[name])]
        kinds = [rng.choice(["CAST(? AS TEXT)", "?"]) for _ in arguments]
        sql = f"SELECT {name}({', '.join(kinds)})"
        try:
            connection.execute(sql, arguments).fetchall()
        except sqlite3.OperationalError as error:
            message = str(error)
            if not (message.startswith(name + ": ") and PRINTABLE.match(message)):
                failures += 1
                print(f"{sql} {arguments!r}: {message!r}")
        except Exception as error:  # UnicodeDecodeError above all
            failures += 1
            print(f"{sql} {arguments!r}: {type(error).__name__}: {error}")
    print(f"{count} calls with random bytes, {failures} wrong")
    return failures == 0


def check_docs(page, module):
    with open(page, encoding="utf-8") as file:
        section = file.read().split("## From Python", 1)[1].split("\n## ", 1)[0]
    code, printed = re.findall(r"```(?:python|text)\n(.*?)```", section, re.S)
    code = code.replace('"build/native/bin/numvale_sqlite"', repr(module))
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                         check=False)
    if run.stdout + run.stderr != printed:
        print(f"the Python section of {page} prints:\n{run.stdout}{run.stderr}\n"
              f"the page says:\n{printed}")
        return False
    print(f"the Python section of {page} prints what the page says")
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--module", required=True)
    parser.add_argument("--page")
    parser.add_argument("--seed", type=int, default=29)
    arguments = parser.parse_args()
    if not hasattr(sqlite3.Connection, "enable_load_extension"):
        print(f"skipped: {sys.executable}'s sqlite3 was built without loadable extensions")
        return SKIPPED
    connection = connect(arguments.module)
    ok = check_messages(connection)
    ok &= check_random_bytes(connection, random.Random(arguments.seed), 5000)
    if arguments.page:
        ok &= check_docs(arguments.page, arguments.module)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
