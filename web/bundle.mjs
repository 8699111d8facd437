// Bundles the page's import worker with its readers (model_readers.js) into one file, at build
// time:
//   node bundle.mjs ENTRY OUTPUT
// "three" is three_parts.js: the readers' parts of three, each from its own module.
import * as esbuild from "esbuild";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);
const [entry, output] = process.argv.slice(2);
await esbuild.build({
  entryPoints: [entry],
  outfile: output,
  bundle: true,
  format: "esm",
  minify: true,
  legalComments: "eof",
  logLevel: "warning",
  plugins: [{
    name: "three-parts",
    setup(build) {
      build.onResolve({ filter: /^three$/ }, () => ({ path: path.join(here, "three_parts.js") }));
    },
  }],
});
