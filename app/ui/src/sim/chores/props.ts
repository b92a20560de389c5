// The things people carry or set down for their chores: small flat-shaded solids made once per
// shelf and cloned, held between the hands, in the right hand, or set on the ground before them.
import {
  BoxGeometry,
  CylinderGeometry,
  Group,
  Mesh,
  MeshStandardMaterial,
  Object3D,
  SphereGeometry,
  Vector3,
  type BufferGeometry,
} from 'three';
import type { PropKind } from './jobs';

const LEFT = 'mixamorigLeftForeArm';
const RIGHT = 'mixamorigRightForeArm';
/** How far along a forearm the hand holds (m). */
const ALONG_M = 0.3;
/** The can tips this far while watering (rad). */
const POUR_RAD = 0.45;
/** Set-down props stand this far before the person (m). */
const AHEAD: Partial<Record<PropKind, number>> = { pail: 0.45, basket: 0.4 };

type Piece = [BufferGeometry, string, [number, number, number], [number, number, number]?];

/** Each prop as pieces: geometry, colour, place and turn, in metres about its handle. */
const PIECES: Readonly<Record<PropKind, () => Piece[]>> = {
  can: () => [
    [new CylinderGeometry(0.09, 0.1, 0.22, 8), '#3c7a52', [0, -0.1, 0.05]],
    [new CylinderGeometry(0.015, 0.015, 0.3, 5), '#3c7a52', [0, -0.02, 0.24], [1.1, 0, 0]],
  ],
  crate: () => [[new BoxGeometry(0.42, 0.2, 0.3), '#9a7448', [0, -0.05, 0.2]]],
  pail: () => [[new CylinderGeometry(0.14, 0.11, 0.26, 10), '#a9adb1', [0, 0.13, 0]]],
  basket: () => [[new CylinderGeometry(0.18, 0.14, 0.18, 10), '#b48a4e', [0, 0.09, 0]]],
  eggs: () => [
    [new CylinderGeometry(0.12, 0.1, 0.1, 10), '#b48a4e', [0, -0.05, 0.12]],
    [new SphereGeometry(0.04, 6, 4), '#efe6d2', [0, 0.0, 0.12]],
  ],
  logs: () => [
    [new CylinderGeometry(0.06, 0.06, 0.45, 6), '#7a5a3a', [-0.07, 0, 0.2], [0, 0, Math.PI / 2]],
    [new CylinderGeometry(0.06, 0.06, 0.45, 6), '#6b4c30', [0.07, 0, 0.2], [0, 0, Math.PI / 2]],
    [new CylinderGeometry(0.06, 0.06, 0.45, 6), '#7a5a3a', [0, 0.1, 0.2], [0, 0, Math.PI / 2]],
  ],
  // About the grips: the tray ahead and below, the wheel on the ground in front.
  barrow: () => [
    [new BoxGeometry(0.6, 0.25, 0.7), '#5d7f9c', [0, -0.5, 0.75]],
    [new CylinderGeometry(0.17, 0.17, 0.07, 10), '#2b2b2b', [0, -0.78, 1.25], [0, 0, Math.PI / 2]],
    [new CylinderGeometry(0.02, 0.02, 1.3, 5), '#7a5a3a', [-0.22, -0.38, 0.6], [1.05, 0, 0]],
    [new CylinderGeometry(0.02, 0.02, 1.3, 5), '#7a5a3a', [0.22, -0.38, 0.6], [1.05, 0, 0]],
  ],
};

function build(kind: PropKind): Object3D {
  const g = new Group();
  g.name = `prop-${kind}`;
  for (const [geo, color, at, turn] of PIECES[kind]()) {
    const m = new Mesh(geo, new MeshStandardMaterial({ color, roughness: 0.8, flatShading: true }));
    m.position.set(...at);
    if (turn) m.rotation.set(...turn);
    m.castShadow = true;
    g.add(m);
  }
  return g;
}

/** Props made once on first use, then cloned. */
export function propShelf(): (kind: PropKind) => Object3D {
  const made = new Map<PropKind, Object3D>();
  return (kind) => {
    let p = made.get(kind);
    if (!p) {
      p = build(kind);
      made.set(kind, p);
    }
    return p.clone();
  };
}

interface Holding {
  kind: PropKind;
  use: 'carry' | 'work';
}

/** Where the hand holds: `ALONG_M` down a forearm bone, in the person's own frame. */
function handAt(person: Object3D, bone: string): Vector3 | null {
  const b = person.getObjectByName(bone);
  if (!b) return null;
  const base = b.getWorldPosition(new Vector3());
  const tip = b.localToWorld(new Vector3(0, 1, 0));
  const dir = tip.sub(base).normalize();
  return person.worldToLocal(base.addScaledVector(dir, ALONG_M / person.scale.y));
}

/** Puts a held prop where it goes this frame: in the hands, or on the ground before the person. */
export function placeProp(person: Object3D, prop: Object3D): void {
  const h = prop.userData as Holding;
  const ahead = AHEAD[h.kind];
  if (h.use === 'work' && ahead !== undefined) {
    prop.position.set(0, 0, ahead / person.scale.z);
    prop.rotation.set(0, 0, 0);
    return;
  }
  person.updateMatrixWorld(true);
  const right = handAt(person, RIGHT);
  const left = h.kind === 'can' ? right : handAt(person, LEFT);
  if (!right || !left) {
    prop.position.set(0, 0.95 / person.scale.y, 0.3 / person.scale.z);
    return;
  }
  prop.position.copy(right).add(left).multiplyScalar(0.5);
  prop.rotation.set(h.kind === 'can' && h.use === 'work' ? POUR_RAD : 0, 0, 0);
}

/** Hands a prop to a person for a use; answers the prop, placed. */
export function holdProp(
  person: Object3D,
  prop: Object3D,
  kind: PropKind,
  use: 'carry' | 'work',
): Object3D {
  prop.userData = { kind, use } satisfies Holding;
  prop.scale.set(1 / person.scale.x, 1 / person.scale.y, 1 / person.scale.z);
  person.add(prop);
  placeProp(person, prop);
  return prop;
}
