// The page around show's WebAssembly module (zm_page.wasm): it hands the module a file or a
// sample, asks for a frame at each display refresh (or at the chosen cap), puts each frame on
// the canvas at 4:3 with one copy out of the module, and shows what the programs write.
// A model of an exchange format is read and imported off the page's main thread, in the import
// worker (zm_worker.js: three's loaders and zm_module.js, bundled at build time). Nothing is
// loaded but the page's own files.

import { HEIGHT, ObjectRun, WIDTH, clock } from "./zm_module.js";

const KINDS = { ".DXF": 1, ".ASC": 2 };  // every other file is read as show reads it (0)
// The kinds of model (format/file_kind.h's numbers, by the file's first bytes) that the page's
// readers read, for the module to import as zmimport does: OBJ, STL text and binary, PLY, glTF
// and binary glTF.
const READ_KINDS = new Set([3, 4, 5, 6, 8, 9]);
const SIZE_LIMIT = 64 << 20;  // the largest file the page reads, in bytes
const PROGRESS_DELAY = 500;   // ms of an import before its progress line shows

// ---- The module, compiled once ------------------------------------------------------------

let compiled = null;  // the WebAssembly.Module, compiled once

async function compileModule() {
  if (compiled) return compiled;
  const response = await fetch("zm_page.wasm");
  if (!response.ok) throw new Error(`zm_page.wasm: ${response.status} ${response.statusText}`);
  compiled = await WebAssembly.compile(await response.arrayBuffer());
  return compiled;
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
  importing: null,   // the import worker's run, { cancel(why) }, while it runs
  sizeLimit: SIZE_LIMIT,
  progressDelay: PROGRESS_DELAY,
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
  if (file.size > page.sizeLimit) {
    reportView.textContent =
        `${file.name}: ${file.size} bytes, more than the ${page.sizeLimit} the page reads`;
    note(reportView.textContent);
    return false;
  }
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
  let result;
  try {
    result = await importInWorker(name, bytes, model);
  } catch (e) {
    return run.refuse(`${name}: not imported (${e.message})`);
  }
  for (const [fd, text] of result.written) write(fd, text);
  if (result.refused !== undefined)
    return run.refuse(`${name}: ${run.kindDescription(model)} that the page's readers cannot ` +
                      `read (${result.refused})`);
  if (!result.object) {
    run.ended = true;
    run.status = result.status;
    return false;
  }
  return run.open(result.object.typed, result.object.bytes, 3);
}

// Reads and imports the model in a worker of its own, the page's main thread free meanwhile;
// a run of more than PROGRESS_DELAY shows a progress line until it ends. Resolves with what
// the worker answers (zm_import_worker.js); rejects when another file is opened first or
// Escape is pressed.
function importInWorker(name, bytes, kind) {
  return new Promise((resolve, reject) => {
    const worker = new Worker("zm_worker.js", { type: "module" });
    const started = performance.now();
    let progress = null;
    const show = () => {
      const ms = performance.now() - started;
      if (ms < page.progressDelay) return;
      if (!progress) {
        progress = document.createElement("span");
        progress.className = "page";
        consoleView.append(progress);
      }
      progress.textContent = `Reading and importing ${name}: ${(ms / 1000).toFixed(1)} s\n`;
    };
    const timer = setInterval(show, 100);
    show();
    const end = () => {
      clearInterval(timer);
      worker.terminate();
      if (progress) progress.remove();
      page.importing = null;
    };
    page.importing = { cancel(why) { end(); reject(new Error(why)); } };
    worker.onmessage = ({ data }) => { end(); resolve(data); };
    worker.onerror = (e) => { end(); resolve({ written: [], refused: e.message || "no reason given" }); };
    worker.postMessage({ name, bytes, kind, module: compiled });
  });
}

// An import still running gives way to the file opened after it.
function openFile(file) {
  if (page.importing) page.importing.cancel(`${file.name} was opened before it was done`);
  return queueOpening(() => readAndOpen(file));
}

function openSample(name) {
  if (page.importing) page.importing.cancel(`the ${name} was opened before it was done`);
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
    if (page.importing) page.importing.cancel("stopped with Escape");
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
  // The size limit and the progress line's delay, for a test to lower.
  set sizeLimit(bytes) { page.sizeLimit = bytes; },
  set progressDelay(ms) { page.progressDelay = ms; },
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
