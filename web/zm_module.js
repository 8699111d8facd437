// A run of show's WebAssembly module (zm_page.wasm), for the page and for its import worker
// (zm_import_worker.js): the few WASI calls the module makes, and the calls into it.

export const WIDTH = 320;
export const HEIGHT = 200;

// ---- The module's system: the few WASI calls it makes ------------------------------------

// A run's end through exit(): thrown out of the module by proc_exit, caught at the call.
export class ProgramExit extends Error {
  constructor(status) {
    super(`exit status ${status}`);
    this.status = status;
  }
}

// The clock the module reads: milliseconds of the page's time, the pauses left out, so that
// show's rate counts only the time the object was spinning.
export const clock = {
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

export function wasiImports(run) {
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

// The run of one object. Every call into the module goes through call(): a call that ends
// the program (its line already written) gives its exit status, and the instance is done.
export class ObjectRun {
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
  importTriangles({ positions, indices, notes }) {
    const p = this.call("web_positions_buffer", positions.length);
    if (this.ended) return false;
    new Float32Array(this.memory.buffer, p, positions.length).set(positions);
    const i = this.call("web_indices_buffer", indices.length);
    if (this.ended) return false;
    new Uint32Array(this.memory.buffer, i, indices.length).set(indices);
    return this.call("web_import", notes.vertexColours ? 1 : 0, notes.materials, notes.textures) === 0;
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
