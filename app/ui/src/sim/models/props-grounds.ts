// Stand-ins for the made ground about a house: a raised plank walkway on its posts, a flagstone
// patio, a reed-bed filter of gravel and reeds, and a cold-plunge tub with its chiller. Each
// draws its thing at the row's size, length along x, width along z, front toward +z; the props
// builder fits the result to the row's box.
import type { Vec3 } from './palette';
import type { PartKit } from './kit';
import type { Draw, PropRow } from './props-table';

/** Deck boards' width and the gap between them (m): the gap is what reads as planking. */
const BOARD = 0.14;
const BOARD_GAP = 0.025;
/** Spacing of a walkway's posts along its length (m). */
const POST_SPAN = 1.5;
/** A flagstone's size across (m) and the joint left around each. */
const FLAG = 0.8;
const FLAG_JOINT = 0.035;
/** Stone tints a patio's flags are drawn in, by turns. */
const FLAG_TINTS = ['stone', 'rock', '#B7A58C', 'concrete', '#9C8F7C'];

/** A raised plank walkway: posts, two stringers and boards laid across them with gaps, a kick board each side. */
function boardwalk(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const deck = row.colors[0];
  const under = row.colors[1];
  const board = 0.035;
  const top = h - board;
  const spans = Math.max(1, Math.round(l / POST_SPAN));
  for (let i = 0; i <= spans; i++) {
    const x = -l / 2 + 0.08 + ((l - 0.16) * i) / spans;
    for (const z of [-w / 2 + 0.12, w / 2 - 0.12])
      k.solidBox('post', under, x, (top - 0.09) / 2, z, 0.09, top - 0.09, 0.09);
  }
  for (const z of [-w / 2 + 0.12, w / 2 - 0.12])
    k.solidBox('stringer', under, 0, top - 0.05, z, l - 0.04, 0.1, 0.05);
  const n = Math.floor((l + BOARD_GAP) / (BOARD + BOARD_GAP));
  const step = l / n;
  for (let i = 0; i < n; i++) {
    const x = -l / 2 + step * (i + 0.5);
    // Boards of a walk weather unevenly: every third one reads a shade darker.
    const tint = i % 3 === 1 ? 'timber' : deck;
    k.solidBox('board', tint, x, top + board / 2, 0, step - BOARD_GAP, board, w);
  }
  for (const z of [-w / 2 + 0.015, w / 2 - 0.015])
    k.solidBox('kick', under, 0, top - 0.04, z, l, 0.08, 0.03);
}

/** A flagstone patio: a sand bed and irregular flags laid on it with joints between. */
function flagstones(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const bed = h * 0.45;
  k.solidBox('bed', row.colors[1], 0, bed / 2, 0, l, bed, w);
  const nx = Math.max(2, Math.round(l / FLAG));
  const nz = Math.max(2, Math.round(w / FLAG));
  const sx = l / nx;
  const sz = w / nz;
  // The corners are shared, jittered inside, so the flags are uneven yet leave even joints.
  const corner: Vec3[][] = [];
  for (let i = 0; i <= nx; i++) {
    corner.push([]);
    for (let j = 0; j <= nz; j++) {
      const inner = i > 0 && i < nx && j > 0 && j < nz;
      const jx = inner ? (k.rng() - 0.5) * sx * 0.4 : 0;
      const jz = inner ? (k.rng() - 0.5) * sz * 0.4 : 0;
      corner[i].push([-l / 2 + i * sx + jx, 0, -w / 2 + j * sz + jz]);
    }
  }
  for (let i = 0; i < nx; i++)
    for (let j = 0; j < nz; j++) {
      const quad = [corner[i][j], corner[i + 1][j], corner[i + 1][j + 1], corner[i][j + 1]];
      const cx = quad.reduce((s, p) => s + p[0], 0) / 4;
      const cz = quad.reduce((s, p) => s + p[2], 0) / 4;
      // Each flag stands a little proud of its neighbours, its outline drawn in to leave the joint.
      const y = h - k.rng() * 0.015;
      const outline = quad.map((p): [number, number] => {
        const dx = p[0] - cx;
        const dz = p[2] - cz;
        const d = Math.hypot(dx, dz) || 1;
        return [p[0] - (dx / d) * FLAG_JOINT, p[2] - (dz / d) * FLAG_JOINT];
      });
      const pts: Vec3[] = outline.flatMap(([x, z]): Vec3[] => [
        [x, bed - 0.01, z],
        [x, y, z],
      ]);
      k.solidFromPoints('flag', FLAG_TINTS[(i * 2 + j * 3) % FLAG_TINTS.length], pts);
    }
}

/** A clump of reeds from a point: blades fanning out, the taller ones with a brown seed head. */
function reedClump(k: PartKit, at: Vec3, tall: number, blades: number, color: string): void {
  for (let i = 0; i < blades; i++) {
    const a = (i / blades) * Math.PI * 2 + k.rng();
    const lean = 0.08 + k.rng() * 0.12;
    const top = tall * (0.7 + k.rng() * 0.3);
    const tip: Vec3 = [at[0] + Math.cos(a) * lean, at[1] + top, at[2] + Math.sin(a) * lean];
    k.segment('reed', i % 2 ? color : 'foliage3', at, tip, 0.012, 3);
    if (i % 3 === 0) {
      const head: Vec3 = [tip[0], tip[1] - 0.12, tip[2]];
      k.segment('head', 'bark', head, [head[0], head[1] - 0.14, head[2]], 0.022, 5);
    }
  }
}

/** A reed-bed filter: a timber-edged basin of gravel planted with clumps of reeds, the inlet pipe at one end and an outlet riser at the other. */
function reedBed(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const edge = 0.25;
  for (const z of [-w / 2 + 0.05, w / 2 - 0.05])
    k.solidBox('edge', 'trunk', 0, edge / 2, z, l, edge, 0.1);
  for (const x of [-l / 2 + 0.05, l / 2 - 0.05])
    k.solidBox('edge', 'trunk', x, edge / 2, 0, 0.1, edge, w - 0.2);
  k.solidBox('gravel', 'rock', 0, edge - 0.04, 0, l - 0.2, 0.05, w - 0.2);
  const soil = row.colors[0];
  for (let i = 0; i < 5; i++)
    k.ball('stones', soil, [-l / 2 + 0.4 + i * 0.8, edge - 0.02, (i % 2 ? 1 : -1) * w * 0.3], 0.07);
  const cols = Math.max(2, Math.round((l - 0.3) / 0.45));
  const rows = Math.max(2, Math.round((w - 0.3) / 0.45));
  for (let i = 0; i < cols; i++)
    for (let j = 0; j < rows; j++) {
      const x = -l / 2 + 0.3 + ((l - 0.6) * (i + 0.5 * (j % 2))) / cols;
      const z = -w / 2 + 0.3 + ((w - 0.6) * j) / (rows - 1);
      reedClump(k, [x, edge - 0.02, z], h - edge - 0.04, 6, row.colors[1]);
    }
  // The grey water comes in by a pipe over the end board; a capped riser lets it out at the other.
  k.segment('inlet', 'iron', [-l / 2, edge + 0.08, 0], [-l / 2 + 0.5, edge + 0.02, 0], 0.05, 8);
  k.cylY('riser', 'white', l / 2 - 0.3, edge - 0.04, -w * 0.28, 0.06, 0.06, 0.45, 10);
  k.cylY('cap', 'charcoal', l / 2 - 0.3, edge + 0.41, -w * 0.28, 0.075, 0.075, 0.04, 10);
}

/** The outline of a stock tank's oval at height y: half circles of radius r joined by straight sides `half` from the centre. */
function ovalRing(cx: number, y: number, half: number, r: number, n = 24): Vec3[] {
  const pts: Vec3[] = [];
  for (let i = 0; i <= n; i++) {
    const a = (i / n) * Math.PI * 2;
    pts.push([cx + Math.cos(a) * r + Math.sign(Math.cos(a)) * half, y, Math.sin(a) * r]);
  }
  return pts;
}

/** A cold plunge: an oval stock tank brim-full under its rolled rim, the chiller at one end with its fan and hoses, a step at the front. */
function plungeTub(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const steel = row.colors[0];
  const chiller = 0.36;
  const tankL = l - chiller - 0.04;
  const cx = -l / 2 + tankL / 2;
  const r = w * 0.42;
  const half = tankL / 2 - r;
  const wall = h - 0.03;
  k.solidFromPoints('tank', steel, [
    ...ovalRing(cx, 0, half, r - 0.01),
    ...ovalRing(cx, wall * 0.9, half, r),
  ]);
  k.solidFromPoints('water', row.colors[1], [
    ...ovalRing(cx, wall * 0.9, half, r - 0.025),
    ...ovalRing(cx, wall * 0.94, half, r - 0.025),
  ]);
  const ring = (y: number, tube: number, name: string): void => {
    const pts = ovalRing(cx, y, half, r);
    for (let i = 0; i + 1 < pts.length; i++) k.segment(name, steel, pts[i], pts[i + 1], tube, 5);
  };
  ring(h - 0.025, 0.025, 'rim');
  for (const f of [0.25, 0.5, 0.72]) ring(wall * f, 0.012, 'rib');
  // The chiller: a box with a round fan grille on its top and two hoses over the rim.
  const bx = l / 2 - chiller / 2;
  const bh = h * 0.62;
  k.solidBox('chiller', 'white', bx, bh / 2, -w * 0.12, chiller, bh, w * 0.6);
  k.cylY('fan', 'charcoal', bx, bh, -w * 0.12, chiller * 0.36, chiller * 0.36, 0.015, 14);
  k.solidBox('vents', 'frame', bx, bh * 0.5, w * 0.18 + 0.005, chiller * 0.7, bh * 0.5, 0.01);
  for (const dz of [-0.08, 0.08]) {
    const out: Vec3 = [bx - chiller / 2, bh * 0.7, -w * 0.12 + dz];
    const over: Vec3 = [cx + tankL / 2 - 0.05, h + 0.01, dz * 0.6];
    k.segment('hose', 'rubber', out, [out[0] - 0.04, h - 0.02, out[2]], 0.018, 6);
    k.segment('hose', 'rubber', [out[0] - 0.04, h - 0.02, out[2]], over, 0.018, 6);
  }
  k.solidBox('step', 'timber', cx - tankL * 0.15, 0.11, w / 2 - 0.04, tankL * 0.4, 0.22, 0.08);
}

/** The forms drawn here, by the form name a props row gives. */
export const GROUND_FORMS = {
  boardwalk,
  flagstones,
  reedBed,
  plungeTub,
} satisfies Record<string, Draw>;
