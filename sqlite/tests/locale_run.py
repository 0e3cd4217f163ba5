#!/usr/bin/env python3
"""Runs the case table in a host whose locale has a decimal comma: makes
de_DE.UTF-8 with localedef into a folder of the build (LOCPATH, so no root
and nothing changed on the system), then runs sqlite_driver under it.
Exits 77 (skipped) when the locale cannot be made.

    locale_run.py --driver PATH --cases FILE --work FOLDER"""
import argparse
import os
import shutil
import subprocess
import sys

SKIPPED = 77
LOCALE = "de_DE.UTF-8"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--cases", required=True)
    parser.add_argument("--work", required=True)
    arguments = parser.parse_args()
    localedef = shutil.which("localedef")
    if not localedef:
        print("skipped: no localedef (Debian: libc-bin) to make a comma locale")
        return SKIPPED
    folder = os.path.join(arguments.work, "locales")
    os.makedirs(folder, exist_ok=True)
    made = subprocess.run([localedef, "-i", "de_DE", "-f", "UTF-8",
                           os.path.join(folder, LOCALE)],
                          capture_output=True, text=True, check=False)
    # localedef exits 1 for warnings about the source, with the locale made.
    if not os.path.isdir(os.path.join(folder, LOCALE)):
        print(f"skipped: localedef cannot make {LOCALE} (Debian: locales has its "
              f"source): {made.stderr.strip()}")
        return SKIPPED
    environment = dict(os.environ, LOCPATH=folder)
    run = subprocess.run([arguments.driver, "--locale", LOCALE, "cases", arguments.cases],
                         env=environment, check=False)
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())
