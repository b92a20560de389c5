// Known boxes: the size of every model name that has a detailed file. Names with a procedural
// builder take their low-poly model's box; the others take their row in the props table.
import { DETAILED_NAMES } from './detailed-names';
import { PROPS, propBox } from './props-table';
import { MODEL_BUILDERS } from './registry';
import { propBuilder } from './props';
import { HERDS } from '../herd/table';
import { modelSeed, seededRandom } from './palette';
import { partKit } from './kit';
import { arraysBox, hullArrays, MODEL_FACET_VARIATION } from './mesh';
import { isSolidPart, type Box6, type ModelBuilder, type Part } from './types';

/** Share of the width and depth the box block's top is inset by on each side. */
const BLOCK_TAPER = 0.12;

let names: Set<string> | undefined;
const builderBoxes = new Map<string, Box6>();

/** Whether the name has a detailed file (and so a known box). */
export function isDetailedName(id: string): boolean {
  names ??= new Set(DETAILED_NAMES);
  return names.has(id);
}

/** The box of a procedural model's solids and figures, without building its three.js mesh. */
function builderBox(id: string, builder: ModelBuilder): Box6 {
  const parts: Part[] = builder.build(seededRandom(modelSeed(id)));
  const solids = parts.filter(isSolidPart);
  const body = solids.filter((p) => !builder.rotor || p.sub !== 'rotor');
  const rotor = builder.rotor ? solids.filter((p) => p.sub === 'rotor') : [];
  const boxes = [
    hullArrays(body, MODEL_FACET_VARIATION, 0),
    hullArrays(rotor, MODEL_FACET_VARIATION, 0),
  ]
    .map((a) => arraysBox(a.position))
    .filter((b): b is Box6 => b !== undefined);
  for (const p of parts) {
    if ('billboard' in p)
      boxes.push([p.pos[0] - p.w / 2, 0, p.pos[1] - 0.2, p.pos[0] + p.w / 2, p.h, p.pos[1] + 0.2]);
  }
  const out: Box6 = [Infinity, Infinity, Infinity, -Infinity, -Infinity, -Infinity];
  for (const b of boxes)
    for (let k = 0; k < 3; k++)
      [out[k], out[k + 3]] = [Math.min(out[k], b[k]), Math.max(out[k + 3], b[k + 3])];
  return boxes.length ? out : [0, 0, 0, 0, 0, 0];
}

/** The known box of a detailed model name, or undefined for any other id. */
export function knownBox(id: string): Box6 | undefined {
  if (!isDetailedName(id)) return undefined;
  if (Object.hasOwn(MODEL_BUILDERS, id)) {
    let b = builderBoxes.get(id);
    if (!b) {
      b = builderBox(id, MODEL_BUILDERS[id]);
      builderBoxes.set(id, b);
    }
    return b;
  }
  if (!Object.hasOwn(PROPS, id)) return undefined;
  // A herd's animals and platforms may stand beyond the row's box: the file spans them too.
  const roams = Object.hasOwn(HERDS, id) && PROPS[id].kind !== 'animal';
  const builder = roams ? propBuilder(id) : undefined;
  if (!builder) return propBox(PROPS[id]);
  let b = builderBoxes.get(id);
  if (!b) {
    b = builderBox(id, builder);
    builderBoxes.set(id, b);
  }
  return b;
}

/** A slightly tapered concrete block filling the box: the first picture of a detailed-only model. */
export function boxBlockBuilder(box: Box6): ModelBuilder {
  return {
    label: 'Block',
    build: (rng) => {
      const k = partKit(rng);
      const [x0, , z0, x1, y1, z1] = box;
      const ix = (x1 - x0) * BLOCK_TAPER;
      const iz = (z1 - z0) * BLOCK_TAPER;
      k.solidFromPoints('block', 'concrete', [
        [x0, 0, z0],
        [x1, 0, z0],
        [x1, 0, z1],
        [x0, 0, z1],
        [x0 + ix, y1, z0 + iz],
        [x1 - ix, y1, z0 + iz],
        [x1 - ix, y1, z1 - iz],
        [x0 + ix, y1, z1 - iz],
      ]);
      return k.parts;
    },
  };
}
