#!/usr/bin/env python3
"""scripts/run stops the web server it started, whichever way it is stopped:
Ctrl-C in its terminal (SIGINT to the script's process group, which lighttpd,
in a group of its own, does not receive), its terminal closing (SIGHUP to
that group) and SIGTERM to the script alone.

Runs a copy of scripts/run whose build steps (scripts/deps, cmake) do
nothing, on the programs in BIN, serving a temporary root on a free loopback
port with the real lighttpd.
    run_stop_test.py SOURCE_DIR BIN
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

STUB = "#!/bin/sh\nexit 0\n"


def write_stub(path):
    with open(path, "w") as f:
        f.write(STUB)
    os.chmod(path, 0o755)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def server_pids(conf):
    """The processes whose command line names `conf` (lighttpd and its workers)."""
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % name, "rb") as f:
                if conf.encode() in f.read():
                    pids.append(int(name))
        except OSError:
            pass
    return pids


def serves(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=1):
            return True
    except OSError:
        return False


def default_signals():
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    signal.signal(signal.SIGQUIT, signal.SIG_DFL)


def run_and_stop(tree, root, how):
    """Starts scripts/run, waits until it serves, stops it `how`; the
    problems found (empty when lighttpd went with it)."""
    port = free_port()
    conf = os.path.join(root, "Home", "lighttpd.conf")
    env = dict(os.environ, PATH=os.path.join(tree, "stub") + ":" + os.environ.get("PATH", "/usr/bin:/bin"))
    p = subprocess.Popen([os.path.join(tree, "scripts", "run"), "--root", root, "--port", str(port)],
                         cwd=tree, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         start_new_session=True, preexec_fn=default_signals)
    lines = []
    ready = threading.Event()

    def read():
        for raw in p.stdout:
            lines.append(raw.decode("utf-8", "replace"))
            if "Ctrl-C stops the web server" in lines[-1]:
                ready.set()

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    problems = []
    deadline = time.time() + 180
    while not ready.wait(0.5) and p.poll() is None and time.time() < deadline:
        pass
    if not ready.is_set() or not serves(port):
        p.kill()
        p.wait()
        reader.join(5)
        return ["%s: scripts/run did not start serving:\n%s" % (how, "".join(lines))]
    started = server_pids(conf)
    if not started:
        problems.append("%s: no lighttpd found for %s" % (how, conf))
    if how == "INT":
        os.killpg(p.pid, signal.SIGINT)  # what Ctrl-C in the terminal does
    elif how == "HUP":
        os.killpg(p.pid, signal.SIGHUP)  # what closing the terminal does
    else:
        os.kill(p.pid, signal.SIGTERM)
    try:
        p.wait(30)
    except subprocess.TimeoutExpired:
        problems.append("%s: scripts/run did not end" % how)
        p.kill()
        p.wait()
    deadline = time.time() + 15
    while server_pids(conf) and time.time() < deadline:
        time.sleep(0.2)
    left = server_pids(conf)
    if left:
        problems.append("%s: lighttpd still running after scripts/run ended: %s" % (how, left))
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
    if serves(port):
        problems.append("%s: port %d still answers" % (how, port))
    return problems


def main():
    source, bindir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if not shutil.which("lighttpd"):
        print("lighttpd is not installed")
        return 77
    tmp = tempfile.mkdtemp(prefix="kel-run-stop-")
    try:
        # Started as root, scripts/run gives the root to two system users,
        # who must be able to reach it.
        os.chmod(tmp, 0o755)
        tree = os.path.join(tmp, "tree")
        for d in ("scripts", "server/front", "build", "stub"):
            os.makedirs(os.path.join(tree, d))
        shutil.copy2(os.path.join(source, "scripts", "run"), os.path.join(tree, "scripts", "run"))
        write_stub(os.path.join(tree, "scripts", "deps"))
        write_stub(os.path.join(tree, "stub", "cmake"))
        os.symlink(os.path.join(source, "server", "front", "site"), os.path.join(tree, "server", "front", "site"))
        os.symlink(bindir, os.path.join(tree, "build", "bin"))
        root = os.path.join(tmp, "root")
        problems = []
        for how in ("INT", "HUP", "TERM"):
            problems += run_and_stop(tree, root, how)
        for p in problems:
            print("FAIL " + p)
        return 1 if problems else 0
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
