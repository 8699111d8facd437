#!/usr/bin/env python3
"""The web page in a real browser: Debian's chromium, headless, driven over the DevTools
protocol (its pipe, so nothing but the page's server listens). The page's frames must equal
zmrender's raw frames and palette exactly, for a ZM object, a DXF drawing and an ASCII scene
dropped on it and for its bundled sample; its converted objects must equal FACECONV's and
TRICONV's files, and the objects it imports from OBJ, STL, PLY and glTF models zmimport's
(Save ZM saves them); bad files show the programs' own lines, a model its readers cannot read
one line with its kind; Escape shows show's report; Space pauses; the PNG button saves the
frame. It can save a screenshot for the README. (The page's
frame time is measured in bench/page.)

    page_test.py --page build/web --bin build/bin --work DIR [--screenshot FILE]
"""

import argparse
import base64
import functools
import hashlib
import http.server
import json
import os
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

WIDTH, HEIGHT = 320, 200
FRAME = WIDTH * HEIGHT
CHECKED_FRAMES = (1, 2, 40)
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


# ---- The native programs -------------------------------------------------------------------

def run(args, cwd=None):
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=120)


def png_palette(path):
    """The PLTE chunk of an indexed PNG: 256 x 3 bytes."""
    data = open(path, "rb").read()
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"PLTE":
            return data[at + 8:at + 8 + length]
        at += 12 + length
    raise ValueError(f"{path}: no palette")


def png_rgba(data):
    """The pixels of an 8-bit RGBA PNG (what the browser saves), and its size."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 6), (depth, colour)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, out, prior = zlib.decompress(idat), 4 * width, bytearray(), bytearray(4 * width)
    for y in range(height):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - 4] if i >= 4 else 0
            b = prior[i]
            c = prior[i - 4] if i >= 4 else 0
            if kind == 1: row[i] = (row[i] + a) & 255
            elif kind == 2: row[i] = (row[i] + b) & 255
            elif kind == 3: row[i] = (row[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += row
        prior = row
    return bytes(out), width, height


def widen(level):
    return (level << 2) | (level >> 4)


def rendered(bin_dir, model, work):
    """zmrender's checked frames of model as RGBA, through the palette of its PNG, and the
    SHA-256 of each of its frames 1 to 40 (the palette indices)."""
    raw, png = os.path.join(work, "frames.raw"), os.path.join(work, "frame.png")
    for out in (raw, png):
        r = run([os.path.join(bin_dir, "zmrender"), "--frames", str(max(CHECKED_FRAMES)),
                 "--output", out, model])
        assert r.returncode == 0, r.stderr
    palette = png_palette(png)
    table = [bytes(palette[3 * i:3 * i + 3]) + b"\xff" for i in range(256)]
    frames = open(raw, "rb").read()
    rgba = {n: b"".join(table[i] for i in frames[(n - 1) * FRAME:n * FRAME]) for n in CHECKED_FRAMES}
    digests = [hashlib.sha256(frames[n * FRAME:(n + 1) * FRAME]).hexdigest()
               for n in range(max(CHECKED_FRAMES))]
    return {"rgba": rgba, "digests": digests}, palette


# ---- The page's server and the browser -------------------------------------------------------

class Server:
    """The page's own files on 127.0.0.1, with the paths asked for."""

    def __init__(self, page):
        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              ".wasm": "application/wasm", ".js": "text/javascript"}

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=page))
        self.origin = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """Chromium headless with the DevTools protocol on its pipe (descriptors 3 and 4)."""

    def __init__(self, chromium, profile, downloads):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-dev-shm-usage", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-extensions",
                "--remote-debugging-pipe", f"--user-data-dir={profile}", "--window-size=1280,720",
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # root cannot have the sandbox; users keep it

        def descriptors():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.process = subprocess.Popen(args, preexec_fn=descriptors, pass_fds=(3, 4),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.next_id, self.buffer, self.events = 0, b"", []
        self.session = None
        self.downloads = downloads

    def send(self, method, params=None, session=True, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self.receive(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def receive(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("the browser did not answer")
            ready, _, _ = select.select([self.from_browser], [], [], 1)
            if ready:
                chunk = os.read(self.from_browser, 1 << 20)
                if not chunk:
                    raise RuntimeError("the browser closed its pipe")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def open(self, url):
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.send("Target.attachToTarget",
                             {"targetId": target["targetId"], "flatten": True}, session=False)
        self.session = attached["sessionId"]
        self.send("Network.enable")
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Browser.setDownloadBehavior",
                  {"behavior": "allow", "downloadPath": self.downloads}, session=False)
        self.send("Page.navigate", {"url": url})

    def evaluate(self, expression, timeout=60):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, timeout=timeout)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression[:60]}...: {result['exceptionDetails']}")
        return result["result"].get("value")

    def key(self, key, code, text=""):
        for kind in ("keyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                 "text": text if kind == "keyDown" else "",
                                                 "windowsVirtualKeyCode": {"Escape": 27, " ": 32}[key]})

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=10)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


# Helpers in the page: bytes as base64 both ways, and a file dropped on the stage.
PAGE_HELPERS = r"""
window.t = {
  b64(bytes) {
    let s = ""; const a = Uint8Array.from(bytes);
    for (let i = 0; i < a.length; i += 8192) s += String.fromCharCode(...a.subarray(i, i + 8192));
    return btoa(s);
  },
  // Drops the file on the stage and waits for its opening; manual: frames only by zmPage.step.
  async drop(name, b64, manual) {
    zmPage.manual = manual;
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const data = new DataTransfer();
    data.items.add(new File([bytes], name));
    const stage = document.getElementById("stage");
    stage.dispatchEvent(new DragEvent("dragover", { dataTransfer: data, bubbles: true, cancelable: true }));
    stage.dispatchEvent(new DragEvent("drop", { dataTransfer: data, bubbles: true, cancelable: true }));
    await zmPage.opened;
    return zmPage.state;
  },
  // The SHA-256 of the palette indices of each of the next count frames.
  async frameDigests(count) {
    const digests = [];
    for (let i = 0; i < count; ++i) {
      zmPage.step(1);
      const digest = await crypto.subtle.digest("SHA-256", Uint8Array.from(zmPage.frameIndices()));
      digests.push(Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join(""));
    }
    return digests;
  },
  async until(test, ms = 10000) {
    const end = performance.now() + ms;
    while (!test() && performance.now() < end) await new Promise((r) => setTimeout(r, 20));
    return test();
  },
};
true
"""


def page_bytes(browser, expression):
    return base64.b64decode(browser.evaluate(f"t.b64({expression})"))


def drop(browser, path, name=None, manual=True):
    data = base64.b64encode(open(path, "rb").read()).decode()
    name = json.dumps(name or os.path.basename(path))
    return browser.evaluate(f"t.drop({name}, '{data}', {json.dumps(manual)})")


def choose(browser, path):
    """Opens path with the page's file button, as picking it in the dialog does."""
    browser.evaluate("zmPage.manual = true; t.before = zmPage.opened; true")
    root = browser.send("DOM.getDocument")["root"]["nodeId"]
    node = browser.send("DOM.querySelector", {"nodeId": root, "selector": "#file"})["nodeId"]
    browser.send("DOM.setFileInputFiles", {"nodeId": node, "files": [path]})
    return browser.evaluate(
        "t.until(() => zmPage.opened !== t.before).then(() => zmPage.opened).then(() => zmPage.state)")


def check_frames(browser, what, expected, palette):
    """The canvas at the checked frames, and every frame up to the last of them by its digest:
    each rotation puts other faces on the page's lane paths."""
    shown, digests = 0, []
    for n in CHECKED_FRAMES:
        digests += browser.evaluate(f"t.frameDigests({n - shown})")
        shown = n
        canvas = page_bytes(browser, "zmPage.frameRGBA()")
        check(canvas == expected["rgba"][n], f"{what}: frame {n} of the canvas equals zmrender's")
    check(digests == expected["digests"],
          f"{what}: frames 1 to {shown} equal zmrender's ({len(digests)} digests)")
    levels = page_bytes(browser, "zmPage.palette()")
    check(bytes(widen(v) for v in levels) == palette, f"{what}: the palette equals zmrender's")


HARD_NUMBERS = [
    b"2.49999999999999999999999999", b"2.50000000000000000000000001",
    b"0.1000000000000000055511151231257827021181583404541015625", b"32766.4999999999999999999",
    b"-32767.4999", b"1.00000005960464477539062500000000001", b"1.0000000596046447753906249999",
    b"123.456e-2", b"1E-400", b"0.000000000000000000000000000000000000000000001E45",
    b"-7.50000000000000000000000000000001", b"17.4999999999999999999999999999999999999",
    # Halfway between two floats and a little: to a double, then to a float, a tie that goes to
    # the even one (2.5 and -6.5, so 2 and -6); straight to a float they would become 3 and -7.
    b"2.50000011920928955078125000000000001", b"-6.50000023841857910156250000000000001"]


def dxf_faces(numbers):
    """A drawing of four 3DFACEs whose corners take the numbers in turn."""
    lines = []
    for face in range(4):
        lines += [b"0", b"3DFACE", b"8", b"0"]
        for i, code in enumerate((10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33)):
            lines += [b"%d" % code, numbers[(i + 5 * face) % len(numbers)]]
    return b"\r\n".join(lines + [b"0", b"EOF"]) + b"\r\n"


# Small models in the formats zmsamples does not write: an ASCII PLY and an ASCII STL
# tetrahedron, and a glTF one with its buffer inside (x, y, z floats, then byte indices).
TETRA = [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1)]
TETRA_FACES = [(0, 2, 1), (0, 1, 3), (0, 3, 2), (1, 2, 3)]
GLTF_BUFFER = b"".join(struct.pack("<3f", *p) for p in TETRA) + bytes(sum(TETRA_FACES, ()))
MODEL_FIXTURES = {
    "TETRA.PLY": ("ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
                  "property float z\nelement face 4\nproperty list uchar int vertex_indices\n"
                  "end_header\n" + "".join("%d %d %d\n" % p for p in TETRA) +
                  "".join("3 %d %d %d\n" % f for f in TETRA_FACES)).encode(),
    "TETRA.STL": ("solid tetra\n" + "".join(
        "facet normal 0 0 0\nouter loop\n" + "".join("vertex %d %d %d\n" % TETRA[v] for v in f) +
        "endloop\nendfacet\n" for f in TETRA_FACES) + "endsolid tetra\n").encode(),
    "TETRA.GLTF": json.dumps({
        "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "buffers": [{"byteLength": len(GLTF_BUFFER), "uri": "data:application/octet-stream;base64,"
                     + base64.b64encode(GLTF_BUFFER).decode()}],
        "bufferViews": [{"buffer": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 12}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
                       "min": [0, 0, 0], "max": [1, 1, 1]},
                      {"bufferView": 1, "componentType": 5121, "count": 12, "type": "SCALAR"}],
    }).encode(),
}
# Real models of each kind from Debian's assimp-testmodels (scripts/packages.txt): materials,
# a texture, vertex colours, faces that repeat a vertex, text and binary.
TEST_MODELS = "/usr/share/assimp/models"
REAL_MODELS = ["OBJ/spider.obj", "OBJ/cube_with_vertexcolors.obj", "STL/Spider_binary.stl",
               "PLY/cube_binary.ply", "PLY/float-color.ply",
               "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb"]


def triangle_soup(count):
    """A binary STL of count unit triangles apart from each other: more vertices than a ZM file
    holds, which no collapse that keeps the surface reduces."""
    corners = [(2 * (i % 23), 2 * (i // 23 % 23), 2 * (i // 529)) for i in range(count)]
    faces = b"".join(struct.pack("<12fH", 0, 0, 0, x, y, z, x + 1, y, z, x, y + 1, z, 0)
                     for x, y, z in corners)
    return bytes(80) + struct.pack("<I", count) + faces


# Models of a kind the page reads that its readers cannot: (name, contents, the kind said).
UNREADABLE_MODELS = [
    ("BROKEN.GLB", b"glTF" + struct.pack("<II", 2, 40) + struct.pack("<I4s", 20, b"JSON") + b"{" * 20,
     "a binary glTF model"),
    ("FAR.GLTF", MODEL_FIXTURES["TETRA.GLTF"].replace(b"data:application/octet-stream;base64,", b"far.bin?"),
     "a glTF model"),
]


# ---- The cases -------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--chromium", default="chromium")
    parser.add_argument("--screenshot")
    options = parser.parse_args()
    options.page, options.bin = os.path.abspath(options.page), os.path.abspath(options.bin)
    work = options.work = os.path.abspath(options.work)
    shutil.rmtree(work, ignore_errors=True)
    zm_dir, text_dir, scratch = (os.path.join(work, d) for d in ("zm", "text", "scratch"))
    for d in (zm_dir, text_dir, scratch):
        os.makedirs(d)

    program = lambda name: os.path.join(options.bin, name)
    assert run([program("zmsamples"), "--zm", "-o", zm_dir]).returncode == 0
    assert run([program("zmsamples"), "-o", text_dir]).returncode == 0
    faceconv = run([program("FACECONV"), "torus"], cwd=text_dir)
    triconv = run([program("TRICONV"), "sphere"], cwd=text_dir)
    assert faceconv.returncode == 0 and triconv.returncode == 0, faceconv.stderr + triconv.stderr

    # Models in the formats the page's readers read, and zmimport's objects of them.
    models_dir = os.path.join(work, "models")
    os.makedirs(models_dir)
    for name in ("TORUS.OBJ", "SPHERE.STL"):
        shutil.copy(os.path.join(text_dir, name), models_dir)
    for name, contents in MODEL_FIXTURES.items():
        open(os.path.join(models_dir, name), "wb").write(contents)
    for path in REAL_MODELS:
        shutil.copy(os.path.join(TEST_MODELS, path), models_dir)
    real = [os.path.basename(path) for path in REAL_MODELS]
    imported = {name: run([program("zmimport"), name], cwd=models_dir)
                for name in ("TORUS.OBJ", "SPHERE.STL", *MODEL_FIXTURES, *real)}
    assert all(r.returncode == 0 for r in imported.values()), [r.stderr for r in imported.values()]

    hard_dxf = os.path.join(scratch, "HARD.DXF")
    open(hard_dxf, "wb").write(dxf_faces(HARD_NUMBERS))
    assert run([program("FACECONV"), "hard"], cwd=scratch).returncode == 0

    # Files the programs refuse: (name, contents, the program that reads it natively).
    torus_zm = open(os.path.join(zm_dir, "TORUS.ZM"), "rb").read()
    asc_start = b'Named object: "cut"\r\nTri-mesh, Vertices: 3     Faces: 1\r\n'
    dxf_face = b"0\r\n3DFACE\r\n10\r\n1.5x\r\n" + b"".join(
        b"%d\r\n1\r\n" % code for code in (20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33))
    refused = [("CUT.ZM", torus_zm[:300], "show"), ("BAD.DXF", dxf_face + b"0\r\nEOF\r\n", "FACECONV"),
               ("CUT.ASC", asc_start, "TRICONV"),
               ("FAR.DXF", dxf_faces([b"40000.0", b"1", b"2"]), "FACECONV")]
    native = {}
    for name, contents, prog in refused:
        open(os.path.join(scratch, name), "wb").write(contents)
        native[name] = run([program(prog), os.path.splitext(name)[0]], cwd=scratch)
    # A picture dropped is read as show reads a data file of its name (.ZM added): named a picture.
    picture = b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR" + bytes(40)
    for stored in ("READY-TORUS.PNG", "READY-TORUS.PNG.ZM"):
        open(os.path.join(scratch, stored), "wb").write(picture)
    native["READY-TORUS.PNG"] = run([program("show"), "ready-torus.png.zm"], cwd=scratch)
    assert "READY-TORUS.PNG.ZM is a PNG picture, not a model" in native["READY-TORUS.PNG"].stderr
    refused.append(("READY-TORUS.PNG", picture, "show"))

    server = Server(options.page)
    profile = tempfile.mkdtemp(prefix="zm-chromium-")
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads)
    browser = Browser(options.chromium, profile, downloads)
    try:
        browser.open(server.origin + "/")
        browser.evaluate("new Promise((r) => { const w = () => window.zmPage ? r() : setTimeout(w, 20); w(); })")
        browser.evaluate("zmPage.ready")
        browser.evaluate(PAGE_HELPERS)

        # ZM, DXF and ASC dropped on the page, and the bundled sample.
        torus_frames, palette = rendered(options.bin, os.path.join(zm_dir, "TORUS.ZM"), scratch)
        state = drop(browser, os.path.join(zm_dir, "TORUS.ZM"))
        check(state["spinning"], "TORUS.ZM dropped: the torus spins")
        check_frames(browser, "TORUS.ZM", torus_frames, palette)

        dxf_frames, _ = rendered(options.bin, os.path.join(text_dir, "TORUS.ZM"), scratch)
        state = drop(browser, os.path.join(text_dir, "TORUS.DXF"))
        check(state["spinning"], "TORUS.DXF dropped: converted and spinning")
        check(state["stdout"].startswith(faceconv.stdout) and state["stderr"] == faceconv.stderr,
              "TORUS.DXF: FACECONV's lines in the page, then show's")
        check(page_bytes(browser, "zmPage.stored('TORUS.ZM')") ==
              open(os.path.join(text_dir, "TORUS.ZM"), "rb").read(),
              "TORUS.DXF: the page's object equals FACECONV's TORUS.ZM byte for byte")
        check_frames(browser, "TORUS.DXF", dxf_frames, palette)

        asc_frames, _ = rendered(options.bin, os.path.join(text_dir, "SPHERE.ZM"), scratch)
        shutil.copy(os.path.join(text_dir, "SPHERE.ASC"), os.path.join(scratch, "sphere.asc"))
        state = choose(browser, os.path.join(scratch, "sphere.asc"))
        check(state["spinning"], "sphere.asc chosen with the file button: converted and spinning")
        check(state["stdout"].startswith(triconv.stdout) and state["stderr"] == triconv.stderr,
              "sphere.asc: TRICONV's lines in the page, then show's")
        check(page_bytes(browser, "zmPage.stored('SPHERE.ZM')") ==
              open(os.path.join(text_dir, "SPHERE.ZM"), "rb").read(),
              "sphere.asc: the page's object equals TRICONV's SPHERE.ZM byte for byte")
        check_frames(browser, "sphere.asc", asc_frames, palette)

        # Numbers that only the general conversion gets right (beyond 19 digits, halves after
        # rounding to a float, beyond the range of a double): the page has no floating-point
        # from_chars, and must still store FACECONV's bytes.
        state = drop(browser, hard_dxf)
        check(state["spinning"] and page_bytes(browser, "zmPage.stored('HARD.ZM')") ==
              open(os.path.join(scratch, "HARD.ZM"), "rb").read(),
              "HARD.DXF: the page's object equals FACECONV's HARD.ZM byte for byte")

        # Models dropped: read by the page's readers, imported by the module as zmimport
        # imports them, with its lines, into its object; the torus's frames as zmrender's.
        for name, r in imported.items():
            state = drop(browser, os.path.join(models_dir, name))
            stem = os.path.splitext(name)[0].upper()
            zm = open(os.path.join(models_dir, stem + ".ZM"), "rb").read()
            check(state["spinning"] and state["stdout"].startswith(r.stdout) and
                  state["stderr"] == r.stderr,
                  f"{name}: zmimport's lines in the page, then show's" +
                  ("" if state["spinning"] else f" (it wrote {state['stderr']!r})"))
            if not state["spinning"]:
                continue
            check(page_bytes(browser, f"zmPage.stored('{stem}.ZM')") == zm,
                  f"{name}: the page's object equals zmimport's {stem}.ZM byte for byte")
        obj_frames, _ = rendered(options.bin, os.path.join(models_dir, "TORUS.ZM"), scratch)
        drop(browser, os.path.join(models_dir, "TORUS.OBJ"))
        check_frames(browser, "TORUS.OBJ", obj_frames, palette)
        browser.evaluate("document.getElementById('save-zm').click()")
        saved = os.path.join(downloads, "TORUS.ZM")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not os.path.exists(saved):
            time.sleep(0.1)
        check(os.path.exists(saved) and open(saved, "rb").read() ==
              open(os.path.join(models_dir, "TORUS.ZM"), "rb").read(),
              "Save ZM saves TORUS.OBJ's object as TORUS.ZM, byte for byte zmimport's")

        # A model whose simplification needs meshoptimizer's fallback, which the page has not:
        # one line saying so.
        # It is read and imported in a worker, the page's own thread free meanwhile to show its
        # progress line (at once here), which goes when the import ends.
        soup = os.path.join(scratch, "SOUP.STL")
        open(soup, "wb").write(triangle_soup(11000))
        data = base64.b64encode(open(soup, "rb").read()).decode()
        progress = "document.getElementById('console').textContent.includes('Reading and importing SOUP.STL: ')"
        shown, state, left = browser.evaluate(f"""(async () => {{
            zmPage.progressDelay = 0;
            const shown = t.until(() => {progress});
            const state = await t.drop("SOUP.STL", "{data}", true);
            zmPage.progressDelay = 500;
            return [await shown, state, {progress}];
        }})()""")
        check(shown and not left, "SOUP.STL: a progress line while the worker imports it, gone after")
        check(not state["spinning"] and re.fullmatch(
            r"zmimport: SOUP.STL: the collapses that keep its surface stop short of .*: zmimport "
            r"imports it\n", state["stderr"]) is not None,
            f"SOUP.STL: the page says in one line that it needs zmimport: {state['stderr']!r}")

        # A file over the size limit is said, and not read.
        browser.evaluate("zmPage.sizeLimit = 1000; true")
        state = drop(browser, os.path.join(models_dir, "TORUS.OBJ"))
        browser.evaluate(f"zmPage.sizeLimit = {64 << 20}; true")
        size = os.path.getsize(os.path.join(models_dir, "TORUS.OBJ"))
        check(not state["spinning"] and state["report"] ==
              f"TORUS.OBJ: {size} bytes, more than the 1000 the page reads",
              f"a file over the size limit is said: {state['report']!r}")

        # A model the readers cannot read: one line naming the file and its kind.
        for name, contents, kind in UNREADABLE_MODELS:
            path = os.path.join(scratch, name)
            open(path, "wb").write(contents)
            state = drop(browser, path)
            lines = state["stderr"].splitlines()
            check(not state["spinning"] and len(lines) == 1 and
                  lines[0].startswith(f"{name}: {kind} that the page's readers cannot read ("),
                  f"{name}: refused in one line naming its kind: {state['stderr']!r}")

        browser.evaluate("zmPage.manual = true; zmPage.openSample('torus')")
        check(page_bytes(browser, "zmPage.stored('TORUS.ZM')") ==
              open(os.path.join(zm_dir, "TORUS.ZM"), "rb").read(),
              "bundled torus: equals zmsamples --zm TORUS.ZM byte for byte")
        check_frames(browser, "bundled torus", torus_frames, palette)

        # Bad files: the programs' own lines and statuses.
        for name, _, _ in refused:
            state = drop(browser, os.path.join(scratch, name))
            expected = native[name].stderr.strip()
            check(not state["spinning"] and state["status"] == native[name].returncode != 0,
                  f"{name}: refused with status {native[name].returncode}")
            check(expected != "" and (state["stdout"], state["stderr"]) ==
                  (native[name].stdout, native[name].stderr),
                  f"{name}: the page shows what the program writes, ending \"{expected}\"")
            check(state["report"] != "", f"{name}: the page says it was refused: {state['report']!r}")

        # A file the page cannot read (gone before it is read) after a refusal: the report says
        # so, and no longer the refusal of the file before.
        state = choose(browser, os.path.join(scratch, "GONE.ZM"))
        check(state["report"].startswith("GONE.ZM: could not be read ("),
              f"an unreadable file is said in the report: {state['report']!r}")

        # Escape and Space with real key presses, the frames paced by the display.
        browser.evaluate("zmPage.manual = false; zmPage.openSample('cube')")
        check(browser.evaluate("t.until(() => zmPage.state.frames >= 20)"), "cube: spins on its own")
        browser.key(" ", "Space", " ")
        paused_at = browser.evaluate("zmPage.state.frames")
        time.sleep(0.3)
        check(browser.evaluate("zmPage.state.paused") and browser.evaluate("zmPage.state.frames") == paused_at,
              "Space pauses the spin")
        browser.key(" ", "Space", " ")
        check(browser.evaluate(f"t.until(() => zmPage.state.frames > {paused_at})"), "Space again resumes it")
        browser.key("Escape", "Escape")
        state = browser.evaluate("zmPage.state")
        report = re.fullmatch(r"Verts: 8   Faces: 12\n *(\d+\.\d\d) fps", state["report"])
        check(not state["spinning"] and report is not None and float(report[1]) > 0,
              f"Escape shows show's report with the rate: {state['report']!r}")
        geometry = state["screen"]
        check(abs(geometry["cssWidth"] * 3 - geometry["cssHeight"] * 4) <= 4,
              f"the screen is 4:3 ({geometry['cssWidth']} x {geometry['cssHeight']})")

        # A cap of 10 frames a second: no more than that over a second and a half, and some.
        browser.evaluate("""(() => { const cap = document.getElementById('cap');
            cap.value = '10'; cap.dispatchEvent(new Event('change')); })()""")
        browser.evaluate("zmPage.openSample('cube')")
        start = browser.evaluate("[performance.now(), zmPage.state.frames]")
        time.sleep(1.5)
        end = browser.evaluate("[performance.now(), zmPage.state.frames]")
        rate = (end[1] - start[1]) / ((end[0] - start[0]) / 1000)
        check(3 <= rate <= 11, f"the cap of 10 frames a second holds ({rate:.1f} a second)")
        browser.evaluate("document.getElementById('cap').value = ''")
        browser.evaluate("document.getElementById('stop').click()")
        state = browser.evaluate("zmPage.state")
        check(not state["spinning"] and state["report"].startswith("Verts: 8   Faces: 12\n"),
              "the Stop button stops the spin with show's report")

        # The PNG button saves the frame on the canvas.
        expected = page_bytes(browser, "zmPage.frameRGBA()")
        browser.evaluate("document.getElementById('save').click()")
        saved = os.path.join(downloads, "cube-%d.png" % browser.evaluate("zmPage.state.frames ?? 0"))
        deadline = time.monotonic() + 10
        names = []
        while time.monotonic() < deadline and not names:
            names = [n for n in os.listdir(downloads) if n.endswith(".png")]
            time.sleep(0.1)
        if check(len(names) == 1, f"Save PNG writes a file ({names})"):
            pixels, w, h = png_rgba(open(os.path.join(downloads, names[0]), "rb").read())
            check((w, h) == (WIDTH, HEIGHT) and pixels == expected, "the saved PNG holds the frame")

        # The page asked for nothing but its own files.
        urls = [e["params"]["request"]["url"] for e in browser.events
                if e.get("method") == "Network.requestWillBeSent"]
        foreign = [u for u in urls if not (u.startswith(server.origin + "/") or u.startswith("blob:")
                                           or u.startswith("data:"))]
        check(urls != [] and foreign == [], f"only the page's own files were loaded ({len(urls)} requests)")

        if options.screenshot:
            browser.evaluate("zmPage.manual = false; zmPage.openSample('torus')")
            browser.evaluate("t.until(() => zmPage.state.frames >= 110)")
            browser.evaluate("zmPage.manual = true")
            shot = browser.send("Page.captureScreenshot", {"format": "png"})
            open(options.screenshot, "wb").write(base64.b64decode(shot["data"]))
            print(f"screenshot: {options.screenshot}")
    finally:
        browser.close()
        server.close()
        shutil.rmtree(profile, ignore_errors=True)

    print(f"{len(failures)} failed" if failures else "all page checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
