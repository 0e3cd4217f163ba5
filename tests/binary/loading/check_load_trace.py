#!/usr/bin/env python3
"""Loads and frees the DLL under Wine with a relay and loader trace
(WINEDEBUG=+relay,+loaddll) and fails if, between the DLL's entry routine
being called for process attach (or detach) and its return, that thread
loads a library, runs another DLL's entry routine, or calls into
advapi32, bcrypt, crypt32 or a cryptographic provider: all of which happen
under the loader lock there, and can deadlock a host.

  check_load_trace.py WINE_RUNNER LOAD_PROBE DLL
"""
import os
import re
import subprocess
import sys

FORBIDDEN = re.compile(
    r":trace:loaddll:"  # a library loaded or unloaded
    r"|:Call PE DLL \("  # another DLL's entry routine
    r"|:Call (?:KERNEL32|kernelbase)\.LoadLibrary|:Call ntdll\.LdrLoadDll"
    r"|:Call (?:advapi32|bcrypt|crypt32|cryptbase|rsaenh)\.",
    re.IGNORECASE)


def entry_call(line, dll):
    """('Call' or 'Ret', reason, thread) if the line is the DLL's entry."""
    match = re.match(r"([0-9a-f]+):(Call|Ret)  ?PE DLL \(.*module=[0-9A-Fa-f]+ "
                     r"L\"([^\"]*)\",reason=(\w+)", line)
    if match and match.group(3).lower() == dll.lower():
        return match.group(2), match.group(4), match.group(1)
    return None


def main():
    runner, probe, dll = sys.argv[1:4]
    environment = dict(os.environ, NUMVALE_WINEDEBUG="+relay,+loaddll")
    run = subprocess.run([runner, probe, dll], env=environment, capture_output=True,
                         text=True, errors="replace", timeout=300)
    if run.returncode != 0:
        print(f"{probe} {dll} failed ({run.returncode}):\n{run.stderr[-3000:]}")
        return 1

    faults = []
    seen = set()
    inside = None  # (reason, thread) while the entry routine runs
    for line in run.stderr.splitlines():
        entry = entry_call(line, dll)
        if entry:
            kind, reason, thread = entry
            if kind == "Call":
                inside = (reason, thread)
            else:
                seen.add(reason)
                inside = None
            continue
        if inside and line.startswith(inside[1] + ":") and FORBIDDEN.search(line):
            faults.append(f"{inside[0]}: {line}")

    for reason in ("PROCESS_ATTACH", "PROCESS_DETACH"):
        if reason not in seen:
            faults.append(f"no {reason} of {dll} in the trace: is it traced at all?")
    if faults:
        print(f"{dll}'s entry routine does more than it may:")
        print("\n".join(faults[:40]))
        return 1
    print(f"{dll}: process attach and detach load nothing and call no cryptographic API")
    return 0


if __name__ == "__main__":
    sys.exit(main())
