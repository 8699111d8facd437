#!/usr/bin/env python3
"""The page's frame in headless chromium beside zmrender's, in the same run: the bundled
torus's frame in the module alone and with the canvas (the frame put on screen), and the
native frame of zmrender on the same object, each the least of ROUNDS rounds taken in turn.
Pin it to one core to compare runs (taskset -c CORE page_bench.py ...).

    page_bench.py --page build/web --bin build/bin [--chromium chromium] [--rounds 5]
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from page_test import Browser, Server  # noqa: E402

FRAMES = 1000


def zmrender_frame_ms(bin_dir, model, work):
    """zmrender's frame: the time of FRAMES + 1 frames less that of one, per frame."""
    out = os.path.join(work, "timing.png")

    def seconds(frames):
        start = time.perf_counter()
        subprocess.run([os.path.join(bin_dir, "zmrender"), "--frames", str(frames), "--output", out,
                        model], check=True, capture_output=True)
        return time.perf_counter() - start

    return (seconds(FRAMES + 1) - seconds(1)) / FRAMES * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--rounds", type=int, default=5)
    options = parser.parse_args()
    page, bin_dir = os.path.abspath(options.page), os.path.abspath(options.bin)

    with tempfile.TemporaryDirectory(prefix="zm-page-bench-") as work:
        subprocess.run([os.path.join(bin_dir, "zmsamples"), "--zm", "-o", work], check=True,
                       capture_output=True)
        torus = os.path.join(work, "TORUS.ZM")
        server = Server(page)
        browser = Browser(options.chromium, os.path.join(work, "profile"), work)
        try:
            browser.open(server.origin + "/")
            browser.evaluate("new Promise((r) => { const w = () => window.zmPage ? r() : setTimeout(w, 20); w(); })")
            browser.evaluate("zmPage.ready")
            browser.evaluate("zmPage.manual = true; zmPage.openSample('torus')")
            native, module, canvas = [], [], []
            for _ in range(options.rounds):
                native.append(zmrender_frame_ms(bin_dir, torus, work))
                t = browser.evaluate(f"zmPage.timeFrames({FRAMES})", timeout=300)
                module.append(t["module"])
                canvas.append(t["withCanvas"])
        finally:
            browser.close()
            server.close()

    n, m, c = min(native), min(module), min(canvas)
    print(f"torus frame, least of {options.rounds} rounds of {FRAMES} frames:")
    print(f"  zmrender                {n:.3f} ms")
    print(f"  page, module alone      {m:.3f} ms  {m / n:.2f}x")
    print(f"  page, with the canvas   {c:.3f} ms  {c / n:.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
