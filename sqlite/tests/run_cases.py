#!/usr/bin/env python3
"""Runs a case file through the sqlite3 shell, one fresh in-memory database
per case, with the extension loaded.

    run_cases.py CASES --shell SQLITE3 --module PATH

A case is one line of SQL (any number of statements) and the lines it
prints: rows with their columns joined by '|' and NULL as NULL; the last may
be 'error: MESSAGE', the message of the statement that fails. Cases are
separated by blank lines; lines starting with '#' are comments."""
import argparse
import subprocess
import sys


def read_cases(path):
    cases, current = [], None
    with open(path, encoding="utf-8") as file:
        for number, line in enumerate(file, 1):
            line = line.rstrip("\n")
            if current is None:
                if line and not line.startswith("#"):
                    current = (number, line, [])
            elif line:
                current[2].append(line)
            else:
                cases.append(current)
                current = None
    if current:
        cases.append(current)
    return cases


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cases")
    parser.add_argument("--shell", required=True)
    parser.add_argument("--module", required=True)
    arguments = parser.parse_args()
    failures = 0
    cases = read_cases(arguments.cases)
    for number, sql, expected in cases:
        rows = [line for line in expected if not line.startswith("error: ")]
        errors = [line[len("error: "):] for line in expected if line.startswith("error: ")]
        run = subprocess.run(
            [arguments.shell, "-batch", "-bail", "-cmd", ".nullvalue NULL",
             "-cmd", ".load " + arguments.module, ":memory:", sql],
            capture_output=True, text=True, check=False)
        got = run.stdout.splitlines()
        # The shell writes "Error: stepping, MESSAGE" or "Error: in prepare,
        # MESSAGE" and exits with 1.
        ok = got == rows and (
            (run.returncode == 1 and errors[0] in run.stderr) if errors
            else (run.returncode == 0 and not run.stderr))
        if not ok:
            failures += 1
            print(f"{arguments.cases}:{number}: {sql}\nexpected: {expected}\n"
                  f"got: {got}, status {run.returncode}, stderr {run.stderr!r}")
    print(f"{len(cases)} cases through {arguments.shell}, {failures} failed")
    return 1 if failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
