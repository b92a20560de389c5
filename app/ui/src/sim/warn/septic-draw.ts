// The septic system as it shows on a lot: not its model but its layout, traced on the ground as
// strips of turned soil (the pipe runs, the tank, the trenches), with what stands above ground (the
// clean-out, the risers, the distribution box lid, the inspection ports); and, while it is selected,
// an x-ray of what is buried (tank, risers, pipes, box, chambers) seen through the ground.
import {
  BoxGeometry,
  BufferGeometry,
  CylinderGeometry,
  Float32BufferAttribute,
  Group,
  Mesh,
  MeshBasicMaterial,
  MeshStandardMaterial,
  Quaternion,
  Vector3,
  type Material,
} from 'three';
import { disposeGroup } from '../rules/fire';

/** The layout along the system's own x axis (metres; z across), the house end at −x. */
export const SEPTIC_LAYOUT = {
  cleanOut: -4,
  tank: { x0: -1.3, x1: 1.3, width: 1.5, top: 0.6, bottom: 2 },
  risers: [-0.75, 0.75],
  riserR: 0.305,
  box: 3.5,
  header: 3.9,
  trenches: [-1.83, 0, 1.83],
  trench: { x0: 4.2, x1: 18 },
  chamber: { width: 0.86, height: 0.3, top: 0.3 },
} as const;

const STRIP_LIFT_M = 0.02;
const STRIP_STEP_M = 0.5;
const STRIP_OPACITY = 0.85;
const PIPE_STRIP_M = 0.35;
const HOME_STRIP_M = 0.34;
const HOME_SHORT_M = 0.3;
const HOME_MIN_M = 0.4;
const TANK_MARGIN_M = 0.3;
const HEADER_STRIP_M = 0.4;
const PIPE_R = 0.055;
const CLEANOUT_H = 0.28;
const PORT_R = 0.05;
const PORT_H = 0.12;
const RISER_H = 0.06;
const LID = { side: 0.55, h: 0.05 };
const BOX = { side: 0.5, depth: 0.8 };
const INLET_DEPTH = 0.55;
const OUTLET_DEPTH = 0.7;
const XRAY_OPACITY = 0.55;
const XRAY_ORDER = 10;

const COLOURS = {
  pipeSoil: '#6E5038',
  tankSoil: '#6A4C35',
  fieldSoil: '#6F5A3E',
  white: '#F2F2EE',
  cap: '#2B2B2B',
  riser: '#2F6B3A',
  lid: '#A9A49A',
  tank: '#3E4A52',
  box: '#8F8A80',
  chamber: '#C9B98F',
} as const;

export interface SepticPlace {
  x: number;
  z: number;
  /** Degrees about the vertical, as a placed thing turns. */
  rot: number;
}

/** The nearest home: its centre and half its smaller footprint side. */
export interface SepticHome {
  x: number;
  z: number;
  r: number;
}

type Ground = (x: number, z: number) => number;

/** Turns the layout's local (x, z) into lot coordinates. */
function frame(p: SepticPlace): (x: number, z: number) => [number, number] {
  const a = (p.rot * Math.PI) / 180;
  const c = Math.cos(a);
  const s = Math.sin(a);
  return (x, z) => [p.x + x * c + z * s, p.z - x * s + z * c];
}

/** A flat band of the given width draped on the ground from a to b, sampled every half metre. */
export function groundStrip(
  a: [number, number],
  b: [number, number],
  width: number,
  ground: Ground,
  material: Material,
): Mesh {
  const len = Math.hypot(b[0] - a[0], b[1] - a[1]);
  const n = Math.max(1, Math.ceil(len / STRIP_STEP_M));
  const dx = (b[0] - a[0]) / (len || 1);
  const dz = (b[1] - a[1]) / (len || 1);
  const nx = -dz * (width / 2);
  const nz = dx * (width / 2);
  const pos: number[] = [];
  for (let i = 0; i <= n; i++) {
    const x = a[0] + ((b[0] - a[0]) * i) / n;
    const z = a[1] + ((b[1] - a[1]) * i) / n;
    for (const k of [-1, 1]) {
      const px = x + k * nx;
      const pz = z + k * nz;
      pos.push(px, ground(px, pz) + STRIP_LIFT_M, pz);
    }
  }
  const index: number[] = [];
  for (let i = 0; i < n; i++) {
    const q = i * 2;
    index.push(q, q + 2, q + 1, q + 1, q + 2, q + 3);
  }
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute(pos, 3));
  g.setIndex(index);
  g.computeVertexNormals();
  const mesh = new Mesh(g, material);
  mesh.receiveShadow = true;
  return mesh;
}

/** A cylinder between two points. */
function rod(from: Vector3, to: Vector3, r: number, material: Material): Mesh {
  const d = to.clone().sub(from);
  const mesh = new Mesh(new CylinderGeometry(r, r, d.length(), 10), material);
  mesh.position.copy(from).addScaledVector(d, 0.5);
  mesh.quaternion.copy(new Quaternion().setFromUnitVectors(new Vector3(0, 1, 0), d.normalize()));
  return mesh;
}

const soil = (colour: string): MeshStandardMaterial =>
  new MeshStandardMaterial({
    color: colour,
    roughness: 1,
    transparent: true,
    opacity: STRIP_OPACITY,
    depthWrite: false,
  });

const solid = (colour: string): MeshStandardMaterial =>
  new MeshStandardMaterial({ color: colour, roughness: 0.7 });

const xray = (colour: string): MeshBasicMaterial =>
  new MeshBasicMaterial({
    color: colour,
    transparent: true,
    opacity: XRAY_OPACITY,
    depthTest: false,
    depthWrite: false,
  });

function soilStrips(place: SepticPlace, home: SepticHome | null, ground: Ground): Group {
  const L = SEPTIC_LAYOUT;
  const at = frame(place);
  const g = new Group();
  g.name = 'soil';
  const pipe = soil(COLOURS.pipeSoil);
  const add = (m: Mesh, name: string) => {
    m.name = name;
    g.add(m);
  };
  add(groundStrip(at(L.cleanOut, 0), at(L.tank.x0, 0), PIPE_STRIP_M, ground, pipe), 'inlet');
  if (home) {
    const from = at(L.cleanOut, 0);
    const dx = home.x - from[0];
    const dz = home.z - from[1];
    const d = Math.hypot(dx, dz);
    const run = d - home.r - HOME_SHORT_M;
    if (run > HOME_MIN_M) {
      const to: [number, number] = [from[0] + (dx / d) * run, from[1] + (dz / d) * run];
      add(groundStrip(from, to, HOME_STRIP_M, ground, pipe), 'house');
    }
  }
  const tankSoil = soil(COLOURS.tankSoil);
  add(
    groundStrip(at(L.tank.x0, 0), at(L.tank.x1, 0), L.tank.width + TANK_MARGIN_M, ground, tankSoil),
    'tank',
  );
  add(groundStrip(at(L.tank.x1, 0), at(L.box, 0), PIPE_STRIP_M, ground, pipe), 'outlet');
  const z0 = L.trenches[0];
  const z1 = L.trenches[L.trenches.length - 1];
  add(groundStrip(at(L.header, z0), at(L.header, z1), HEADER_STRIP_M, ground, pipe), 'header');
  const field = soil(COLOURS.fieldSoil);
  for (const z of L.trenches)
    add(
      groundStrip(at(L.trench.x0, z), at(L.trench.x1, z), L.chamber.width, ground, field),
      'trench',
    );
  return g;
}

function aboveGround(place: SepticPlace, ground: Ground): Group {
  const L = SEPTIC_LAYOUT;
  const at = frame(place);
  const g = new Group();
  g.name = 'above';
  const post = (x: number, z: number, r: number, h: number, m: Material, name: string) => {
    const [wx, wz] = at(x, z);
    const mesh = new Mesh(new CylinderGeometry(r, r, h, 14), m);
    mesh.position.set(wx, ground(wx, wz) + h / 2, wz);
    mesh.name = name;
    mesh.castShadow = true;
    g.add(mesh);
    return mesh;
  };
  const white = solid(COLOURS.white);
  post(L.cleanOut, 0, PIPE_R, CLEANOUT_H, white, 'cleanout');
  const cap = post(L.cleanOut, 0, PIPE_R * 1.2, 0.03, solid(COLOURS.cap), 'cap');
  cap.position.y += CLEANOUT_H;
  const riser = solid(COLOURS.riser);
  for (const x of L.risers) post(x, 0, L.riserR, RISER_H, riser, 'riser');
  const [bx, bz] = at(L.box, 0);
  const lid = new Mesh(new BoxGeometry(LID.side, LID.h, LID.side), solid(COLOURS.lid));
  lid.position.set(bx, ground(bx, bz) + LID.h / 2, bz);
  lid.rotation.y = (place.rot * Math.PI) / 180;
  lid.name = 'lid';
  g.add(lid);
  for (const z of L.trenches)
    for (const x of [L.trench.x0, L.trench.x1]) post(x, z, PORT_R, PORT_H, white, 'port');
  return g;
}

function buried(place: SepticPlace, ground: Ground): Group {
  const L = SEPTIC_LAYOUT;
  const at = frame(place);
  const turn = (place.rot * Math.PI) / 180;
  const g = new Group();
  g.name = 'xray';
  const below = (x: number, z: number, depth: number): Vector3 => {
    const [wx, wz] = at(x, z);
    return new Vector3(wx, ground(wx, wz) - depth, wz);
  };
  const block = (
    x: number,
    z: number,
    size: [number, number, number],
    top: number,
    m: Material,
    name: string,
  ) => {
    const mesh = new Mesh(new BoxGeometry(...size), m);
    mesh.position.copy(below(x, z, top + size[1] / 2));
    mesh.rotation.y = turn;
    mesh.name = name;
    g.add(mesh);
  };
  const t = L.tank;
  block(
    (t.x0 + t.x1) / 2,
    0,
    [t.x1 - t.x0, t.bottom - t.top, t.width],
    t.top,
    xray(COLOURS.tank),
    'tank',
  );
  const riser = xray(COLOURS.riser);
  for (const x of L.risers)
    g.add(
      Object.assign(rod(below(x, 0, 0), below(x, 0, t.top), L.riserR, riser), { name: 'riser' }),
    );
  const pipe = xray(COLOURS.white);
  const run = (a: Vector3, b: Vector3) =>
    g.add(Object.assign(rod(a, b, PIPE_R, pipe), { name: 'pipe' }));
  run(below(L.cleanOut, 0, INLET_DEPTH), below(t.x0, 0, INLET_DEPTH));
  run(below(t.x1, 0, OUTLET_DEPTH), below(L.box, 0, OUTLET_DEPTH));
  run(below(L.box, 0, OUTLET_DEPTH), below(L.header, 0, OUTLET_DEPTH));
  const z0 = L.trenches[0];
  const z1 = L.trenches[L.trenches.length - 1];
  run(below(L.header, z0, OUTLET_DEPTH), below(L.header, z1, OUTLET_DEPTH));
  for (const z of L.trenches)
    run(below(L.header, z, OUTLET_DEPTH), below(L.trench.x0, z, OUTLET_DEPTH));
  block(L.box, 0, [BOX.side, BOX.depth, BOX.side], 0, xray(COLOURS.box), 'box');
  const c = L.chamber;
  const chamber = xray(COLOURS.chamber);
  for (const z of L.trenches)
    block(
      (L.trench.x0 + L.trench.x1) / 2,
      z,
      [L.trench.x1 - L.trench.x0, c.height, c.width],
      c.top,
      chamber,
      'chamber',
    );
  for (const m of g.children) m.renderOrder = XRAY_ORDER;
  g.visible = false;
  return g;
}

/** The whole drawing of one septic system in lot coordinates; its x-ray starts hidden. */
export function septicDrawing(place: SepticPlace, home: SepticHome | null, ground: Ground): Group {
  const g = new Group();
  g.name = 'septic-drawing';
  g.add(soilStrips(place, home, ground), aboveGround(place, ground), buried(place, ground));
  return g;
}

/** The drawings of every septic system on the lot, rebuilt only when one of them or its home moves. */
export class SepticDrawings {
  private readonly shown = new Map<string, { key: string; group: Group }>();
  private selected: string | null = null;

  constructor(private readonly scene: Group) {}

  /** Brings the drawings in line with the septic systems placed now. */
  update(
    systems: readonly { uid: string; place: SepticPlace; home: SepticHome | null }[],
    ground: Ground,
  ): void {
    const keep = new Set(systems.map((s) => s.uid));
    for (const [uid, d] of this.shown)
      if (!keep.has(uid)) {
        disposeGroup(d.group);
        this.shown.delete(uid);
      }
    for (const s of systems) {
      const { x, z, rot } = s.place;
      const h = s.home;
      const key = [x, z, rot, ground(x, z), h?.x, h?.z, h?.r].join('|');
      const was = this.shown.get(s.uid);
      if (was?.key === key) continue;
      if (was) disposeGroup(was.group);
      const group = septicDrawing(s.place, h, ground);
      this.scene.add(group);
      this.shown.set(s.uid, { key, group });
    }
    this.select(this.selected);
  }

  /** Shows the x-ray of the selected system only. */
  select(uid: string | null): void {
    this.selected = uid;
    for (const [id, d] of this.shown) {
      const x = d.group.getObjectByName('xray');
      if (x) x.visible = id === uid;
    }
  }

  drawing(uid: string): Group | undefined {
    return this.shown.get(uid)?.group;
  }

  dispose(): void {
    for (const d of this.shown.values()) disposeGroup(d.group);
    this.shown.clear();
  }
}
