// The page's import worker: a model of an exchange format read by the page's readers
// (model_readers.js) and imported in a module instance of its own, as zmimport imports it, off
// the page's main thread. It takes { name, bytes, kind, module } (kind: format/file_kind.h's
// number, module: the compiled zm_page.wasm) and answers once with the lines the run wrote, in
// order, and either refused (the readers' reason) or status and object: { typed, bytes }, the
// object zmimport would have written, or none where the run ended.

import { readModel } from "./model_readers.js";
import { ObjectRun } from "./zm_module.js";

self.onmessage = async ({ data: { name, bytes, kind, module } }) => {
  const written = [];
  let triangles;
  try {
    triangles = await readModel(bytes, kind);
  } catch (e) {
    self.postMessage({ written, refused: e.message });
    return;
  }
  const run = new ObjectRun(module, (fd, text) => written.push([fd, text]));
  let object = null;
  if (run.putName(name) && run.importTriangles(triangles)) {
    const typed = run.text(run.exports.web_object_typed());
    object = { typed, bytes: run.stored(run.text(run.exports.web_object_name())) };
  }
  self.postMessage({ written, status: run.status, object });
};
