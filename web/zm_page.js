// The page around show's WebAssembly module (zm_page.wasm): it hands the module a file or a
// sample, asks for a frame at each display refresh (or at the chosen cap), puts each frame on
// the canvas at 4:3 with one copy out of the module, and shows what the programs write.
// Nothing is loaded but the page's own files: the module, and the readers of OBJ, STL, PLY and
// glTF models (zm_readers.js, three's loaders bundled at build time) on the first such model.

const WIDTH = 320;
const HEIGHT = 200;
const KINDS = { ".DXF": 1, ".ASC": 2 };  // every other file is read as show reads it (0)
// The kinds of model (format/file_kind.h's numbers, by the file's first bytes) that the page's
// readers read, for the module to import as zmimport does: OBJ, STL text and binary, PLY, glTF
// and binary glTF.
const READ_KINDS = new Set([3, 4, 5, 6, 8, 9]);

// ---- The module's system: the few WASI calls it makes ------------------------------------

// A run's end through exit(): thrown out of the module by proc_exit, caught at the call.
class ProgramExit extends Error {
  constructor(status) {
    super(`exit status ${status}`);
    this.status = status;
  }
}

// The clock the module reads: milliseconds of the page's time, the pauses left out, so that
// show's rate counts only the time the object was spinning.
const clock = {
  pausedTotal: 0,
  pausedSince: null,
  now() {
    const paused = this.pausedSince === null ? 0 : performance.now() - this.pausedSince;
    return performance.now() - this.pausedTotal - paused;
  },
  pause() { if (this.pausedSince === null) this.pausedSince = performance.now(); },
  resume() {
    if (this.pausedSince === null) return;
    this.pausedTotal += performance.now() - this.pausedSince;
    this.pausedSince = null;
  },
};

const ERRNO_BADF = 8;
const ERRNO_SPIPE = 70;

function wasiImports(run) {
  const view = () => new DataView(run.memory.buffer);
  const decoder = new TextDecoder();
  return {
    wasi_snapshot_preview1: {
      clock_time_get(id, _precision, out) {
        const ms = id === 0 ? Date.now() : clock.now();  // 0 realtime, else monotonic
        view().setBigUint64(out, BigInt(Math.round(ms * 1e6)), true);
        return 0;
      },
      fd_write(fd, iovs, count, written) {
        if (fd !== 1 && fd !== 2) return ERRNO_BADF;
        const v = view();
        let total = 0;
        for (let i = 0; i < count; ++i) {
          const ptr = v.getUint32(iovs + 8 * i, true);
          const len = v.getUint32(iovs + 8 * i + 4, true);
          run.write(fd, decoder.decode(new Uint8Array(run.memory.buffer, ptr, len)));
          total += len;
        }
        v.setUint32(written, total, true);
        return 0;
      },
      fd_close() { return 0; },
      fd_seek() { return ERRNO_SPIPE; },
      fd_fdstat_get() { return ERRNO_BADF; },  // no terminal: the console writes plain lines
      proc_exit(status) { throw new ProgramExit(status); },
    },
  };
}

// ---- One object: a module instance from the opening of a file to show's report -------------

let compiled = null;  // the WebAssembly.Module, compiled once

async function compileModule() {
  if (compiled) return compiled;
  const response = await fetch("zm_page.wasm");
  if (!response.ok) throw new Error(`zm_page.wasm: ${response.status} ${response.statusText}`);
  compiled = await WebAssembly.compile(await response.arrayBuffer());
  return compiled;
}

// The run of one object. Every call into the module goes through call(): a call that ends
// the program (its line already written) gives its exit status, and the instance is done.
class ObjectRun {
  constructor(module, write) {
    this.write = write;
    this.instance = new WebAssembly.Instance(module, wasiImports(this));
    this.memory = this.instance.exports.memory;
    this.exports = this.instance.exports;
    this.ended = false;
    this.status = null;
    this.exports._initialize();
  }

  call(name, ...args) {
    if (this.ended) throw new Error(`the run has ended (${name})`);
    try {
      return this.exports[name](...args);
    } catch (e) {
      this.ended = true;
      if (e instanceof ProgramExit) {
        this.status = e.status;
        return undefined;
      }
      this.status = -1;
      this.write(2, `The page's module failed: ${e.message}\n`);
      return undefined;
    }
  }

  bytes(ptr, length) { return new Uint8Array(this.memory.buffer, ptr, length); }

  putName(name) {
    const utf8 = new TextEncoder().encode(name);
    const ptr = this.call("web_name_buffer", utf8.length);
    if (this.ended) return false;
    this.bytes(ptr, utf8.length).set(utf8);
    return true;
  }

  putFile(name, bytes) {
    if (!this.putName(name)) return false;
    const ptr = this.call("web_file_buffer", bytes.length);
    if (this.ended) return false;
    this.bytes(ptr, bytes.length).set(bytes);
    return true;
  }

  // Opens bytes named name as kind (0 ZM, 1 DXF, 2 ASC); true when the spin can start.
  open(name, bytes, kind) {
    return this.putFile(name, bytes) && this.call("web_open", kind) === 0;
  }

  text(ptr) {
    const bytes = new Uint8Array(this.memory.buffer, ptr);
    return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
  }

  // The kind of model the file put is, by its first bytes, and its description.
  fileKind() { return this.call("web_file_kind"); }
  kindDescription(kind) { return this.text(this.exports.web_kind_description(kind)); }

  // The object on show as its ZM file: its name and bytes.
  object() {
    const name = this.text(this.exports.web_object_name());
    const bytes = name === "" ? null : this.stored(name);
    return bytes ? { name, bytes } : null;
  }

  // Imports the triangles the readers gave (of the file put) as zmimport imports the file.
  importTriangles({ positions, indices }) {
    const p = this.call("web_positions_buffer", positions.length);
    if (this.ended) return false;
    new Float32Array(this.memory.buffer, p, positions.length).set(positions);
    const i = this.call("web_indices_buffer", indices.length);
    if (this.ended) return false;
    new Uint32Array(this.memory.buffer, i, indices.length).set(indices);
    return this.call("web_import") === 0;
  }

  // The run refused by the page itself, its line written.
  refuse(line) {
    this.write(2, line + "\n");
    this.ended = true;
    this.status = 1;
    return false;
  }

  openSample(name) {
    if (!this.putName(name)) return false;
    return this.call("web_open_sample") === 0;
  }

  frame() { this.call("web_frame"); }
  frames(count) { this.call("web_frames", count); }
  frameCount() { return this.exports.web_frame_count(); }
  // The frame's RGBA in the module's memory, as an ImageData made again only when that memory
  // has grown (which replaces its buffer).
  image() {
    if (!this.imageData || this.imageData.data.buffer !== this.memory.buffer) {
      const rgba = new Uint8ClampedArray(this.memory.buffer, this.exports.web_rgba(), 4 * WIDTH * HEIGHT);
      this.imageData = new ImageData(rgba, WIDTH, HEIGHT);
    }
    return this.imageData;
  }
  indices() { return this.bytes(this.exports.web_indices(), WIDTH * HEIGHT).slice(); }
  palette() { return this.bytes(this.exports.web_palette(), 768).slice(); }

  stored(name) {
    if (!this.putName(name)) return null;
    const size = this.exports.web_stored_size();
    return size === 0 ? null : this.bytes(this.exports.web_stored_bytes(), size).slice();
  }

  finish() {
    this.call("web_finish");
    this.ended = true;
  }
}

// ---- The page --------------------------------------------------------------------------------

const $ = (id) => document.getElementById(id);
const screen = $("screen");
const stage = $("stage");
const consoleView = $("console");
const reportView = $("report");

// The frame as the module drew it, 320 x 200, and its whole-pixel enlargement, from which the
// screen takes it smoothly scaled down by less than two: sharp edges, rows of even height, the
// picture show's window and zmrender --vga give.
const frameCanvas = document.createElement("canvas");
frameCanvas.width = WIDTH;
frameCanvas.height = HEIGHT;
const frameContext = frameCanvas.getContext("2d", { willReadFrequently: true });
const upscaleCanvas = document.createElement("canvas");
const upscaleContext = upscaleCanvas.getContext("2d");

const page = {
  run: null,         // the ObjectRun of the object on screen
  object: null,      // its ZM file, { name, bytes }, as the programs would have written it
  name: "",          // its name as given
  spinning: false,   // frames are being drawn (not stopped, not failed)
  paused: false,
  manual: false,     // test hook: frames only through step()
  nextDue: 0,        // with a cap: when the next frame is due (ms of page time)
  requestId: 0,
  log: "",           // everything written, as text (stderr lines too)
  output: ["", "", ""],  // what the object's run wrote on standard output and error
  opened: Promise.resolve(true),  // the latest opening; openings take turns
};

function write(fd, text) {
  page.log += text;
  page.output[fd] += text;
  const span = document.createElement("span");
  if (fd === 2) span.className = "stderr";
  span.textContent = text;
  consoleView.append(span);
  consoleView.scrollTop = consoleView.scrollHeight;
}

function note(text) {
  const span = document.createElement("span");
  span.className = "page";
  span.textContent = text + "\n";
  consoleView.append(span);
}

function setButtons() {
  $("pause").disabled = !page.spinning;
  $("stop").disabled = !page.spinning;
  $("save").disabled = !page.run || page.run.frameCount() === 0;
  $("save-zm").disabled = !page.object;
  $("pause").textContent = page.paused ? "Resume" : "Pause";
}

// The largest 4:3 rectangle of the stage, in device pixels.
function layoutScreen() {
  const box = stage.getBoundingClientRect();
  const scale = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.floor(Math.min(box.width, (box.height * 4) / 3)));
  const height = Math.max(1, Math.floor((width * 3) / 4));
  screen.style.width = `${width}px`;
  screen.style.height = `${height}px`;
  screen.style.left = `${Math.floor((box.width - width) / 2)}px`;
  screen.style.top = `${Math.floor((box.height - height) / 2)}px`;
  screen.width = Math.max(1, Math.round(width * scale));
  screen.height = Math.max(1, Math.round(height * scale));
  upscaleCanvas.width = WIDTH * Math.max(1, Math.ceil(screen.width / WIDTH));
  upscaleCanvas.height = HEIGHT * Math.max(1, Math.ceil(screen.height / HEIGHT));
  paintScreen();
}

function paintScreen() {
  upscaleContext.imageSmoothingEnabled = false;
  upscaleContext.drawImage(frameCanvas, 0, 0, upscaleCanvas.width, upscaleCanvas.height);
  const context = screen.getContext("2d");
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = "high";
  context.drawImage(upscaleCanvas, 0, 0, screen.width, screen.height);
}

// The frame's one copy out of the module's memory, then the screen's scaling of it.
function paintFrame() {
  frameContext.putImageData(page.run.image(), 0, 0);
  paintScreen();
}

function clearFrame() {
  frameContext.fillStyle = "#000";
  frameContext.fillRect(0, 0, WIDTH, HEIGHT);
  paintScreen();
}

// One turn of show's loop and the frame on the canvas.
function step() {
  page.run.frame();
  if (page.run.ended) return failed();
  paintFrame();
}

function capInterval() {
  const cap = Number($("cap").value);
  return cap > 0 ? 1000 / cap : 0;
}

// At each refresh of the display: a frame, or with a cap only when the next one is due. The
// due times keep their pace across refreshes (a refresh a little early still counts); after a
// pause or a late refresh they start again from now, never with a burst of frames.
function animate(now) {
  page.requestId = 0;
  if (!page.spinning || page.paused || page.manual) return;
  const interval = capInterval();
  if (interval > 0) {
    if (now < page.nextDue - 1) return schedule();
    page.nextDue += interval;
    if (page.nextDue < now) page.nextDue = now + interval;
  }
  step();
  if (page.spinning) schedule();
  setButtons();
}

function schedule() {
  if (!page.requestId) page.requestId = requestAnimationFrame(animate);
}

// The run ended inside the module: its lines are in the console; the object is gone.
function failed() {
  page.spinning = false;
  page.paused = false;
  clock.resume();
  const status = page.run.status;
  reportView.textContent = status === 0 ? "" : `${page.name}: refused (exit status ${status})`;
  setButtons();
}

function stopSpin() {
  if (!page.spinning) return;
  page.spinning = false;
  page.paused = false;
  clock.resume();
  const before = page.log.length;
  page.run.finish();
  reportView.textContent = page.log.slice(before).replace(/\n+$/, "");
  setButtons();
}

function togglePause() {
  if (!page.spinning) return;
  page.paused = !page.paused;
  if (page.paused) clock.pause();
  else {
    clock.resume();
    page.nextDue = 0;
    schedule();
  }
  setButtons();
}

// Starts a fresh module instance for the object and opens it with opener(run).
async function startObject(name, opener) {
  if (page.spinning) stopSpin();
  page.name = name;
  reportView.textContent = "";
  $("hint").hidden = true;
  let module;
  try {
    module = await compileModule();
  } catch (e) {
    note(`The page could not load its module: ${e.message}`);
    return false;
  }
  if (page.log !== "") write(1, "\n");
  note(`> ${name}`);
  page.output = ["", "", ""];
  page.run = new ObjectRun(module, write);
  page.object = null;
  clearFrame();
  if (!(await opener(page.run))) {
    failed();
    return false;
  }
  page.object = page.run.object();
  page.spinning = true;
  page.paused = false;
  page.nextDue = 0;
  setButtons();
  schedule();
  return true;
}

function kindOf(name) {
  const dot = name.lastIndexOf(".");
  return KINDS[dot < 0 ? "" : name.slice(dot).toUpperCase()] ?? 0;
}

// Opens the object after the openings asked for before it; the promise tells whether it spins.
function queueOpening(open) {
  page.opened = page.opened.then(open, open);
  return page.opened;
}

async function readAndOpen(file) {
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    // Said in the report as well, in place of the report of the file before.
    reportView.textContent = `${file.name}: could not be read (${e.message})`;
    note(reportView.textContent);
    return false;
  }
  return startObject(file.name, (run) => openBytes(run, file.name, bytes));
}

// A DXF drawing or an ASC scene by its name; a model the readers read by its first bytes,
// read and then imported as zmimport imports it; any other file as show reads it.
async function openBytes(run, name, bytes) {
  const kind = kindOf(name);
  if (kind !== 0) return run.open(name, bytes, kind);
  if (!run.putFile(name, bytes)) return false;
  const model = run.fileKind();
  if (run.ended) return false;
  if (!READ_KINDS.has(model)) return run.call("web_open", 0) === 0;
  let triangles;
  try {
    const readers = await import("./zm_readers.js");
    triangles = await readers.readModel(bytes, model);
  } catch (e) {
    return run.refuse(`${name}: ${run.kindDescription(model)} that the page's readers cannot ` +
                      `read (${e.message})`);
  }
  return run.importTriangles(triangles);
}

function openFile(file) {
  return queueOpening(() => readAndOpen(file));
}

function openSample(name) {
  return queueOpening(() => startObject(name, (run) => run.openSample(name)));
}

function download(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// The object as its ZM file, under its name: byte for byte what zmimport, FACECONV or TRICONV
// would have written, or the ZM file dropped.
function saveObject() {
  if (page.object)
    download(new Blob([page.object.bytes], { type: "application/octet-stream" }), page.object.name);
}

function saveFrame() {
  if (!page.run) return;
  const base = page.name.replace(/\.[^.]*$/, "") || "frame";
  frameCanvas.toBlob((blob) => download(blob, `${base}-${page.run.frameCount()}.png`), "image/png");
}

// ---- Wiring --------------------------------------------------------------------------------

$("file").addEventListener("change", (e) => {
  const file = e.target.files[0];
  e.target.value = "";
  if (file) openFile(file);
});
for (const button of document.querySelectorAll("[data-sample]"))
  button.addEventListener("click", () => openSample(button.dataset.sample));
$("pause").addEventListener("click", togglePause);
$("stop").addEventListener("click", stopSpin);
$("save").addEventListener("click", saveFrame);
$("save-zm").addEventListener("click", saveObject);
$("cap").addEventListener("change", () => { page.nextDue = 0; });

document.addEventListener("keydown", (e) => {
  if (e.target instanceof HTMLInputElement && e.target.type === "number") return;
  if (e.key === "Escape") {
    e.preventDefault();
    stopSpin();
  } else if (e.key === " ") {
    e.preventDefault();
    togglePause();
  }
});

for (const type of ["dragenter", "dragover"])
  stage.addEventListener(type, (e) => {
    e.preventDefault();
    stage.classList.add("dragging");
  });
stage.addEventListener("dragleave", () => stage.classList.remove("dragging"));
stage.addEventListener("drop", (e) => {
  e.preventDefault();
  stage.classList.remove("dragging");
  const file = e.dataTransfer.files[0];
  if (file) openFile(file);
});
// A file dropped beside the stage is not opened by the browser as a page either.
window.addEventListener("dragover", (e) => e.preventDefault());
window.addEventListener("drop", (e) => e.preventDefault());

new ResizeObserver(layoutScreen).observe(stage);
layoutScreen();
setButtons();

// ---- Hooks for the browser test --------------------------------------------------------------

window.zmPage = {
  ready: compileModule().then(() => true),
  openSample,
  // The latest opening (a dropped file, a chosen one or a sample), true when it spins.
  get opened() { return page.opened; },
  // Frames only when step() asks for them.
  set manual(on) { page.manual = on; if (!on) schedule(); },
  step(count = 1) {
    for (let i = 0; i < count && page.spinning; ++i) step();
    return page.run.frameCount();
  },
  frameRGBA() { return Array.from(frameContext.getImageData(0, 0, WIDTH, HEIGHT).data); },
  frameIndices() { return Array.from(page.run.indices()); },
  palette() { return Array.from(page.run.palette()); },
  stored(name) { const b = page.run && page.run.stored(name); return b ? Array.from(b) : null; },
  // Milliseconds a frame of the object on screen, over count frames: the module's frame
  // alone, and with the canvas (the frame put on it).
  timeFrames(count) {
    let start = performance.now();
    page.run.frames(count);
    const module = (performance.now() - start) / count;
    start = performance.now();
    for (let i = 0; i < count; ++i) step();
    const withCanvas = (performance.now() - start) / count;
    return { module, withCanvas };
  },
  get state() {
    return {
      spinning: page.spinning,
      paused: page.paused,
      status: page.run ? page.run.status : null,
      frames: page.run && !page.run.ended ? page.run.frameCount() : null,
      report: reportView.textContent,
      log: page.log,
      stdout: page.output[1],
      stderr: page.output[2],
      screen: { width: screen.width, height: screen.height,
                cssWidth: parseFloat(screen.style.width),
                cssHeight: parseFloat(screen.style.height) },
    };
  },
};
