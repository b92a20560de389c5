// The small hardware of the joins drawn on the lot: leaf-eater heads, barrel diverters, tees,
// cable clips and ground stakes, weatherheads, LB bodies, glands, straps and runner boards. Each
// is one geometry in its own material, its origin where it sits on the run. Sizes in metres.
import { BoxGeometry, CylinderGeometry, TorusGeometry, type BufferGeometry } from 'three';
import { mergeGeometries } from 'three/examples/jsm/utils/BufferGeometryUtils.js';

/** The screen of a leaf-eater head sits tilted this much across the hopper's top (radians). */
const SCREEN_TILT = 0.35;

/** A leaf-eater hopper: wide at the top, narrowing into the pipe below it. */
export function hopperGeometry(): BufferGeometry {
  const g = new CylinderGeometry(0.1, 0.045, 0.16, 12, 1, true);
  g.translate(0, 0.02, 0);
  return g;
}

/** The head's screen: a thin disc tilted across the hopper's top, so leaves slide off. */
export function screenGeometry(): BufferGeometry {
  const g = new CylinderGeometry(0.1, 0.1, 0.006, 14);
  g.rotateX(SCREEN_TILT);
  g.translate(0, 0.1, 0);
  return g;
}

/** A barrel diverter: a wider sleeve in the downspout with a spigot for the fill hose. */
export function diverterGeometry(): BufferGeometry {
  const sleeve = new CylinderGeometry(0.05, 0.05, 0.16, 10);
  const spigot = new CylinderGeometry(0.016, 0.016, 0.08, 8);
  spigot.rotateZ(Math.PI / 2);
  spigot.translate(0.06, -0.03, 0);
  return mergeGeometries([sleeve, spigot].map(plain), false);
}

/** A pipe tee: the run through it upright, the branch out to +x. */
export function teeGeometry(): BufferGeometry {
  const run = new CylinderGeometry(0.038, 0.038, 0.12, 10);
  const branch = new CylinderGeometry(0.038, 0.038, 0.07, 10);
  branch.rotateZ(Math.PI / 2);
  branch.translate(0.04, 0, 0);
  return mergeGeometries([run, branch].map(plain), false);
}

/** A cable clip holding a bundle of wires. */
export function clipGeometry(): BufferGeometry {
  return new BoxGeometry(0.022, 0.02, 0.04);
}

/** A U-shaped ground stake over a cable: two legs into the ground and the bridge above the wire. */
export function stakeGeometry(): BufferGeometry {
  const legs = [-0.022, 0.022].map((x) => {
    const leg = new BoxGeometry(0.005, 0.09, 0.005);
    leg.translate(x, -0.03, 0);
    return leg;
  });
  const bridge = new BoxGeometry(0.05, 0.006, 0.006);
  bridge.translate(0, 0.015, 0);
  return mergeGeometries([...legs, bridge].map(plain), false);
}

/** A weatherhead: the hood over the conduit's top, its mouth facing down. */
export function weatherheadGeometry(): BufferGeometry {
  const hood = new CylinderGeometry(0.035, 0.05, 0.07, 12);
  hood.translate(0, 0.035, 0);
  const neck = new CylinderGeometry(0.024, 0.024, 0.08, 10);
  neck.translate(0, -0.04, 0);
  return mergeGeometries([hood, neck].map(plain), false);
}

/** An LB body: the conduit's box where it turns from the wall to the ground. */
export function lbGeometry(): BufferGeometry {
  return new BoxGeometry(0.075, 0.16, 0.06);
}

/** A rubber cable gland through a roof or wall. */
export function glandGeometry(): BufferGeometry {
  return new CylinderGeometry(0.032, 0.036, 0.03, 12);
}

/** Conduit of a length, its origin at its top. */
export function conduitGeometry(length: number): BufferGeometry {
  const g = new CylinderGeometry(0.021, 0.021, length, 10);
  g.translate(0, -length / 2, 0);
  return g;
}

/** A strap over a pipe or conduit of radius r, lying across x. */
export function strapGeometry(r: number): BufferGeometry {
  return new TorusGeometry(r + 0.005, 0.004, 4, 12, Math.PI);
}

/** A runner board of a length under a pipe on posts, along z, its top at the origin. */
export function runnerGeometry(length: number): BufferGeometry {
  const g = new BoxGeometry(0.089, 0.038, length);
  g.translate(0, -0.019, 0);
  return g;
}

/** Geometries merge only in one form: no index, the same attributes. */
function plain(g: BufferGeometry): BufferGeometry {
  return g.index ? g.toNonIndexed() : g;
}
