#!/usr/bin/env python3
"""Times the SQLite extension against what SQLite's shell has without it:
its own decimal functions (decimal_sum, decimal_add, decimal_mul,
decimal_cmp, COLLATE decimal) and sums and ordering of REAL and INTEGER
columns, over tables of 10^6 and 10^5 rows, all in one run of the shell,
and prints each time with its ratio to the first query of the same task
(the shell's decimal function, or for ORDER BY dec_key an INTEGER
column).

    bench/sqlite.py [--module PATH] [--shell SQLITE3] [--repeat N]

The module is build/native/bin/numvale_sqlite by default (cmake --build
--preset native). Each query runs N times (3 by default); the fastest run
counts. The rows: m and n, money texts with two decimals below 10^5;
r, the REAL of m; i, the INTEGER of m in cents."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (task, [(label, query)]); the first query of each task is the reference.
TASKS = [
    ("sum of money texts", [
        ("decimal_sum(m)", "SELECT decimal_sum(m) FROM t"),
        ("dec_sum(m)", "SELECT dec_sum(m) FROM t"),
        ("sum(r) REAL", "SELECT sum(r) FROM t"),
        ("sum(i) INTEGER", "SELECT sum(i) FROM t"),
        ("i128_sum(i)", "SELECT i128_sum(i) FROM t"),
    ]),
    ("add two money texts, every row", [
        ("decimal_add(m, n)", "SELECT count(decimal_add(m, n)) FROM t"),
        ("dec_add(m, n)", "SELECT count(dec_add(m, n)) FROM t"),
        ("r + r REAL", "SELECT count(r + r) FROM t"),
        ("i128_add(i, i)", "SELECT count(i128_add(i, i)) FROM t"),
    ]),
    ("multiply two money texts, every row", [
        ("decimal_mul(m, n)", "SELECT count(decimal_mul(m, n)) FROM t"),
        ("dec_mul(m, n)", "SELECT count(dec_mul(m, n)) FROM t"),
        ("dec_add(m, n)", "SELECT count(dec_add(m, n)) FROM t"),
        ("dec_round(dec_mul(m, n), 2)", "SELECT count(dec_round(dec_mul(m, n), 2)) FROM t"),
        ("r * r REAL", "SELECT count(r * r) FROM t"),
        ("i128_mul(i, i)", "SELECT count(i128_mul(i, i)) FROM t"),
    ]),
    ("compare two money texts, every row", [
        ("decimal_cmp(m, n)", "SELECT count(*) FROM t WHERE decimal_cmp(m, n) < 0"),
        ("dec_cmp(m, n)", "SELECT count(*) FROM t WHERE dec_cmp(m, n) < 0"),
        ("r < r + 1 REAL", "SELECT count(*) FROM t WHERE r < r + 1"),
    ]),
    ("ORDER BY money texts", [
        ("COLLATE decimal", "SELECT m FROM t ORDER BY m COLLATE decimal"),
        ("COLLATE dec", "SELECT m FROM t ORDER BY m COLLATE dec"),
        ("dec_key(m)", "SELECT m FROM t ORDER BY dec_key(m)"),
        ("REAL", "SELECT r FROM t ORDER BY r"),
        ("INTEGER", "SELECT i FROM t ORDER BY i"),
        ("i as text COLLATE i128", "SELECT CAST(i AS TEXT) FROM t ORDER BY CAST(i AS TEXT) COLLATE i128"),
    ]),
    ("ORDER BY a key against an INTEGER column", [
        ("INTEGER", "SELECT i FROM t ORDER BY i"),
        ("dec_key(m)", "SELECT m FROM t ORDER BY dec_key(m)"),
        ("i128_key(i)", "SELECT i FROM t ORDER BY i128_key(i)"),
        # SQLite's own cost of sorting by a BLOB, with no function called.
        ("CAST(i AS BLOB)", "SELECT i FROM t ORDER BY CAST(i AS BLOB)"),
    ]),
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--module", default=os.path.join(ROOT, "build/native/bin/numvale_sqlite"))
    parser.add_argument("--shell", default="sqlite3")
    parser.add_argument("--repeat", type=int, default=3)
    arguments = parser.parse_args()
    sizes = [10**6, 10**5]
    script = [f".load {arguments.module}"]
    for size in sizes:
        script += [
            f"DROP TABLE IF EXISTS t; CREATE TABLE t(m TEXT, n TEXT, r REAL, i INTEGER);",
            "WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k WHERE x < "
            f"{size}) INSERT INTO t SELECT a, b, CAST(a AS REAL), CAST(round(CAST(a AS REAL) * 100) "
            "AS INTEGER) FROM (SELECT printf('%d.%02d', abs(random()) % 100000, abs(random()) % 100)"
            " AS a, printf('%d.%02d', abs(random()) % 100000, abs(random()) % 100) AS b FROM k);",
            ".output /dev/null", ".timer on"]
        for _, queries in TASKS:
            for _, query in queries:
                script += [query + ";"] * arguments.repeat
        script += [".timer off", ".output stdout"]
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([arguments.shell, "-batch", os.path.join(folder, "bench.db")],
                             input="\n".join(script) + "\n", capture_output=True, text=True,
                             check=False)
    if run.returncode != 0:
        sys.exit(f"{arguments.shell} failed: {run.stderr}")
    times = [float(t) for t in re.findall(r"Run Time: real ([0-9.]+)", run.stdout)]
    version = subprocess.run([arguments.shell, "--version"], capture_output=True, text=True,
                             check=False).stdout.split()[0]
    print(f"SQLite {version}; seconds, fastest of {arguments.repeat}; ratio to the first line "
          "of each task\n")
    print("| task | query | " + " | ".join(f"{size:,} rows | ratio" for size in sizes) + " |")
    print("|---|---|" + "---:|---:|" * len(sizes))
    per_size = len(times) // len(sizes)
    for task_index, (task, queries) in enumerate(TASKS):
        for query_index, (label, _) in enumerate(queries):
            cells = []
            for size_index in range(len(sizes)):
                def fastest(q):
                    start = size_index * per_size + (sum(len(qs) for _, qs in TASKS[:task_index])
                                                     + q) * arguments.repeat
                    return min(times[start:start + arguments.repeat])
                seconds, reference = fastest(query_index), fastest(0)
                cells.append(f"{seconds:.3f} | {seconds / reference:.2f}")
            print(f"| {task if query_index == 0 else ''} | `{label}` | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
