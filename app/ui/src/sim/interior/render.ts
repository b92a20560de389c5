// Drawing a fit-out into its home's 3D object: a block model per product at its floor spot,
// the stove pipe of a wood heater, the panels on the roof and the ground rack; and, inside the
// editor, the measured floor grid, see-through walls, posts, no-go areas, door swings and the
// clearances of the selected item.
import {
  BoxGeometry,
  BufferGeometry,
  CanvasTexture,
  ConeGeometry,
  CylinderGeometry,
  Float32BufferAttribute,
  Group,
  LineBasicMaterial,
  LineSegments,
  Mesh,
  MeshBasicMaterial,
  MeshStandardMaterial,
  Raycaster,
  Sprite,
  SpriteMaterial,
  Vector3,
  type Material,
  type Object3D,
} from 'three';
import { RoundedBoxGeometry } from 'three/examples/jsm/geometries/RoundedBoxGeometry.js';
import type { DetailRecord } from '../models/detailed';
import type { FitItem, FitOut } from '../types';
import { fitIssues } from './fit';
import { meshRoofSlots } from './meshslots';
import { productById } from './products';
import { RACK_TILT, rackSize, roofPlanCells, stoveFlues, type FluePoint } from './roofslots';
import {
  baseHeight,
  ceilingAt,
  clearanceBoxes,
  doorSwingBox,
  itemBox,
  parseInteriorSpec,
  type InteriorSpec,
} from './spec';
import type { InteriorProduct, NeedId } from './types';

const DEG = Math.PI / 180;
const FIT_GROUP = 'fitout';
const OVERLAY_GROUP = 'fit-overlay';
const ZONES_GROUP = 'fit-zones';
/** Pipe radii and how far they reach past roofs and walls. */
const TENT_PIPE_R = 0.035;
const PIPE_R = 0.05;
const PLAN_PIPE_ABOVE_RIDGE = 0.8;
const WALL_FLUE_OUT = 0.3;
const WALL_FLUE_DROP = 0.35;
const WALL_FLUE_RISE = 0.9;
const CROWN_CLEAR = 0.61;
const CEILING_CLEAR = 0.45;
const RIDGE_CLEAR = 0.15;
const ROOF_CLEAR = 0.9;
const ROOF_PANEL_LIFT = 0.06;
/** The floor's depth label stands this far out from its side (m). */
const DEPTH_LABEL_OUT = 0.3;
const RACK_LEG_SPAN = 2.4;
const GRID_STEP = 0.1;
const ROUND_SEGMENTS = 96;
const WALL_LOW = 0.9;
const FAIL_TINT = 0xd9534f;
/** Parts of a model the flue ray passes through. */
const NOT_ROOF = /foliage|leaves|leaf|bark|_glow/i;

const NEED_COLOURS: Partial<Record<NeedId, number>> = {
  sleep: 0x8fa6c9,
  cold: 0xe8e8e8,
  kitchen: 0xb08a5a,
  cook: 0x2b2b2b,
  heat: 0x3a3a3a,
  toilet: 0xf2f2f2,
  hotwater: 0xc9c9c9,
  battery: 0x3f6fb5,
  inverter: 0x2f5f9f,
  cool: 0xdfe6ea,
};
const GENERIC_COLOUR = 0x9a9a9a;

const materials = new Map<string, Material>();

/** What an item's drawing was drawn from, kept on it so a move can tell what to draw again. */
interface DrawnItem {
  fitIndex: number;
  pid: string;
  rot: number;
  failed: boolean;
}
/** Where a stove's pipe was drawn from, kept on the pipe. */
interface DrawnPipe {
  pipeOf: number;
  at: string;
}

/** A shared material by colour, roughness, metalness and see-through; never disposed with a drawing. */
function material(colour: number, roughness = 0.7, metalness = 0, overlay = false): Material {
  const key = `${colour}|${roughness}|${metalness}|${overlay ? 1 : 0}`;
  let m = materials.get(key);
  if (!m) {
    const s = new MeshStandardMaterial({ color: colour, roughness, metalness });
    if (overlay) {
      s.transparent = true;
      s.opacity = 0.85;
      s.depthTest = false;
    }
    materials.set(key, s);
    m = s;
  }
  return m;
}

function flatMaterial(colour: number, opacity: number): Material {
  const key = `flat|${colour}|${opacity}`;
  let m = materials.get(key);
  if (!m) {
    m = new MeshStandardMaterial({
      color: colour,
      transparent: true,
      opacity,
      depthWrite: false,
      roughness: 1,
    });
    materials.set(key, m);
  }
  return m;
}

/**
 * A see-through tint for an area lying on the floor: it takes no light (flat on the floor, lit
 * or not it shows one colour), which saves a software renderer most of its cost over the floor.
 */
function floorTint(colour: number, opacity: number): Material {
  const key = `tint|${colour}|${opacity}`;
  let m = materials.get(key);
  if (!m) {
    m = new MeshBasicMaterial({ color: colour, transparent: true, opacity, depthWrite: false });
    materials.set(key, m);
  }
  return m;
}

function block(w: number, h: number, d: number, mat: Material, rounded = true): Mesh {
  const r = Math.min(0.03, w / 4, h / 4, d / 4);
  const g = rounded && r > 0.005 ? new RoundedBoxGeometry(w, h, d, 2, r) : new BoxGeometry(w, h, d);
  return new Mesh(g, mat);
}

/** A block model of a product, its base at 0, its back toward +z's opposite (the floor's +y). */
function productModel(p: InteriorProduct, colour: number, overlay: boolean): Group {
  const g = new Group();
  const mat = material(colour, 0.7, 0, overlay);
  const dark = material(0x333333, 0.6, 0.2, overlay);
  const add = (m: Mesh, y: number, z = 0) => {
    m.position.set(0, y, z);
    g.add(m);
  };
  const { w, d, h } = p;
  switch (p.need) {
    case 'sleep': {
      const base = Math.max(0.05, h - 0.25);
      add(block(w, base, d, material(0x8a6a48, 0.8, 0, overlay)), base / 2);
      add(block(w * 0.98, h - base, d * 0.98, mat), base + (h - base) / 2);
      break;
    }
    case 'kitchen':
      add(block(w, h - 0.04, d, mat), (h - 0.04) / 2);
      add(block(w, 0.04, d, material(0xc89b63, 0.5, 0, overlay), false), h - 0.02);
      break;
    case 'heat':
      add(block(w, h * 0.8, d, mat), h * 0.2 + (h * 0.8) / 2);
      add(block(w * 0.2, h * 0.2, d * 0.2, dark, false), h * 0.1);
      break;
    case 'cold':
      add(block(w, h, d, mat), h / 2);
      add(block(0.02, h * 0.4, 0.03, dark, false), h * 0.6, d / 2 + 0.015);
      break;
    default:
      add(block(w, h, d, mat), h / 2);
  }
  return g;
}

/** An item's main colour: its need's, or red when it fails a fit check. */
function tintOf(p: InteriorProduct, failed: boolean): number {
  return failed ? FAIL_TINT : (NEED_COLOURS[p.need] ?? GENERIC_COLOUR);
}

/** Gives a drawn item the main colour of its new fit, its other parts kept. */
function retint(drawn: Object3D, p: InteriorProduct, failed: boolean, overlay: boolean): void {
  const from = material(tintOf(p, !failed), 0.7, 0, overlay);
  const to = material(tintOf(p, failed), 0.7, 0, overlay);
  drawn.traverse((o) => {
    if (o instanceof Mesh && o.material === from) o.material = to;
  });
  (drawn.userData as DrawnItem).failed = failed;
}

/** An item's model at its floor spot; its front faces the floor's −y unrotated. */
function itemObject(
  spec: InteriorSpec,
  item: FitItem,
  items: readonly FitItem[],
  p: InteriorProduct,
  failed: boolean,
  overlay: boolean,
): Object3D {
  const m = productModel(p, tintOf(p, failed), overlay);
  m.position.set(item.x, spec.floor.z + baseHeight(p, item, items, productById), -item.y);
  // Unrotated the back faces the floor's +y, which is the model's −z: the block's front is +z.
  m.rotation.y = item.rot * DEG;
  Object.assign(m.userData, {
    fitIndex: items.indexOf(item),
    pid: item.pid,
    rot: item.rot,
    failed,
  } satisfies DrawnItem);
  if (overlay) m.renderOrder = 10;
  return m;
}

function cylinderBetween(a: Vector3, b: Vector3, r: number, mat: Material): Mesh {
  const len = a.distanceTo(b);
  const m = new Mesh(new CylinderGeometry(r, r, len, 12), mat);
  m.position.copy(a).add(b).multiplyScalar(0.5);
  m.quaternion.setFromUnitVectors(new Vector3(0, 1, 0), b.clone().sub(a).normalize());
  return m;
}

const roofHits = new Map<string, number | null>();
const ray = new Raycaster();

/** The height of the model's roof over a point of its frame, by a ray cast down (cached). */
function roofHeightAt(obj: Object3D, detail: DetailRecord, x: number, z: number): number | null {
  const near = detail.lod?.levels[0]?.object;
  if (!near) return null;
  const id = String((obj.userData as { modelId?: string }).modelId ?? '');
  const key = `${id}|${obj.scale.x.toFixed(3)},${obj.scale.y.toFixed(3)},${obj.scale.z.toFixed(3)}|${x.toFixed(2)},${z.toFixed(2)}`;
  if (roofHits.has(key)) return roofHits.get(key) ?? null;
  obj.updateMatrixWorld(true);
  const from = obj.localToWorld(new Vector3(x / obj.scale.x, 1000, z / obj.scale.z));
  ray.set(from, new Vector3(0, -1, 0));
  const hit = ray
    .intersectObject(near, true)
    .find((h) => !NOT_ROOF.test(h.object.name) && h.object.visible);
  const y = hit ? obj.worldToLocal(hit.point.clone()).y * obj.scale.y : null;
  roofHits.set(key, y);
  return y;
}

/** The pipe of a wood heater: straight up through a roof, or out through a yurt's wall and up. */
function stovePipe(
  obj: Object3D,
  detail: DetailRecord,
  spec: InteriorSpec,
  item: FitItem,
  p: InteriorProduct,
  top: number,
  overlay: boolean,
): Group {
  const g = new Group();
  const r = p.tentStove ? TENT_PIPE_R : PIPE_R;
  const mat = material(0x222222, 0.5, 0.6, overlay);
  const fz = spec.floor.z;
  const at = (x: number, y: number, fy: number) => new Vector3(x, fz + y, -fy);
  const pts: Vector3[] = [at(item.x, top, item.y)];
  const plan = detail.roofPlan;
  if (plan)
    pts.push(at(item.x, (plan.ridge_z ?? spec.ceiling_at_ridge) + PLAN_PIPE_ABOVE_RIDGE, item.y));
  else if (spec.flue === 'wall' && spec.round !== undefined) {
    const dist = Math.hypot(item.x, item.y) || 1;
    const [ux, uy] = [item.x / dist, item.y / dist];
    const out = spec.round + WALL_FLUE_OUT;
    const y1 = Math.min(ceilingAt(spec, item.y, item.x) - WALL_FLUE_DROP, top + WALL_FLUE_RISE);
    pts.push(at(item.x, y1, item.y), at(ux * out, y1, uy * out));
    pts.push(at(ux * out, spec.ceiling_at_ridge + CROWN_CLEAR, uy * out));
  } else {
    const roof = roofHeightAt(obj, detail, item.x, -item.y);
    const up = Math.max(
      ceilingAt(spec, item.y, item.x) + CEILING_CLEAR,
      spec.ceiling_at_ridge + RIDGE_CLEAR,
      roof === null ? -Infinity : roof - fz + ROOF_CLEAR,
    );
    pts.push(at(item.x, up, item.y));
  }
  for (let i = 1; i < pts.length; i++) g.add(cylinderBetween(pts[i - 1], pts[i], r, mat));
  const cap = new Mesh(new ConeGeometry(r * 2.4, r * 2.4, 12), mat);
  cap.position.copy(pts[pts.length - 1]).add(new Vector3(0, r * 1.6, 0));
  g.add(cap);
  return g;
}

function panelMesh(pw: number, ps: number): Mesh {
  const m = new Mesh(new BoxGeometry(pw, 0.035, ps), material(0x1d2c4a, 0.35, 0.3));
  m.name = 'fit-panel';
  return m;
}

/** The first of a model's mesh slots the fit-out's panels fill. */
function meshPanels(
  obj: Object3D,
  detail: DetailRecord,
  count: number,
  product: InteriorProduct,
  flues: FluePoint[],
): Group {
  const g = new Group();
  const found = meshRoofSlots(obj, detail, product, flues);
  if (!found) return g;
  for (const slot of found.slots.slice(0, count)) {
    const panel = panelMesh(found.pw, found.ps);
    panel.position.copy(slot.p);
    panel.quaternion.copy(slot.q);
    g.add(panel);
  }
  return g;
}

/** The panels on the roof: on a roof plan's cells at its pitch, else in the model's mesh slots. */
function roofPanels(
  obj: Object3D,
  detail: DetailRecord,
  fit: FitOut,
  product: InteriorProduct,
  flues: FluePoint[],
): Group {
  const plan = detail.roofPlan;
  if (!fit.solar) return new Group();
  if (!plan) return meshPanels(obj, detail, fit.solar.count, product, flues);
  const g = new Group();
  const { cells, pw, ps } = roofPlanCells(plan, product, flues, fit.solar.count);
  const pitch = plan.pitch_deg * DEG;
  const side = Math.sign(plan.solar_side ?? 1) || 1;
  const m = (plan.rib_top ?? 0) + ROOF_PANEL_LIFT;
  const ridge = plan.ridge_z ?? 0;
  for (const c of cells) {
    const panel = panelMesh(pw, ps);
    panel.position.set(
      c.x,
      ridge - c.s * Math.sin(pitch) + m * Math.cos(pitch),
      -side * (c.s * Math.cos(pitch) + m * Math.sin(pitch)),
    );
    panel.rotation.x = side * pitch;
    g.add(panel);
  }
  return g;
}

/** A two-row rack of panels tilted 30° on grey legs and rails, centred on its spot. */
export function rackObject(n: number, product: InteriorProduct): Group {
  const g = new Group();
  g.name = 'fit-rack';
  const { cols, w, d } = rackSize(n, product);
  const metal = material(0x9aa0a6, 0.5, 0.7);
  const tilt = RACK_TILT * DEG;
  const rowDepth = (product.d + 0.02) * Math.cos(tilt);
  for (let row = 0; row < 2; row++) {
    const z = -d / 2 + 0.2 + rowDepth / 2 + row * rowDepth;
    const inRow = row === 0 ? Math.min(cols, n) : Math.max(0, n - cols);
    for (let i = 0; i < inRow; i++) {
      const panel = panelMesh(product.w, product.d);
      panel.position.set(
        -w / 2 + 0.1 + product.w / 2 + i * (product.w + 0.02),
        0.5 + row * 0.35,
        z,
      );
      panel.rotation.x = -tilt;
      g.add(panel);
    }
  }
  const legs = Math.max(2, Math.ceil(w / RACK_LEG_SPAN) + 1);
  for (let i = 0; i < legs; i++) {
    const x = -w / 2 + (i * w) / (legs - 1);
    for (const [z, h] of [
      [-d / 2 + 0.2, 0.5],
      [d / 2 - 0.2, 1.1],
    ])
      g.add(cylinderBetween(new Vector3(x, 0, z), new Vector3(x, h, z), 0.025, metal));
  }
  for (const [z, h] of [
    [-d / 2 + 0.2, 0.5],
    [d / 2 - 0.2, 1.1],
  ])
    g.add(cylinderBetween(new Vector3(-w / 2, h, z), new Vector3(w / 2, h, z), 0.02, metal));
  return g;
}

function unscaled(obj: Object3D, g: Group): Group {
  g.scale.set(1 / (obj.scale.x || 1), 1 / (obj.scale.y || 1), 1 / (obj.scale.z || 1));
  return g;
}

/** The indexes of a fit-out's items that fail a fit check. */
function failedItems(spec: InteriorSpec, fit: FitOut): Set<number> {
  return new Set(
    fitIssues(spec, fit.items, fit.fixtures)
      .filter((x) => x.level === 'fail')
      .map((x) => x.index),
  );
}

/** A wood heater's pipe, tagged with the spot and height it was drawn for; null for other items. */
function pipeFor(
  obj: Object3D,
  detail: DetailRecord,
  spec: InteriorSpec,
  fit: FitOut,
  i: number,
  overlay: boolean,
): Object3D | null {
  const item = fit.items[i];
  const p = productById(item.pid);
  if (!p || p.need !== 'heat' || !(p.fuel ?? '').startsWith('Wood')) return null;
  const top = itemBox(p, item, fit.items, productById).z1;
  const pipe = stovePipe(obj, detail, spec, item, p, top, overlay);
  Object.assign(pipe.userData, { pipeOf: i, at: pipeSpot(fit, i) } satisfies DrawnPipe);
  return pipe;
}

function pipeSpot(fit: FitOut, i: number): string {
  const item = fit.items[i];
  const p = productById(item.pid)!;
  return `${item.x},${item.y},${itemBox(p, item, fit.items, productById).z1}`;
}

/** What a fit-out's drawing holds apart from where its items stand and how they fit. */
function layoutKey(fit: FitOut, outside: boolean, detail: DetailRecord | undefined): string {
  const items = fit.items.map((i) => i.pid);
  return JSON.stringify({ ...fit, items }) + (outside ? '' : '|inside') + (detail?.lod ? '|l' : '');
}

/**
 * Brings an inside drawing of the same things up to date in place, as a drag step needs: items
 * are set at their spots, heights (a cooktop leaves its counter) and turns, an item whose fit
 * changed takes its new tint, and a stove's pipe follows its stove. Answers false when the
 * drawing holds other items than the fit-out.
 */
function updateInPlace(
  obj: Object3D,
  detail: DetailRecord,
  spec: InteriorSpec,
  fit: FitOut,
  g: Object3D,
): boolean {
  const failed = failedItems(spec, fit);
  const overlay = g.userData.overlay === true;
  for (const c of [...g.children]) {
    const u = c.userData as Partial<DrawnItem & DrawnPipe>;
    if (typeof u.pipeOf === 'number') {
      if (!fit.items[u.pipeOf]) return false;
      if (u.at === pipeSpot(fit, u.pipeOf)) continue;
      g.remove(c);
      dropDrawing(c);
      const pipe = pipeFor(obj, detail, spec, fit, u.pipeOf, overlay);
      if (pipe) g.add(pipe);
      continue;
    }
    if (typeof u.fitIndex !== 'number') continue;
    const item = fit.items[u.fitIndex];
    const p = item ? productById(item.pid) : undefined;
    if (!item || !p || item.pid !== u.pid) return false;
    c.position.set(item.x, spec.floor.z + baseHeight(p, item, fit.items, productById), -item.y);
    c.rotation.y = item.rot * DEG;
    u.rot = item.rot;
    if (failed.has(u.fitIndex) !== u.failed) retint(c, p, failed.has(u.fitIndex), overlay);
  }
  return true;
}

/**
 * Draws a fit-out into a home's object; nothing is redrawn while the fit-out and the view are
 * what was drawn last (and the model's detail has not arrived since). Outside, the roof panels
 * show; inside a see-through shell, everything but the rack is drawn over the walls. Inside,
 * where only spots, turns and fits changed since the last drawing (a drag step), the drawing is
 * updated in place rather than drawn again.
 */
export function renderFitOut(
  obj: Object3D,
  detail: DetailRecord | undefined,
  fit: FitOut | undefined,
  outside = true,
): void {
  const data = obj.userData as { fitKey?: string };
  // The loaded model's roof holds the mesh slots: its arrival draws the panels again.
  const key =
    JSON.stringify(fit ?? null) + (outside ? '' : '|inside') + (detail?.lod ? '|loaded' : '');
  if (data.fitKey === key) return;
  const old = obj.getObjectByName(FIT_GROUP);
  const spec = parseInteriorSpec(detail?.interior);
  if (
    old &&
    spec &&
    fit &&
    detail &&
    !outside &&
    old.userData.layout === layoutKey(fit, outside, detail)
  ) {
    if (updateInPlace(obj, detail, spec, fit, old)) {
      data.fitKey = key;
      return;
    }
  }
  if (old) {
    obj.remove(old);
    dropDrawing(old);
  }
  // Drawn again once the model's detail (and so its interior) arrives.
  if (!spec || !fit || !detail) {
    delete data.fitKey;
    return;
  }
  data.fitKey = key;
  const g = unscaled(obj, new Group());
  g.name = FIT_GROUP;
  const overlay = !outside && spec.shell;
  g.userData.layout = layoutKey(fit, outside, detail);
  g.userData.overlay = overlay;
  const failed = failedItems(spec, fit);
  fit.items.forEach((item, i) => {
    const p = productById(item.pid);
    if (!p) return;
    g.add(itemObject(spec, item, fit.items, p, failed.has(i), overlay));
    const pipe = pipeFor(obj, detail, spec, fit, i, overlay);
    if (pipe) g.add(pipe);
  });
  const panel = fit.solar ? productById(fit.solar.pid) : undefined;
  if (panel && fit.solar) {
    const flues = stoveFlues(spec, fit.items, detail.roofPlan !== undefined);
    if (outside) g.add(roofPanels(obj, detail, fit, panel, flues));
    const ground = fit.solar.ground;
    if (ground && ground.n > 0) {
      // The rack's spot is in the home's frame, its height from the home's base.
      const rack = rackObject(ground.n, panel);
      rack.position.set(ground.x, ground.y, ground.z);
      rack.rotation.y = ground.rot * DEG;
      g.add(rack);
    }
  }
  obj.add(g);
}

// ---- the editor's overlay

/** A text label as a sprite; none where the page cannot draw text (no 2D canvas). */
function label(text: string, size = 0.18): Sprite | null {
  const canvas = document.createElement('canvas');
  const ctx = canvas.getContext?.('2d');
  if (!ctx) return null;
  const font = 28;
  ctx.font = `600 ${font}px sans-serif`;
  canvas.width = Math.ceil(ctx.measureText(text).width) + 16;
  canvas.height = font + 12;
  ctx.font = `600 ${font}px sans-serif`;
  ctx.fillStyle = 'rgba(20,24,28,0.72)';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.fillStyle = '#fff';
  ctx.textBaseline = 'middle';
  ctx.fillText(text, 8, canvas.height / 2);
  const s = new Sprite(new SpriteMaterial({ map: new CanvasTexture(canvas), depthTest: false }));
  s.scale.set((size * canvas.width) / canvas.height, size, 1);
  s.renderOrder = 20;
  return s;
}

function lines(points: number[], colour: number, opacity: number): LineSegments {
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute(points, 3));
  return new LineSegments(
    g,
    new LineBasicMaterial({ color: colour, transparent: true, opacity, depthTest: false }),
  );
}

/** A flat rectangle on the floor in floor coordinates. */
function floorRect(x0: number, x1: number, y0: number, y1: number, z: number, mat: Material): Mesh {
  const m = new Mesh(new BoxGeometry(x1 - x0, 0.004, y1 - y0), mat);
  m.position.set((x0 + x1) / 2, z, -(y0 + y1) / 2);
  m.renderOrder = 5;
  return m;
}

/** "<feet> ft <inches> in" from metres rounded to whole inches. */
export function feetInches(m: number): string {
  const inches = Math.round(m / 0.0254);
  return `${Math.floor(inches / 12)} ft ${inches % 12} in`;
}

function gridLines(spec: InteriorSpec, z: number): { fine: number[]; bold: number[] } {
  const f = spec.floor;
  const r = spec.round;
  const fine: number[] = [];
  const bold: number[] = [];
  const half = (v: number) => (r === undefined ? undefined : Math.sqrt(Math.max(0, r * r - v * v)));
  let k = 0;
  for (let x = f.x0; x <= f.x1 + 1e-9; x += GRID_STEP, k++) {
    const h = half(x);
    const [a, b] = h === undefined ? [f.y0, f.y1] : [-h, h];
    (k % 5 === 0 ? bold : fine).push(x, z, -a, x, z, -b);
  }
  k = 0;
  for (let y = f.y0; y <= f.y1 + 1e-9; y += GRID_STEP, k++) {
    const h = half(y);
    const [a, b] = h === undefined ? [f.x0, f.x1] : [-h, h];
    (k % 5 === 0 ? bold : fine).push(a, z, -y, b, z, -y);
  }
  return { fine, bold };
}

function wallHeight(spec: InteriorSpec): number {
  return Math.min(WALL_LOW, spec.ceiling_at_wall > 0.2 ? spec.ceiling_at_wall : 0.5);
}

function shellWalls(spec: InteriorSpec, z: number, g: Group): void {
  const h = wallHeight(spec);
  const t = spec.wall_thickness || 0.05;
  const mat = flatMaterial(0xd8d2c4, 0.35);
  const f = spec.floor;
  const doors = spec.openings.filter((o) => o.kind === 'door');
  if (spec.round !== undefined) {
    const r = spec.round;
    const door = doors[0];
    // The door's centre angle on the circle and its half-width in radians.
    const doorAt = door ? doorAngle(spec, door) : null;
    const gap = door ? door.w / 2 / r : 0;
    for (let i = 0; i < ROUND_SEGMENTS; i++) {
      const a = ((i + 0.5) / ROUND_SEGMENTS) * 2 * Math.PI;
      if (doorAt !== null && Math.abs(Math.atan2(Math.sin(a - doorAt), Math.cos(a - doorAt))) < gap)
        continue;
      const seg = new Mesh(new BoxGeometry((2 * Math.PI * r) / ROUND_SEGMENTS, h, t), mat);
      seg.position.set(Math.cos(a) * r, z + h / 2, -Math.sin(a) * r);
      seg.rotation.y = a + Math.PI / 2;
      g.add(seg);
    }
    return;
  }
  const walls: [string, number, number, number, number][] = [
    ['-Y', f.x0, f.x1, f.y0, f.y0],
    ['+Y', f.x0, f.x1, f.y1, f.y1],
    ['-X', f.x0, f.x0, f.y0, f.y1],
    ['+X', f.x1, f.x1, f.y0, f.y1],
  ];
  for (const [face, x0, x1, y0, y1] of walls) {
    const alongX = face === '-Y' || face === '+Y';
    const [lo, hi] = alongX ? [x0, x1] : [y0, y1];
    const cuts = doors
      .filter((d) => d.face === face)
      .map((d) => [d.u - d.w / 2, d.u + d.w / 2] as const)
      .sort((a, b) => a[0] - b[0]);
    let from = lo;
    for (const [a, b] of [...cuts, [hi, hi] as const]) {
      if (a > from) {
        const len = a - from;
        const mid = (from + a) / 2;
        const m = new Mesh(new BoxGeometry(alongX ? len : t, h, alongX ? t : len), mat);
        m.position.set(alongX ? mid : x0, z + h / 2, alongX ? -y0 : -mid);
        g.add(m);
      }
      from = Math.max(from, b);
    }
  }
}

function doorAngle(spec: InteriorSpec, d: { face: string; u: number }): number {
  const r = spec.round ?? 0;
  if (d.face === '+X') return Math.atan2(d.u, r);
  if (d.face === '-X') return Math.atan2(d.u, -r);
  if (d.face === '+Y') return Math.atan2(r, d.u);
  return Math.atan2(-r, d.u);
}

/** The floor grid, walls, posts, no-go areas, door swings and sizes for the editor. */
export function fitOverlay(spec: InteriorSpec): Group {
  const g = new Group();
  g.name = OVERLAY_GROUP;
  const z = spec.floor.z + 0.006;
  const f = spec.floor;
  const { fine, bold } = gridLines(spec, z);
  g.add(lines(fine, 0xffffff, 0.25), lines(bold, 0xffffff, 0.6));
  if (spec.round !== undefined) {
    const pts: number[] = [];
    for (let i = 0; i < ROUND_SEGMENTS; i++) {
      const a0 = (i / ROUND_SEGMENTS) * 2 * Math.PI;
      const a1 = ((i + 1) / ROUND_SEGMENTS) * 2 * Math.PI;
      const r = spec.round;
      pts.push(Math.cos(a0) * r, z, -Math.sin(a0) * r, Math.cos(a1) * r, z, -Math.sin(a1) * r);
    }
    g.add(lines(pts, 0xffffff, 0.8));
  }
  if (spec.shell) {
    g.add(floorRect(f.x0, f.x1, f.y0, f.y1, spec.floor.z - 0.002, floorTint(0x6b5a45, 0.5)));
    shellWalls(spec, spec.floor.z, g);
  }
  for (const post of spec.posts ?? []) {
    const m = new Mesh(
      new CylinderGeometry(post.r, post.r, spec.ceiling_at_ridge, 12),
      material(0x7a5a3a),
    );
    m.position.set(post.x, spec.floor.z + spec.ceiling_at_ridge / 2, -post.y);
    g.add(m);
    const l = label(post.name);
    if (l) {
      l.position.set(post.x, spec.floor.z + 1.2, -post.y);
      g.add(l);
    }
  }
  for (const k of spec.keepClear ?? []) {
    g.add(floorRect(k.x0, k.x1, k.y0, k.y1, z, floorTint(0xd9534f, 0.35)));
    const l = label(k.name);
    if (l) {
      l.position.set((k.x0 + k.x1) / 2, z + 0.2, -(k.y0 + k.y1) / 2);
      g.add(l);
    }
  }
  for (const d of spec.openings.filter((o) => o.kind === 'door')) {
    const b = doorSwingBox(spec, d);
    g.add(floorRect(b.x0, b.x1, b.y0, b.y1, z, floorTint(0xf0ad4e, 0.35)));
    const l = label(spec.kind === 'canvas' ? 'doorway' : 'door swing', 0.14);
    if (l) {
      l.position.set((b.x0 + b.x1) / 2, z + 0.15, -(b.y0 + b.y1) / 2);
      g.add(l);
    }
  }
  const width = f.x1 - f.x0;
  const across = spec.round !== undefined ? 'across ' : '';
  const wl = label(`${across}${width.toFixed(2)} m · ${feetInches(width)}`);
  if (wl) {
    wl.position.set((f.x0 + f.x1) / 2, z, -(f.y0 - 0.35));
    g.add(wl);
  }
  if (spec.round === undefined) {
    const depth = f.y1 - f.y0;
    const dl = label(`${depth.toFixed(2)} m · ${feetInches(depth)}`);
    if (dl) {
      // Turned to read along the side it measures: lying across, it reached past the framed
      // floor's margin and under the editor's left panel.
      dl.material.rotation = Math.PI / 2;
      dl.position.set(f.x0 - DEPTH_LABEL_OUT, z, -(f.y0 + f.y1) / 2);
      g.add(dl);
    }
  }
  return g;
}

/** The clearances of the selected item on the floor: red when its issues mention them, else green. */
function fitZones(spec: InteriorSpec, fit: FitOut, index: number, bad: boolean): Group {
  const g = new Group();
  g.name = ZONES_GROUP;
  const item = fit.items[index];
  const p = item ? productById(item.pid) : undefined;
  if (!item || !p) return g;
  const mat = floorTint(bad ? 0xd9534f : 0x5cb85c, 0.35);
  const box = itemBox(p, item, fit.items, productById);
  const z = spec.floor.z + 0.008;
  for (const c of clearanceBoxes(p, box, item.rot))
    if (c.side !== 'above') g.add(floorRect(c.box.x0, c.box.x1, c.box.y0, c.box.y1, z, mat));
  const l = label(`${p.brand} · ${Math.round(p.w * 100)} x ${Math.round(p.d * 100)} cm`, 0.14);
  if (l) {
    l.position.set(item.x, spec.floor.z + box.z1 + 0.25, -item.y);
    g.add(l);
  }
  return g;
}

/**
 * Shows the selected item's clearances on a home's floor, or none when nothing is selected. The
 * zones drawn for the same item, turn, height and fit are moved with the item rather than drawn
 * again: a drag step would otherwise make a new label texture each time.
 */
export function drawFitZones(
  obj: Object3D,
  spec: InteriorSpec,
  fit: FitOut,
  index: number,
  issues: readonly { index: number; msg: string }[],
): void {
  const item = fit.items[index];
  const p = item ? productById(item.pid) : undefined;
  if (!item || !p) {
    replaceChild(obj, ZONES_GROUP, null);
    return;
  }
  const bad = issues.some((x) => x.index === index && /clearance|wall/i.test(x.msg));
  const z1 = itemBox(p, item, fit.items, productById).z1;
  const key = `${index}|${item.pid}|${item.rot}|${z1}|${bad}`;
  const sx = obj.scale.x || 1;
  const sz = obj.scale.z || 1;
  const old = obj.getObjectByName(ZONES_GROUP);
  const at = old?.userData as { key?: string; x?: number; y?: number } | undefined;
  if (old && at?.key === key && at.x !== undefined && at.y !== undefined) {
    old.position.set((item.x - at.x) / sx, 0, -(item.y - at.y) / sz);
    return;
  }
  const zones = fitZones(spec, fit, index, bad);
  zones.scale.set(1 / sx, 1 / (obj.scale.y || 1), 1 / sz);
  Object.assign(zones.userData, { key, x: item.x, y: item.y });
  replaceChild(obj, ZONES_GROUP, zones);
}

/** Hands an object's own group of a name back after removing the old one. */
/**
 * Frees what a drawing made for itself once it is taken down: its meshes' and lines' geometry,
 * and the label and line materials with their textures. The shared materials stay, and so does
 * the one geometry every sprite shares.
 */
export function dropDrawing(old: Object3D): void {
  const shared = new Set(materials.values());
  old.traverse((o) => {
    const drawn = o as Partial<Mesh>;
    if (!(o instanceof Sprite)) drawn.geometry?.dispose();
    const list = drawn.material === undefined ? [] : [drawn.material].flat();
    for (const m of list) {
      if (shared.has(m)) continue;
      (m as Partial<SpriteMaterial>).map?.dispose();
      m.dispose();
    }
  });
}

export function replaceChild(obj: Object3D, name: string, next: Object3D | null): void {
  const old = obj.getObjectByName(name);
  if (old) {
    obj.remove(old);
    dropDrawing(old);
  }
  if (next) {
    next.name = name;
    obj.add(next);
  }
}

export { OVERLAY_GROUP, ZONES_GROUP, FIT_GROUP };
