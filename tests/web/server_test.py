#!/usr/bin/env python3
"""The page's server (scripts/web --page) on a free port of 127.0.0.1: the page's files with
nosniff and no-cache on every answer, a Host that is not this server's refused with 421 (400
without one), and paths with a NUL, an escape from the folder or bytes that are not UTF-8 refused
with 400 and one log line each, the server still serving after them."""

import argparse
import ctypes
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile

failures = []


def check(condition, what):
    print(("ok      " if condition else "FAILED  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def ask(port, path, host="default", method="GET"):
    """One request; the status, the headers (lower-case names) and the body."""
    lines = [f"{method} {path} HTTP/1.1"]
    if host is not None:
        lines.append("Host: " + (f"127.0.0.1:{port}" if host == "default" else host))
    lines.append("Connection: close")
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        s.sendall(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1"))
        answer = b""
        while chunk := s.recv(65536):
            answer += chunk
    head, _, body = answer.partition(b"\r\n\r\n")
    status, *fields = head.decode("latin-1").split("\r\n")
    headers = {}
    for field in fields:
        name, _, value = field.partition(":")
        headers[name.strip().lower()] = value.strip()
    return int(status.split()[1]), headers, body


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix="zm-server-test-")
    page = os.path.join(work, "page")
    os.makedirs(os.path.join(page, "sub"))
    open(os.path.join(page, "index.html"), "w").write("<!doctype html>page\n")
    open(os.path.join(page, "zm_page.wasm"), "wb").write(b"\0asm\1\0\0\0")
    open(os.path.join(work, "secret.txt"), "w").write("not the page's\n")
    # The server ends with the test, however the test ends (PR_SET_PDEATHSIG outlives exec).
    libc = ctypes.CDLL(None, use_errno=True)
    server = subprocess.Popen([options.script, "--page", page, "0"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True,
                              preexec_fn=lambda: libc.prctl(1, signal.SIGTERM))
    try:
        first = server.stdout.readline()
        port = int(first.split(" port ")[1])
        check(first.startswith("Serving ") and server.stdout.readline().startswith("Point "),
              f"the server says where it serves ({first.strip()})")

        status, headers, body = ask(port, "/")
        check(status == 200 and body == b"<!doctype html>page\n", f"/ is the page's index ({status})")
        status, headers, _ = ask(port, "/zm_page.wasm")
        check(status == 200 and headers.get("content-type") == "application/wasm",
              f"the module is served as application/wasm ({headers.get('content-type')})")
        status, _, body = ask(port, "/sub/../index.html?x=1")
        check(status == 200 and body.endswith(b"page\n"), f"a .. that stays in the folder is served ({status})")

        # Every answer, good or not, says nosniff and no-cache.
        for path, host, method, expected in [("/", "default", "GET", 200),
                                             ("/", "default", "HEAD", 200),
                                             ("/missing.js", "default", "GET", 404),
                                             ("/sub", "default", "GET", 301),
                                             ("/", "default", "POST", 501),
                                             ("/x%00", "default", "GET", 400),
                                             ("/", "evil.example", "GET", 421)]:
            status, headers, _ = ask(port, path, host, method)
            check(status == expected and headers.get("x-content-type-options") == "nosniff" and
                  headers.get("cache-control") == "no-cache",
                  f"{method} {path} (Host {host}): {status}, nosniff and no-cache ({headers})")

        for host, expected in [(f"localhost:{port}", 200), (f"LocalHost:{port}", 200),
                               (f"[::1]:{port}", 200), (f"127.0.0.1:{port}", 200),
                               ("evil.example", 421), (f"evil.example:{port}", 421),
                               (f"127.0.0.1:{port + 1 if port < 65535 else port - 1}", 421),
                               ("localhost", 421), (f"127.0.0.2:{port}", 421),
                               (f"localhost.evil.example:{port}", 421), ("", 421), (None, 400)]:
            status, _, body = ask(port, "/", host)
            check(status == expected and (status != 200) == (b"page" not in body),
                  f"Host {host!r}: {status}, expected {expected}")

        refusals = ["/%00", "/index.html%00.js", "/%ff", "/sub/%C0%AF", "/..", "/../secret.txt",
                    "/%2e%2e/secret.txt", "/sub/../../secret.txt", "/./../secret.txt"]
        for path in refusals:
            status, _, body = ask(port, path)
            check(status == 400 and b"not the page's" not in body, f"{path}: 400 ({status})")
        status, _, _ = ask(port, "/")
        check(status == 200, f"the server still serves after them ({status})")
    finally:
        server.send_signal(signal.SIGINT)
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
        log = server.stderr.read()
        shutil.rmtree(work, ignore_errors=True)

    check(server.returncode == 0, f"Ctrl-C ends the server with status 0 ({server.returncode})")
    check("Traceback" not in log, "no traceback in the log")
    lines = log.splitlines()
    for path in refusals:
        said = [line for line in lines if f'"GET {path} HTTP/1.1"' in line]
        check(len(said) == 1 and said[0].endswith(")") and '" 400 - (' in said[0],
              f"{path}: one log line, with the reason ({said})")
    if failures:
        print(log)
    print(f"{len(failures)} failed" if failures else "all server checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
