// One simple jointed figure for the animated people: a skeleton named as the chores read it, box
// limbs each bound to one bone, a rest pose with the arms slightly out, and the seventeen clips as
// a few key poses each. Plain data; the file writer turns it into a skinned glTF.
import { boxFaces, convexHull, surfacePoints, linearColor, type Rgb, type Vec3 } from '../../app/ui/src/sim/models/index.ts';

export interface Bone {
  name: string;
  parent?: string;
  /** Rest position in the figure's space (m). */
  at: Vec3;
}

export interface Limb {
  bone: string;
  color: Rgb;
  /** Triangles of the limb in the figure's space. */
  tris: [Vec3, Vec3, Vec3][];
}

export interface Figure {
  bones: Bone[];
  limbs: Limb[];
}

const P = 'mixamorig';
const ARM_OUT_DEG = 25;

/** The natural figure (about 1.8 m) before it is fitted to its box. */
export function restFigure(shirt: string): Figure {
  const skin = linearColor('#C99A7A');
  const cloth = linearColor(shirt);
  const legs = linearColor('#3F4A5A');
  const shoes = linearColor('#2A2C2B');
  const s = Math.sin((ARM_OUT_DEG * Math.PI) / 180);
  const c = Math.cos((ARM_OUT_DEG * Math.PI) / 180);
  const bones: Bone[] = [
    { name: `${P}Hips`, at: [0, 0.95, 0] },
    { name: `${P}Spine`, parent: `${P}Hips`, at: [0, 1.08, 0] },
    { name: `${P}Spine1`, parent: `${P}Spine`, at: [0, 1.25, 0] },
    { name: `${P}Neck`, parent: `${P}Spine1`, at: [0, 1.5, 0] },
    { name: `${P}Head`, parent: `${P}Neck`, at: [0, 1.58, 0] },
    { name: `${P}LeftArm`, parent: `${P}Spine1`, at: [0.2, 1.45, 0] },
    { name: `${P}LeftForeArm`, parent: `${P}LeftArm`, at: [0.2 + 0.29 * s, 1.45 - 0.29 * c, 0] },
    { name: `${P}RightArm`, parent: `${P}Spine1`, at: [-0.2, 1.45, 0] },
    { name: `${P}RightForeArm`, parent: `${P}RightArm`, at: [-0.2 - 0.29 * s, 1.45 - 0.29 * c, 0] },
    { name: `${P}LeftUpLeg`, parent: `${P}Hips`, at: [0.1, 0.92, 0] },
    { name: `${P}LeftLeg`, parent: `${P}LeftUpLeg`, at: [0.1, 0.5, 0] },
    { name: `${P}RightUpLeg`, parent: `${P}Hips`, at: [-0.1, 0.92, 0] },
    { name: `${P}RightLeg`, parent: `${P}RightUpLeg`, at: [-0.1, 0.5, 0] },
  ];
  const rng = () => 0.5;
  const box = (x: number, y: number, z: number, w: number, h: number, d: number, rz = 0): [Vec3, Vec3, Vec3][] => {
    const pts = surfacePoints(rng, boxFaces(0, 0, 0, w, h, d), 1, 0).map((p): Vec3 => {
      const cz = Math.cos(rz);
      const sz = Math.sin(rz);
      return [p[0] * cz - p[1] * sz + x, p[0] * sz + p[1] * cz + y, p[2] + z];
    });
    return convexHull(pts);
  };
  const armTilt = (ARM_OUT_DEG * Math.PI) / 180;
  const limbs: Limb[] = [
    { bone: `${P}Hips`, color: legs, tris: box(0, 0.98, 0, 0.34, 0.16, 0.2) },
    { bone: `${P}Spine`, color: cloth, tris: box(0, 1.15, 0, 0.34, 0.2, 0.21) },
    { bone: `${P}Spine1`, color: cloth, tris: box(0, 1.36, 0, 0.4, 0.24, 0.22) },
    { bone: `${P}Neck`, color: skin, tris: box(0, 1.53, 0, 0.09, 0.08, 0.09) },
    { bone: `${P}Head`, color: skin, tris: box(0, 1.69, 0.01, 0.18, 0.22, 0.2) },
    { bone: `${P}LeftArm`, color: cloth, tris: box(0.2 + 0.145 * s, 1.45 - 0.145 * c, 0, 0.09, 0.3, 0.09, armTilt) },
    { bone: `${P}LeftForeArm`, color: skin, tris: box(0.2 + 0.44 * s, 1.45 - 0.44 * c, 0, 0.075, 0.31, 0.075, armTilt) },
    { bone: `${P}RightArm`, color: cloth, tris: box(-0.2 - 0.145 * s, 1.45 - 0.145 * c, 0, 0.09, 0.3, 0.09, -armTilt) },
    { bone: `${P}RightForeArm`, color: skin, tris: box(-0.2 - 0.44 * s, 1.45 - 0.44 * c, 0, 0.075, 0.31, 0.075, -armTilt) },
    { bone: `${P}LeftUpLeg`, color: legs, tris: box(0.1, 0.71, 0, 0.14, 0.42, 0.15) },
    { bone: `${P}LeftLeg`, color: legs, tris: box(0.1, 0.27, 0, 0.12, 0.46, 0.12) },
    { bone: `${P}LeftLeg`, color: shoes, tris: box(0.1, 0.04, 0.05, 0.11, 0.08, 0.27) },
    { bone: `${P}RightUpLeg`, color: legs, tris: box(-0.1, 0.71, 0, 0.14, 0.42, 0.15) },
    { bone: `${P}RightLeg`, color: legs, tris: box(-0.1, 0.27, 0, 0.12, 0.46, 0.12) },
    { bone: `${P}RightLeg`, color: shoes, tris: box(-0.1, 0.04, 0.05, 0.11, 0.08, 0.27) },
  ];
  return { bones, limbs };
}

/** The figure moved and scaled per axis so its limbs span exactly the box. */
export function fitFigure(f: Figure, box: readonly number[]): Figure {
  const lo: Vec3 = [Infinity, Infinity, Infinity];
  const hi: Vec3 = [-Infinity, -Infinity, -Infinity];
  for (const l of f.limbs) for (const t of l.tris) for (const p of t) for (let i = 0; i < 3; i++) [lo[i], hi[i]] = [Math.min(lo[i], p[i]), Math.max(hi[i], p[i])];
  const map = (p: Vec3): Vec3 => [0, 1, 2].map((i) => box[i] + ((p[i] - lo[i]) * (box[i + 3] - box[i])) / (hi[i] - lo[i])) as Vec3;
  return {
    bones: f.bones.map((b) => ({ ...b, at: map(b.at) })),
    limbs: f.limbs.map((l) => ({ ...l, tris: l.tris.map((t) => t.map(map) as [Vec3, Vec3, Vec3]) })),
  };
}

/** A key pose: euler angles in degrees per bone (short names), and the hips' offset. */
interface Key {
  t: number;
  pose: Record<string, Vec3>;
  hips?: Vec3;
}

export interface ClipSpec {
  name: string;
  keys: Key[];
}

const k = (t: number, pose: Record<string, Vec3>, hips?: Vec3): Key => ({ t, pose, hips });
const bend = (deg: number): Record<string, Vec3> => ({ Spine: [deg * 0.5, 0, 0], Spine1: [deg * 0.5, 0, 0] });
const armsForward = (deg: number, elbow: number): Record<string, Vec3> => ({
  LeftArm: [-deg, 0, 0], RightArm: [-deg, 0, 0], LeftForeArm: [-elbow, 0, 0], RightForeArm: [-elbow, 0, 0],
});
const crouch = (hip: number, knee: number): Record<string, Vec3> => ({
  LeftUpLeg: [-hip, 0, 0], RightUpLeg: [-hip, 0, 0], LeftLeg: [knee, 0, 0], RightLeg: [knee, 0, 0],
});
const walkPose = (phase: number, arms = true): Record<string, Vec3> => ({
  LeftUpLeg: [25 * phase, 0, 0], RightUpLeg: [-25 * phase, 0, 0], LeftLeg: [phase < 0 ? 20 : 5, 0, 0], RightLeg: [phase > 0 ? 20 : 5, 0, 0],
  ...(arms ? { LeftArm: [-18 * phase, 0, 0], RightArm: [18 * phase, 0, 0] } : {}),
});

/** The seventeen clips, each a short loop of key poses. */
export const CLIP_SPECS: ClipSpec[] = [
  { name: 'Idle', keys: [k(0, { Spine: [0, 0, 0] }), k(1.5, { Spine: [3, 0, 0], Head: [-3, 0, 0] }), k(3, { Spine: [0, 0, 0] })] },
  { name: 'Wave', keys: [k(0, { RightArm: [0, 0, -150], RightForeArm: [0, 0, -20] }), k(0.4, { RightArm: [0, 0, -150], RightForeArm: [0, 0, 25] }), k(0.8, { RightArm: [0, 0, -150], RightForeArm: [0, 0, -20] })] },
  // The hips travel forward while walking; the loader takes that drift out so the clip loops in place.
  { name: 'Walk', keys: [k(0, walkPose(1), [0, 0, 0]), k(0.5, walkPose(-1), [0, 0.02, 0.7]), k(1, walkPose(1), [0, 0, 1.4])] },
  { name: 'DigPlant', keys: [k(0, { ...bend(20), ...armsForward(40, 30) }), k(0.6, { ...bend(45), ...armsForward(70, 10) }), k(1.2, { ...bend(20), ...armsForward(40, 30) })] },
  { name: 'Water', keys: [k(0, { RightArm: [-60, 0, 0], RightForeArm: [-10, 0, 0] }), k(1, { RightArm: [-50, 0, 0], RightForeArm: [-25, 0, 0] }), k(2, { RightArm: [-60, 0, 0], RightForeArm: [-10, 0, 0] })] },
  { name: 'PickFruit', keys: [k(0, { LeftArm: [-150, 0, 0], RightArm: [-120, 0, 0] }), k(0.7, { LeftArm: [-120, 0, 0], RightArm: [-150, 0, 0] }), k(1.4, { LeftArm: [-150, 0, 0], RightArm: [-120, 0, 0] })] },
  { name: 'PullPlant', keys: [k(0, { ...bend(60), ...armsForward(60, 0) }), k(0.5, { ...bend(40), ...armsForward(45, 20) }), k(1, { ...bend(60), ...armsForward(60, 0) })] },
  { name: 'Plant', keys: [k(0, { ...bend(50), ...crouch(60, 90), ...armsForward(70, 20) }, [0, -0.3, 0]), k(1, { ...bend(55), ...crouch(60, 90), ...armsForward(80, 10) }, [0, -0.3, 0]), k(2, { ...bend(50), ...crouch(60, 90), ...armsForward(70, 20) }, [0, -0.3, 0])] },
  { name: 'PlantTree', keys: [k(0, { ...bend(30), ...armsForward(50, 20) }), k(0.8, { ...bend(15), ...armsForward(30, 40) }), k(1.6, { ...bend(30), ...armsForward(50, 20) })] },
  { name: 'Kneel', keys: [k(0, { LeftUpLeg: [-90, 0, 0], LeftLeg: [90, 0, 0], RightUpLeg: [0, 0, 0], RightLeg: [90, 0, 0] }, [0, -0.45, 0]), k(2, { LeftUpLeg: [-90, 0, 0], LeftLeg: [90, 0, 0], RightUpLeg: [0, 0, 0], RightLeg: [90, 0, 0], Spine: [5, 0, 0] }, [0, -0.45, 0])] },
  { name: 'HoldBox', keys: [k(0, armsForward(50, 40)), k(2, armsForward(52, 38))] },
  { name: 'Hold', keys: [k(0, { RightArm: [-40, 0, 0], RightForeArm: [-50, 0, 0] }), k(2, { RightArm: [-42, 0, 0], RightForeArm: [-48, 0, 0] })] },
  { name: 'Milk', keys: [k(0, { ...crouch(90, 100), ...bend(20), ...armsForward(60, 20) }, [0, -0.45, 0]), k(0.4, { ...crouch(90, 100), ...bend(20), ...armsForward(50, 35) }, [0, -0.45, 0]), k(0.8, { ...crouch(90, 100), ...bend(20), ...armsForward(60, 20) }, [0, -0.45, 0])] },
  { name: 'Barrow', keys: [k(0, { ...walkPose(1, false), ...armsForward(20, 0) }, [0, 0, 0]), k(0.6, { ...walkPose(-1, false), ...armsForward(20, 0) }, [0, 0, 0.5]), k(1.2, { ...walkPose(1, false), ...armsForward(20, 0) }, [0, 0, 1])] },
  // Walking with something held in both hands in front: the walk's legs, the arms held as in HoldBox.
  { name: 'CarryWalk', keys: [k(0, { ...walkPose(1, false), ...armsForward(50, 40) }, [0, 0, 0]), k(0.55, { ...walkPose(-1, false), ...armsForward(50, 40) }, [0, 0.02, 0.6]), k(1.1, { ...walkPose(1, false), ...armsForward(50, 40) }, [0, 0, 1.2])] },
  // Pushing a loaded barrow: shorter, slower steps, the arms low and straight on the handles.
  { name: 'BarrowWalk', keys: [k(0, { ...walkPose(0.8, false), ...armsForward(25, 0), ...bend(8) }, [0, 0, 0]), k(0.65, { ...walkPose(-0.8, false), ...armsForward(25, 0), ...bend(8) }, [0, 0, 0.5]), k(1.3, { ...walkPose(0.8, false), ...armsForward(25, 0), ...bend(8) }, [0, 0, 1])] },
  // Tipping the barrow out: the handles lifted high, held, and lowered again.
  { name: 'BarrowDump', keys: [k(0, { ...armsForward(20, 0), ...bend(10) }), k(0.8, { ...armsForward(60, 0), ...bend(4) }), k(1.6, { ...armsForward(60, 0), ...bend(4) }), k(2.4, { ...armsForward(20, 0), ...bend(10) })] },
];

/** Euler degrees (x, then y, then z) to a unit quaternion [x, y, z, w]. */
export function quatOf([x, y, z]: Vec3): [number, number, number, number] {
  const r = Math.PI / 360;
  const [c1, c2, c3] = [Math.cos(x * r), Math.cos(y * r), Math.cos(z * r)];
  const [s1, s2, s3] = [Math.sin(x * r), Math.sin(y * r), Math.sin(z * r)];
  return [s1 * c2 * c3 + c1 * s2 * s3, c1 * s2 * c3 - s1 * c2 * s3, c1 * c2 * s3 + s1 * s2 * c3, c1 * c2 * c3 - s1 * s2 * s3];
}

export const BONE_PREFIX = P;
