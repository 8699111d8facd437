// The page's WebAssembly module: the functions its script calls. One instance serves one
// object: the script hands it a file (or picks a bundled sample), which is read as show reads
// a ZM object, or first converted in memory as FACECONV or TRICONV converts it; then the
// script asks for frames until the user stops, and for show's report.
//
// A run that fails ends the way the programs end: its line on standard error and exit with
// the status. The page's runtime ends the call there (WASI's process exit unwinds into the
// script), shows what was written, and never calls that instance again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/runtime_error.h"
#include "common/text.h"
#include "format/file_kind.h"
#include "format/shape_objects.h"
#include "format/zm.h"
#include "viewer/data_file_name.h"
#include "viewer/display.h"
#include "viewer/display_web.h"
#include "viewer/frame_loop.h"
#include "web/web_convert.h"
#include "web/web_files.h"
#include "web/web_import.h"

#define WEB_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace zm::web {

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;
using namespace zm::viewer;

namespace {

// What the script opens, as web_open takes it.
// WEB_IMPORTED: an object that web_import wrote (in the page's import worker), named as typed.
enum web_kind : int { WEB_ZM = 0, WEB_DXF = 1, WEB_ASC = 2, WEB_IMPORTED = 3 };

struct web_run {
  bool started = false;
  std::string name;                  // the file's name as the user's system gave it
  std::vector<unsigned char> bytes;  // its contents, until web_open stores them
  // A model's triangles from the page's readers, until web_import takes them.
  std::vector<float> positions;
  std::vector<std::uint32_t> indices;
  std::string kind;    // a kind's description, for the script
  std::string object;  // the name the object is stored under, once opened
  std::string typed;   // an imported object's name as typed, before upper-casing
  show_state show;
};

web_run& run() {
  static web_run r;
  return r;
}

void start_once() {
  web_run& r = run();
  if (r.started) return;
  r.started = true;
  start_program();
}

// show's start-up on the object stored as data_file; typed is the name as the user gave it.
void show_object(const std::string& data_file, const std::string& typed) {
  run().object = data_file;
  start_show(run().show, data_file, typed);
}

}  // namespace

}  // namespace zm::web

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;
using namespace zm::viewer;
using namespace zm::web;

// Room for the file's name (UTF-8, size bytes), then for its contents: the script writes them
// there before web_open. Exhausted memory ends with run-time error 203, as in the programs.
WEB_EXPORT(web_name_buffer) char* web_name_buffer(std::uint32_t size) {
  start_once();
  run().name.assign(size, '\0');
  return run().name.data();
}

WEB_EXPORT(web_file_buffer) unsigned char* web_file_buffer(std::uint32_t size) {
  start_once();
  run().bytes.assign(size, 0);
  return run().bytes.data();
}

// Reads the file handed over: WEB_ZM as show reads its data file, WEB_DXF and WEB_ASC through
// FACECONV's and TRICONV's conversion first (their object is kept in memory, under the name
// they would have written), WEB_IMPORTED under zmimport's name (the name upper-cased). Returns
// 0 with the display open, ready for frames.
WEB_EXPORT(web_open) int web_open(int kind) {
  start_once();
  web_run& r = run();
  if (kind == WEB_DXF || kind == WEB_ASC) {
    const converter_names names = web_convert(kind == WEB_DXF ? FACECONV_PROGRAM : TRICONV_PROGRAM,
                                              r.name, std::move(r.bytes));
    show_object(names.output_name, names.output_typed);
  } else if (kind == WEB_IMPORTED) {
    const std::string output_name = upper_string(r.name);
    web_files_put(output_name, std::move(r.bytes));
    show_object(output_name, r.name);
  } else {
    const std::string data_file = data_file_name(r.name);
    web_files_put(data_file, std::move(r.bytes));
    show_object(data_file, r.name);
  }
  return 0;
}

// The kind of model the file handed over is, by its first bytes (format/file_kind.h): the
// number of its format::model_kind, 0 for none.
WEB_EXPORT(web_file_kind) int web_file_kind() {
  const std::vector<unsigned char>& bytes = run().bytes;
  return static_cast<int>(model_kind_of(bytes.data(), bytes.size(), bytes.size()));
}

// "an OBJ model" for kind's number, NUL-terminated; empty for none.
WEB_EXPORT(web_kind_description) const char* web_kind_description(int kind) {
  run().kind = kind_description(static_cast<model_kind>(kind));
  return run().kind.c_str();
}

// Room for a model's triangles as the page's readers give them: count floats (x, y, z of each
// position) and count indices (three a face). The script writes them there before web_import.
WEB_EXPORT(web_positions_buffer) float* web_positions_buffer(std::uint32_t count) {
  start_once();
  run().positions.assign(count, 0);
  return run().positions.data();
}

WEB_EXPORT(web_indices_buffer) std::uint32_t* web_indices_buffer(std::uint32_t count) {
  start_once();
  run().indices.assign(count, 0);
  return run().indices.data();
}

// Imports the triangles handed over as zmimport imports the file named as web_name_buffer
// gave it, which held vertex colours (1) or not (0), materials and textures: zmimport's lines,
// and its object stored under zmimport's name (web_object_name), typed as web_object_typed
// gives it. Returns 0.
WEB_EXPORT(web_import)
int web_import(int vertex_colours, std::uint32_t materials, std::uint32_t textures) {
  start_once();
  web_run& r = run();
  const model_notes notes{vertex_colours != 0, materials, textures};
  const imported_names names = zm::web::web_import(r.name, r.positions, r.indices, notes);
  r.positions = {};
  r.indices = {};
  r.object = names.output_name;
  r.typed = names.output_typed;
  return 0;
}

// A bundled sample, "cube", "sphere" or "torus" (zmsamples --zm makes the same files), read
// as show reads it. Returns 0, or 1 for a name that is not a sample.
WEB_EXPORT(web_open_sample) int web_open_sample() {
  start_once();
  web_run& r = run();
  const std::optional<zm_object> object = ready_made_object(r.name);
  if (!object) return 1;
  const std::string data_file = data_file_name(r.name);
  web_files_put(data_file, write_zm_object(*object));
  show_object(data_file, r.name);
  return 0;
}

// One turn of show's frame loop: draw, present, clear, step the angles.
WEB_EXPORT(web_frame) void web_frame() { run_one_frame(run().show); }

// count turns at once, for timing the frame without the canvas.
WEB_EXPORT(web_frames) void web_frames(std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) web_frame();
}

// Escape: the frame loop's Escape test is true from now on.
WEB_EXPORT(web_escape) void web_escape() { web_display_request_escape(); }

// show's shutdown and report ("Verts: V   Faces: F", the rate, an empty line).
WEB_EXPORT(web_finish) void web_finish() {
  finish_show(run().show);
  console_finish();
}

// The last frame: RGBA for the canvas, palette indices, and the frames presented.
WEB_EXPORT(web_rgba) const std::uint8_t* web_rgba() { return web_display_rgba(); }
WEB_EXPORT(web_indices) const std::uint8_t* web_indices() { return web_display_indices(); }
WEB_EXPORT(web_frame_count) std::uint32_t web_frame_count() { return run().show.frame_count; }

// The palette's 256 x 3 six-bit levels.
WEB_EXPORT(web_palette) const std::uint8_t* web_palette() {
  return web_display_palette()[0].data();
}

// The name the object on show is stored under (TORUS.ZM), NUL-terminated; empty before one
// is opened. Its bytes are web_stored_bytes's under that name: Save ZM saves them.
WEB_EXPORT(web_object_name) const char* web_object_name() { return run().object.c_str(); }
WEB_EXPORT(web_object_typed) const char* web_object_typed() { return run().typed.c_str(); }

// A file held in memory by name (the name written with web_name_buffer): its bytes and size,
// nullptr and 0 when there is none.
WEB_EXPORT(web_stored_bytes) const unsigned char* web_stored_bytes() {
  const std::vector<unsigned char>* bytes = web_files_find(run().name);
  return bytes ? bytes->data() : nullptr;
}
WEB_EXPORT(web_stored_size) std::uint32_t web_stored_size() {
  const std::vector<unsigned char>* bytes = web_files_find(run().name);
  return bytes ? static_cast<std::uint32_t>(bytes->size()) : 0;
}
