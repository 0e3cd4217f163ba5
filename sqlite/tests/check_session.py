#!/usr/bin/env python3
"""Runs the session of docs/sqlite.md through the sqlite3 shell and checks
that it prints what the page says.

    check_session.py DOCS_PAGE --shell SQLITE3 --module PATH"""
import argparse
import re
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--shell", required=True)
    parser.add_argument("--module", required=True)
    arguments = parser.parse_args()
    with open(arguments.page, encoding="utf-8") as file:
        section = file.read().split("## A session", 1)[1].split("\n## ", 1)[0]
    sql, printed = re.findall(r"```(?:sql|text)\n(.*?)```", section, re.S)
    sql = re.sub(r"^\.load \S+", ".load " + arguments.module, sql, flags=re.M)
    run = subprocess.run([arguments.shell, ":memory:"], input=sql, capture_output=True, text=True,
                         check=False)
    got = run.stdout + run.stderr
    if got != printed:
        print(f"the session of {arguments.page} prints:\n{got}\nthe page says:\n{printed}")
        return 1
    print(f"the session of {arguments.page} prints what the page says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
