// The page's readers of the exchange formats that zmimport reads through its importer: three's
// loaders (three/examples/jsm/loaders), bundled into the page's script at build time. A model
// comes out as zmimport's reader gives it to the steps after reading: every triangle of every
// mesh, each node's transform applied, points and lines passed over, no vertex joined.

import { LoadingManager, Matrix4 } from "three";
import { GLTFLoader } from "three/examples/jsm/loaders/GLTFLoader.js";
import { OBJLoader } from "three/examples/jsm/loaders/OBJLoader.js";
import { PLYLoader } from "three/examples/jsm/loaders/PLYLoader.js";
import { STLLoader } from "three/examples/jsm/loaders/STLLoader.js";

// format/file_kind.h's model_kind numbers of the kinds read here.
export const MODEL_KINDS = { obj: 3, stlText: 4, stlBinary: 5, ply: 6, gltf: 8, glb: 9 };

// The positions (x, y, z each) and the faces (three indices each) of the object's meshes, and
// what zmimport's report says it leaves out: the vertex colours, the materials by name (those
// a reader names itself are nameless) and the textures.
function trianglesOf(root) {
  root.updateMatrixWorld(true);
  const positions = [];
  const indices = [];
  const notes = { vertexColours: false, materials: new Set(), textures: 0 };
  root.traverse((object) => {
    if (!object.isMesh || !object.geometry.attributes.position) return;
    const geometry = object.geometry;
    if (geometry.attributes.color) notes.vertexColours = true;
    for (const material of [object.material ?? []].flat())
      if (material.name) notes.materials.add(material.name);
    const source = geometry.attributes.position;
    const m = object.matrixWorld.elements;  // column-major
    const identity = object.matrixWorld.equals(new Matrix4());
    const base = positions.length / 3;
    for (let i = 0; i < source.count; ++i) {
      const x = source.getX(i), y = source.getY(i), z = source.getZ(i);
      if (identity) positions.push(x, y, z);
      else
        positions.push(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                       m[2] * x + m[6] * y + m[10] * z + m[14]);
    }
    // A mirroring transform turns the faces round; zmimport's reader turns them back.
    const flip = object.matrixWorld.determinant() < 0;
    const corners = geometry.index ? geometry.index.count : source.count;
    for (let c = 0; c + 2 < corners; c += 3) {
      const at = (k) => base + (geometry.index ? geometry.index.getX(c + k) : c + k);
      if (flip) indices.push(at(0), at(2), at(1));
      else indices.push(at(0), at(1), at(2));
    }
  });
  return { positions: new Float32Array(positions), indices: new Uint32Array(indices),
           notes: { ...notes, materials: notes.materials.size } };
}

function meshOf(geometry) {
  return { isMesh: true, geometry, matrixWorld: new Matrix4(),
           updateMatrixWorld() {}, traverse(f) { f(this); } };
}

// The triangles of the model in bytes, of the kind given (a MODEL_KINDS number); throws with
// the reader's reason where it cannot read them.
export async function readModel(bytes, kind) {
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  switch (kind) {
    case MODEL_KINDS.obj:
      return trianglesOf(new OBJLoader().parse(new TextDecoder().decode(bytes)));
    case MODEL_KINDS.stlText:
    case MODEL_KINDS.stlBinary:
      return trianglesOf(meshOf(new STLLoader().parse(buffer)));
    case MODEL_KINDS.ply:
      return trianglesOf(meshOf(new PLYLoader().parse(buffer)));
    case MODEL_KINDS.gltf:
    case MODEL_KINDS.glb: {
      // A dropped file comes alone: the files beside it that it names are not there to read.
      const manager = new LoadingManager();
      manager.setURLModifier((url) => {
        if (/^(data|blob):/.test(url)) return url;
        throw new Error(`it names ${url}, a file beside it, and a dropped file comes alone`);
      });
      const gltf = await new GLTFLoader(manager).parseAsync(buffer, "");
      const model = trianglesOf(gltf.scene);
      // The file's own materials by name, and its images.
      const json = gltf.parser.json;
      model.notes.materials = (json.materials ?? []).filter((m) => m.name).length;
      model.notes.textures = (json.images ?? []).length;
      return model;
    }
  }
  throw new Error("no reader for this kind");
}
