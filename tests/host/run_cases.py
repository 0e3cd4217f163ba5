#!/usr/bin/env python3
"""Runs a table of command lines and checks what each prints and returns.

    run_cases.py CASES --library PATH [--other PATH] -- COMMAND...

CASES is a text file of cases, each a block of lines ended by a blank line:

    # The sum takes the smaller exponent.      comment, ignored
    $ numvale-host {library} add 2.50 1.5       the command line
    text: 4.00                                  a line expected on stdout
    2> numvale-host: ...                        a line expected on stderr
    exit 2                                      the exit status (0 if absent)

The command line is split as a shell would split it. Leading words
NAME=VALUE set environment variables, as in a shell; the next word stands
for COMMAND (the program under test, with the emulator that runs it when
cross-compiling). {library} and {other} stand for the --library and
--other paths, in the command line and in the expected lines. Standard
output and standard error must hold exactly the lines given, except that a
last line "..." (or "2> ...") leaves the rest unchecked and a line ending in
"..." only has to begin as given.
"""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile


class Case:
    def __init__(self, line_number, command):
        self.line_number = line_number
        self.command = command
        self.stdout = []
        self.stderr = []
        self.status = 0


def read_cases(path):
    cases = []
    case = None
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            if not line.strip():
                case = None
            elif case is None and line.startswith("#"):
                continue
            elif line.startswith("$ "):
                case = Case(number, line[2:])
                cases.append(case)
            elif case is None:
                sys.exit(f"{path}:{number}: a line outside any case")
            elif line.startswith("exit "):
                case.status = int(line[5:])
            elif line == "2>" or line.startswith("2> "):
                case.stderr.append(line[3:])
            else:
                case.stdout.append(line)
    return cases


def matches(expected, actual):
    """True if the actual lines are what the expected lines describe."""
    if expected and expected[-1] == "...":
        expected = expected[:-1]
        actual = actual[: len(expected)]
    if len(expected) != len(actual):
        return False
    for want, got in zip(expected, actual):
        if want.endswith("...") and got.startswith(want[:-3]):
            continue
        if want != got:
            return False
    return True


def lines_of(file):
    file.seek(0)
    # Windows programs end their lines with CR LF.
    text = file.read().decode("utf-8", "replace")
    return text.replace("\r\n", "\n").splitlines()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cases")
    parser.add_argument("--library", required=True)
    parser.add_argument("--other", default="")
    parser.add_argument("command", nargs="+")
    options = parser.parse_args()

    def fill(text):
        return text.replace("{library}", options.library).replace(
            "{other}", options.other)

    passed = failed = 0
    for case in read_cases(options.cases):
        words = [fill(word) for word in shlex.split(case.command)]
        environment = dict(os.environ)
        while "=" in words[0]:
            name, value = words.pop(0).split("=", 1)
            environment[name] = value
        # Files rather than pipes: a wineserver started by the program keeps
        # the pipes open after the program ends, for seconds.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            run = subprocess.run(options.command + words[1:],
                                 env=environment, stdin=subprocess.DEVNULL,
                                 stdout=out, stderr=err, timeout=300)
            stdout, stderr = lines_of(out), lines_of(err)
        want_stdout = [fill(line) for line in case.stdout]
        want_stderr = [fill(line) for line in case.stderr]
        if (run.returncode == case.status and matches(want_stdout, stdout)
                and matches(want_stderr, stderr)):
            passed += 1
            continue
        failed += 1
        print(f"FAIL {options.cases}:{case.line_number}: $ {case.command}")
        print(f"  exit status: expected {case.status}, got {run.returncode}")
        for name, want, got in (("stdout", want_stdout, stdout),
                                ("stderr", want_stderr, stderr)):
            if not matches(want, got):
                print(f"  {name} expected:")
                print("".join(f"    | {line}\n" for line in want), end="")
                print(f"  {name} got:")
                print("".join(f"    | {line}\n" for line in got), end="")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
