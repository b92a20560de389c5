// Stand-ins for growing under cover and on frames: a hoop house of bent stock panels under film,
// a trellis tunnel of arched panels grown over by vines, and a cold frame with one sash propped
// open. Each draws its thing at the row's size, length along x, width along z, front toward +z;
// the props builder fits the result to the row's box.
import { DEG, type Vec3 } from './palette';
import type { PartKit } from './kit';
import type { Draw, PropRow } from './props-table';
import { archPoints } from './props-garden';

/** Spacing of a stock panel's wires, drawn coarser than the real 15–20 cm so they read (m). */
const PANEL_MESH = 0.3;
/** Share of a hoop house's length left open at its front end, showing the panels and beds. */
const HOOP_OPEN = 0.36;

/** The wire grid of bent panels between x0 and x1: ribs across, wires along. */
function panelGrid(
  k: PartKit,
  metal: string,
  x0: number,
  x1: number,
  y: number,
  rz: number,
  ry: number,
): void {
  const ribs = Math.max(1, Math.round((x1 - x0) / PANEL_MESH));
  for (let j = 0; j <= ribs; j++) {
    const arc = archPoints(x0 + ((x1 - x0) * j) / ribs, y, rz, ry, 12);
    for (let i = 0; i + 1 < arc.length; i++) k.segment('rib', metal, arc[i], arc[i + 1], 0.012, 4);
  }
  const along = Math.max(4, Math.round((Math.PI * (rz + ry)) / 2 / PANEL_MESH));
  for (const [, py, pz] of archPoints(0, y, rz, ry, along))
    k.segment('wire', metal, [x0, py, pz], [x1, py, pz], 0.01, 4);
}

/** A hoop house: a timber base, bent stock panels over it, film drawn over the back and the front left open, beds of greens inside, a door frame at the front end. */
function panelHoop(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const metal = row.colors[1];
  const base = 0.2;
  for (const z of [-w / 2 + 0.04, w / 2 - 0.04])
    k.solidBox('base', 'timber', 0, base / 2, z, l, base, 0.08);
  for (const x of [-l / 2 + 0.04, l / 2 - 0.04])
    k.solidBox('base', 'timber', x, base / 2, 0, 0.08, base, w - 0.16);
  for (const z of [-w * 0.26, w * 0.26]) {
    k.solidBox('bed', 'soil', 0, 0.12, z, l - 0.4, 0.24, w * 0.3);
    for (let x = -l / 2 + 0.4; x < l / 2 - 0.3; x += 0.35)
      k.ball('greens', 'veg', [x, 0.3, z], [0.14, 0.1, 0.14]);
  }
  const rz = w / 2 - 0.04;
  const ry = h - base - 0.02;
  const open = l / 2 - l * HOOP_OPEN;
  k.solidFromPoints('film', row.colors[0], [
    ...archPoints(-l / 2 + 0.02, base, rz + 0.02, ry + 0.02),
    ...archPoints(open, base, rz + 0.02, ry + 0.02),
  ]);
  // The film is gathered into a batten where it stops; the panels show bare beyond it.
  const edge = archPoints(open, base, rz + 0.03, ry + 0.03);
  for (let i = 0; i + 1 < edge.length; i++)
    k.segment('batten', 'timber', edge[i], edge[i + 1], 0.03, 4);
  panelGrid(k, metal, open, l / 2 - 0.04, base, rz, ry);
  const x = l / 2 - 0.05;
  const door = 0.45;
  for (const z of [-door, door])
    k.solidBox('doorPost', 'timber', x, (h - 0.1) / 2, z, 0.08, h - 0.1, 0.08);
  k.solidBox('header', 'timber', x, h * 0.86, 0, 0.08, 0.08, 2 * door + 0.08);
}

/** A trellis tunnel: a bed along each side, arched panels over the path between them, vines climbing thick low and thinning over the top, squashes hanging inside. */
function trellisTunnel(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const bedW = 0.4;
  const bedH = 0.3;
  for (const s of [-1, 1]) {
    const z = s * (w / 2 - bedW / 2);
    k.solidBox('bed', 'timber', 0, bedH / 2, z, l, bedH, bedW);
    k.solidBox('soil', 'soil', 0, bedH, z, l - 0.08, 0.03, bedW - 0.08);
  }
  k.solidBox('path', 'canvasDark', 0, 0.015, 0, l - 0.1, 0.03, w - 2 * bedW - 0.04);
  const rz = w / 2 - bedW / 2;
  const ry = h - bedH - 0.06;
  panelGrid(k, row.colors[0], -l / 2 + 0.05, l / 2 - 0.05, bedH, rz, ry);
  // Leaves: dense up the sides from the beds, a few reaching across the top.
  const leaves = ['veg', 'foliage3', 'foliage2'];
  for (let x = -l / 2 + 0.15; x < l / 2 - 0.1; x += 0.28) {
    const arc = archPoints(x, bedH, rz + 0.04, ry + 0.04, 14);
    arc.forEach((p, i) => {
      const fromSide = Math.min(i, arc.length - 1 - i) / (arc.length / 2);
      if (k.rng() < fromSide * 0.85) return;
      const s = 0.13 + k.rng() * 0.06;
      k.ball('leaves', leaves[i % leaves.length], p, [s, s * 0.8, s]);
    });
  }
  for (let x = -l / 2 + 0.5; x < l / 2 - 0.3; x += 0.7) {
    const top = bedH + ry - 0.05;
    const z = (k.rng() - 0.5) * rz * 0.6;
    k.segment('stem', 'foliage', [x, top, z], [x, top - 0.25, z], 0.01, 3);
    k.ball('squash', x % 1.4 < 0.7 ? 'sun' : 'orange', [x, top - 0.38, z], [0.08, 0.14, 0.08]);
  }
}

/** A cold frame: a timber box sloping to the front, two glazed sashes hinged at the back, one propped open on a stick over rows of seedlings. */
function coldFrame(k: PartKit, row: PropRow, l: number, h: number, w: number): void {
  const wood = row.colors[0];
  const back = h * 0.5;
  const front = back * 0.6;
  const t = 0.04;
  for (const x of [-l / 2 + t / 2, l / 2 - t / 2])
    k.prism(
      'side',
      wood,
      [
        [-w / 2, 0],
        [w / 2, 0],
        [w / 2, front],
        [-w / 2, back],
      ],
      x - t / 2,
      x + t / 2,
    );
  k.solidBox('front', wood, 0, front / 2, w / 2 - t / 2, l, front, t);
  k.solidBox('back', wood, 0, back / 2, -w / 2 + t / 2, l, back, t);
  k.solidBox('soil', 'soil', 0, 0.04, 0, l - 2 * t, 0.08, w - 2 * t);
  for (let x = -l / 2 + 0.12; x < l / 2 - 0.05; x += 0.16)
    for (const z of [-w * 0.25, 0, w * 0.25])
      k.ball('seedling', 'veg', [x, 0.11, z], [0.06, 0.05, 0.06]);
  const len = Math.hypot(w, back - front);
  const slope = Math.atan2(back - front, w) / DEG;
  const sash = (cx: number, centre: Vec3, tilt: number): void => {
    const rot: Vec3 = [tilt, 0, 0];
    k.turnedBox('sash', wood, centre, [l / 2 - 0.02, 0.035, len], rot);
    const up: Vec3 = [0, Math.cos(tilt * DEG) * 0.02, Math.sin(tilt * DEG) * 0.02];
    const glassAt: Vec3 = [cx, centre[1] + up[1], centre[2] + up[2]];
    k.turnedBox('glass', row.colors[1], glassAt, [l / 2 - 0.1, 0.012, len - 0.08], rot);
    k.turnedBox('bar', wood, [cx, glassAt[1] + 0.004, glassAt[2]], [0.03, 0.016, len - 0.06], rot);
  };
  // Hinged at the back top edge: closed it lies on the slope; open it turns up about the hinge.
  const lx = -l / 4;
  sash(lx, [lx, (back + front) / 2 + 0.02, 0], slope);
  const rise = Math.asin(Math.min(1, (h - back - 0.04) / len)) / DEG;
  const ox = l / 4;
  const a = rise * DEG;
  sash(ox, [ox, back + 0.02 + (Math.sin(a) * len) / 2, -w / 2 + (Math.cos(a) * len) / 2], -rise);
  const tip: Vec3 = [
    ox + l * 0.18,
    back + Math.sin(a) * len * 0.85,
    -w / 2 + Math.cos(a) * len * 0.85,
  ];
  k.segment('prop', 'trunk', [ox + l * 0.18, front, w / 2 - t], tip, 0.015, 4);
}

/** The forms drawn here, by the form name a props row gives. */
export const COVER_FORMS = {
  panelHoop,
  trellisTunnel,
  coldFrame,
} satisfies Record<string, Draw>;
