#!/usr/bin/python3
"""Runs one shard of a GoogleTest program's tests in as few processes as it can.

    gtest_shard.py PROGRAM INDEX COUNT

The shard is every COUNT-th test of the program's list, from the INDEX-th.
They run together in one process; a test that fails there, or that was running
when the process died, runs again alone, and its result alone counts, as in a
build that runs every test in a process of its own. So does every test of a
process that failed only at its exit (a leak report). Tests that the shared
process never reached run together again. The exit status is 0 when every
test passed (together or alone), else 1.
"""
import re
import subprocess
import sys

RESULT = re.compile(r"^\[ +(OK|SKIPPED|FAILED) +\] (\S+) \(\d+ ms\)$")
STARTED = re.compile(r"^\[ RUN +\] (\S+)$")


def list_tests(program):
    out = subprocess.run([program, "--gtest_list_tests"], check=True,
                         stdout=subprocess.PIPE, text=True, errors="replace").stdout
    names, suite = [], ""
    for line in out.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip()
        else:
            name = line.split("#")[0].strip()
            if not suite.startswith("DISABLED_") and not name.startswith("DISABLED_"):
                names.append(suite + name)
    return names


def run(program, names):
    """Runs the tests in one process; returns (exit status, passed, failed,
    running, leaked): the tests that passed and failed, the one running when
    the process died, and whether a leak report was made at its exit."""
    proc = subprocess.run([program, "--gtest_filter=" + ":".join(names)],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, errors="replace")
    sys.stdout.write(proc.stdout)
    passed, failed, running = set(), set(), None
    for line in proc.stdout.splitlines():
        m = STARTED.match(line)
        if m:
            running = m.group(1)
            continue
        m = RESULT.match(line)
        if m:
            (passed if m.group(1) != "FAILED" else failed).add(m.group(2))
            running = None
    return proc.returncode, passed, failed, running, "ERROR: LeakSanitizer" in proc.stdout


def main():
    program, index, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    pending = list_tests(program)[index::count]
    total = len(pending)
    together, alone = 0, []
    while pending:
        status, passed, failed, running, leaked = run(program, pending)
        reached = passed | failed | ({running} if running else set())
        if leaked or (status != 0 and not failed and not running):
            # The process failed at its exit: no test can be told from the others.
            failed |= passed
            passed = set()
        together += len(passed)
        alone += [n for n in pending if n in failed or n == running]
        pending = [n for n in pending if n not in reached]
        if status == 0:
            break
    lost = []
    for name in alone:
        print(f"\n--- {name} failed in the shared process; running it alone", flush=True)
        status, passed, _, _, _ = run(program, [name])
        if status != 0 or name not in passed:
            lost.append(name)
    print(f"\nshard {index + 1} of {count}: {total} tests, {together} passed together, "
          f"{len(alone) - len(lost)} passed alone, {len(lost)} failed")
    for name in lost:
        print(f"FAILED: {name}")
    return 1 if lost else 0


if __name__ == "__main__":
    sys.exit(main())
