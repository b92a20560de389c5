// Writes the designer's generated assets into the web interface's public folder: the 547 model
// files (from the same builders the designer draws), the figure sprites, the empty brand-logo
// list with its sample plate, and a copy of three.js's Draco decoder. Same bytes on every run.
//   tsx tools/models/generate.ts <public dir> [--only id,id]
import { copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';
import {
  assetPaths, hullArrays, isSolidPart, knownBox, modelOffset, modelSeed, MODEL_BUILDERS, MODEL_FACET_VARIATION, propBuilder,
  seededRandom, treeMesh, isTreeId, builderFor, type SolidPart,
} from '../../app/ui/src/sim/models/index.ts';
import { animatedFile, figureFile, makeIO, mergedFile, nearFile } from './write.ts';
import { fitFigure, restFigure } from './figure.ts';
import { silhouettePng, platePng } from './sprites.ts';
import { shellInterior } from './interior.ts';

/** Homes whose near file carries its floor plan, measured from the shell. */
const SHELL_INTERIORS: ReadonlySet<string> = new Set(['tinyhouse']);

const PEOPLE_SHIRTS: Record<string, string> = { man: '#3B6EA8', woman: '#B8503A', kid: '#E8B64C' };

/** The solid parts a name's files are made from: its builder, or its props-table stand-in. */
function solidsFor(id: string): SolidPart[] {
  const builder = Object.hasOwn(MODEL_BUILDERS, id) ? MODEL_BUILDERS[id] : propBuilder(id) ?? builderFor(id);
  return builder.build(seededRandom(modelSeed(id))).filter(isSolidPart);
}

function treeArrays(id: string, detailed: boolean) {
  const g = treeMesh(id, detailed).geometry;
  const get = (n: string) => g.getAttribute(n).array as Float32Array;
  return { position: get('position'), normal: get('normal'), color: get('color') };
}

/** The model id and level of an asset path. */
function parsePath(path: string): { id: string; far: boolean; anim: boolean } {
  const file = path.split('/').pop()!.replace(/\.glb$/, '');
  if (file.startsWith('tiny_house_shell')) return { id: 'tinyhouse', far: file.endsWith('_lod1'), anim: false };
  if (file.endsWith('_anim')) return { id: file.slice(0, -5), far: false, anim: true };
  if (file.endsWith('_lod1')) return { id: file.slice(0, -5), far: true, anim: false };
  return { id: file, far: false, anim: false };
}

async function modelBytes(io: Awaited<ReturnType<typeof makeIO>>, path: string): Promise<Uint8Array> {
  const { id, far, anim } = parsePath(path);
  if (Object.hasOwn(PEOPLE_SHIRTS, id)) {
    const fig = fitFigure(restFigure(PEOPLE_SHIRTS[id]), knownBox(id)!);
    return anim ? animatedFile(io, id, fig) : figureFile(io, id, fig);
  }
  if (isTreeId(id)) return mergedFile(io, id, treeArrays(id, !far));
  const solids = solidsFor(id);
  if (far) return mergedFile(io, id, hullArrays(solids, MODEL_FACET_VARIATION, modelOffset(id)));
  const rotor = Object.hasOwn(MODEL_BUILDERS, id) ? MODEL_BUILDERS[id].rotor : undefined;
  return nearFile(io, id, solids, {
    ...(rotor ? { rotor: { pivot: rotor.pivot, axis: rotor.axis } } : {}),
    ...(SHELL_INTERIORS.has(id) ? { interior: shellInterior(solids) } : {}),
  });
}

function write(path: string, bytes: Uint8Array | string): number {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, bytes);
  return typeof bytes === 'string' ? Buffer.byteLength(bytes) : bytes.length;
}

async function main(): Promise<void> {
  const args = process.argv.slice(2);
  const out = resolve(args[0] ?? 'app/ui/public');
  const onlyAt = args.indexOf('--only');
  const only = onlyAt >= 0 ? new Set(args[onlyAt + 1].split(',')) : undefined;
  const t0 = performance.now();
  const io = await makeIO();
  let bytes = 0;
  let count = 0;
  for (const path of assetPaths()) {
    if (only && !only.has(parsePath(path).id)) continue;
    bytes += write(join(out, path), await modelBytes(io, path));
    count++;
  }
  const seconds = (performance.now() - t0) / 1000;
  // The decoder the designer's loader fetches from /draco/.
  const dracoDir = join(import.meta.dirname, '../../app/ui/node_modules/three/examples/jsm/libs/draco/gltf');
  for (const f of ['draco_decoder.js', 'draco_wasm_wrapper.js', 'draco_decoder.wasm']) {
    mkdirSync(join(out, 'draco'), { recursive: true });
    copyFileSync(join(dracoDir, f), join(out, 'draco', f));
  }
  write(join(out, 'sim/sprites/man.png'), silhouettePng('man'));
  write(join(out, 'sim/sprites/woman.png'), silhouettePng('woman'));
  write(join(out, 'sim/vendor-logos/manifest.json'), '{}\n');
  write(join(out, 'sim/vendor-logos/sample-plate.png'), platePng());
  write(join(out, 'sim/vendor-logos/README.txt'), LOGO_NOTE);
  console.log(`models: ${count} files, ${bytes} bytes, ${seconds.toFixed(2)} s`);
}

/** The note for partners beside the logo list. */
const LOGO_NOTE = `Maker logos on the drawn products

manifest.json maps a brand, spelled exactly as in the product rows, to a logo file in this
folder (a PNG with a clear background, or an SVG). It ships empty: {}.

- Add a logo only with the maker's written permission (a partner agreement or a brand-kit
  licence). The designer never draws a company's logo on its own.
- To preview where a logo sits, map a brand to sample-plate.png, or open the designer page with
  the flags vendors and plate (sim.html?vendors&plate): every brand without a logo then shows the
  sample plate.
- Set manifest.json back to {} before shipping.
`;

await main();
