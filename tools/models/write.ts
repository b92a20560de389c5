// glTF documents of the model files: part meshes as named nodes with hinge and spin extras,
// merged low-poly meshes with vertex colours, tree meshes, and the skinned figure with its clips.
// Every file is a binary glTF with its geometry Draco-compressed.
import { Document, NodeIO, type Node, type Material, type Mesh as GMesh, type Buffer as GBuffer } from '@gltf-transform/core';
import { KHRDracoMeshCompression } from '@gltf-transform/extensions';
import draco3d from 'draco3dgltf';
import {
  convexHull, cross, normalize, sub, type MeshArrays, type SolidPart, type Vec3, type Rgb,
} from '../../app/ui/src/sim/models/index.ts';
import { BONE_PREFIX, CLIP_SPECS, quatOf, type Figure } from './figure.ts';

const GENERATOR = 'Tarnwick model generator';

/** Material names as the surface-texture table reads them, by part name. */
const MATERIAL_NAMES: Record<string, string> = {
  wall: 'siding', roof: 'roof', deck: 'plank', plank: 'plank', step: 'plank', door: 'door', trim: 'trim', wood: 'wood',
  crate: 'wood', post: 'wood', rail: 'wood', galv: 'galv', chimney: 'galv', cage: 'galv',
};

/** Parts that open on a hinge, with their swing in degrees. */
const HINGED: Record<string, number> = { door: 90, lid: 80, gate: 90 };

export async function makeIO(): Promise<NodeIO> {
  return new NodeIO().registerExtensions([KHRDracoMeshCompression]).registerDependencies({
    'draco3d.encoder': await draco3d.createEncoderModule(),
    'draco3d.decoder': await draco3d.createDecoderModule(),
  });
}

function newDocument(name: string): { doc: Document; buffer: GBuffer; root: Node } {
  const doc = new Document();
  doc.getRoot().getAsset().generator = GENERATOR;
  const buffer = doc.createBuffer();
  const root = doc.createNode(name);
  doc.createScene(name).addChild(root);
  return { doc, buffer, root };
}

function compress(doc: Document): void {
  doc.createExtension(KHRDracoMeshCompression).setRequired(true).setEncoderOptions({
    method: KHRDracoMeshCompression.EncoderMethod.EDGEBREAKER,
    encodeSpeed: 5,
    decodeSpeed: 5,
  });
}

function sequence(n: number): Uint16Array | Uint32Array {
  const a = n > 65535 ? new Uint32Array(n) : new Uint16Array(n);
  for (let i = 0; i < n; i++) a[i] = i;
  return a;
}

/** A mesh of flat triangles (positions moved by -origin). */
function triangleMesh(doc: Document, buffer: GBuffer, name: string, tris: [Vec3, Vec3, Vec3][], material: Material, origin: Vec3): GMesh {
  const pos = new Float32Array(tris.length * 9);
  const nor = new Float32Array(tris.length * 9);
  tris.forEach((t, i) => {
    const n = normalize(cross(sub(t[1], t[0]), sub(t[2], t[0])));
    for (let v = 0; v < 3; v++) {
      for (let a = 0; a < 3; a++) {
        pos[i * 9 + v * 3 + a] = t[v][a] - origin[a];
        nor[i * 9 + v * 3 + a] = n[a];
      }
    }
  });
  const prim = doc.createPrimitive()
    .setAttribute('POSITION', doc.createAccessor().setType('VEC3').setArray(pos).setBuffer(buffer))
    .setAttribute('NORMAL', doc.createAccessor().setType('VEC3').setArray(nor).setBuffer(buffer))
    .setIndices(doc.createAccessor().setType('SCALAR').setArray(sequence(tris.length * 3)).setBuffer(buffer))
    .setMaterial(material);
  return doc.createMesh(name).addPrimitive(prim);
}

class Materials {
  private byKey = new Map<string, Material>();
  private counts = new Map<string, number>();
  constructor(private doc: Document) {}
  get(partName: string, color: Rgb, emit: number): Material {
    const base = MATERIAL_NAMES[partName] ?? partName;
    const key = `${base}|${color.map((c) => c.toFixed(5)).join(',')}|${emit}`;
    let m = this.byKey.get(key);
    if (!m) {
      const n = this.counts.get(base) ?? 0;
      this.counts.set(base, n + 1);
      m = this.doc.createMaterial(n === 0 ? base : `${base}_${n + 1}`)
        .setBaseColorFactor([color[0], color[1], color[2], 1])
        .setRoughnessFactor(0.85)
        .setMetallicFactor(0);
      if (emit > 0) m.setEmissiveFactor([color[0] * emit, color[1] * emit, color[2] * emit]);
      this.byKey.set(key, m);
    }
    return m;
  }
}

function boundsOf(tris: [Vec3, Vec3, Vec3][]): [Vec3, Vec3] {
  const lo: Vec3 = [Infinity, Infinity, Infinity];
  const hi: Vec3 = [-Infinity, -Infinity, -Infinity];
  for (const t of tris) for (const p of t) for (let i = 0; i < 3; i++) [lo[i], hi[i]] = [Math.min(lo[i], p[i]), Math.max(hi[i], p[i])];
  return [lo, hi];
}

/** Where a hinged part turns: its edge on the thin side, and the axis it turns about. */
function hingeOf(tris: [Vec3, Vec3, Vec3][]): { at: Vec3; axis: Vec3 } {
  const [lo, hi] = boundsOf(tris);
  const size = [hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]];
  if (size[1] <= Math.min(size[0], size[2])) {
    // A lid: turns up about its back edge along the longer side.
    return size[0] >= size[2]
      ? { at: [(lo[0] + hi[0]) / 2, hi[1], lo[2]], axis: [-1, 0, 0] }
      : { at: [lo[0], hi[1], (lo[2] + hi[2]) / 2], axis: [0, 0, 1] };
  }
  // A door: turns about its vertical edge, outward from the model's middle.
  if (size[2] <= size[0]) {
    const out = Math.sign((lo[2] + hi[2]) / 2) || 1;
    return { at: [lo[0], (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2], axis: [0, -out, 0] };
  }
  const out = Math.sign((lo[0] + hi[0]) / 2) || 1;
  return { at: [(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, lo[2]], axis: [0, out, 0] };
}

export interface NearOptions {
  rotor?: { pivot: Vec3; axis: 'x' | 'y' | 'z' };
  /** The floor plan the file carries: an empty node named "interior" with it as its `spec` extra. */
  interior?: object;
}

/** The near file: one node per solid part, roof and glow parts named so, doors and lids hinged, the rotor spinning, and the floor plan of a home that has one. */
export async function nearFile(io: NodeIO, name: string, parts: SolidPart[], o: NearOptions = {}): Promise<Uint8Array> {
  const { doc, buffer, root } = newDocument(name);
  const mats = new Materials(doc);
  let rotorNode: Node | undefined;
  if (o.rotor) {
    const axis = { x: [1, 0, 0], y: [0, 1, 0], z: [0, 0, 1] }[o.rotor.axis];
    rotorNode = doc.createNode('rotor').setTranslation(o.rotor.pivot).setExtras({ move: 'spin', axis });
    root.addChild(rotorNode);
  }
  if (o.interior) root.addChild(doc.createNode('interior').setExtras({ spec: o.interior }));
  parts.forEach((p, i) => {
    const tris = convexHull(p.pts);
    if (tris.length === 0) return;
    const emit = p.emit ?? 0;
    const base = `p${i}_${p.name}`;
    const nodeName = p.name.startsWith('roof') ? `${base}_roof` : emit > 0 ? `${base}_glow` : base;
    const mat = mats.get(p.name, p.color, emit);
    if (rotorNode && p.sub === 'rotor') {
      rotorNode.addChild(doc.createNode(nodeName).setMesh(triangleMesh(doc, buffer, nodeName, tris, mat, o.rotor!.pivot)));
      return;
    }
    if (Object.hasOwn(HINGED, p.name)) {
      const h = hingeOf(tris);
      const hinge = doc.createNode(`${base}_hinge`).setTranslation(h.at).setExtras({ move: 'hinge', axis: h.axis, min: 0, max: HINGED[p.name] });
      hinge.addChild(doc.createNode(nodeName).setMesh(triangleMesh(doc, buffer, nodeName, tris, mat, h.at)));
      root.addChild(hinge);
      return;
    }
    root.addChild(doc.createNode(nodeName).setMesh(triangleMesh(doc, buffer, nodeName, tris, mat, [0, 0, 0])));
  });
  compress(doc);
  return io.writeBinary(doc);
}

/** A far file (or a tree): one mesh with per-vertex colours. */
export async function mergedFile(io: NodeIO, name: string, a: Pick<MeshArrays, 'position' | 'normal' | 'color'>): Promise<Uint8Array> {
  const { doc, buffer, root } = newDocument(name);
  const mat = doc.createMaterial('lowpoly').setRoughnessFactor(0.85).setMetallicFactor(0);
  const n = a.position.length / 3;
  const prim = doc.createPrimitive()
    .setAttribute('POSITION', doc.createAccessor().setType('VEC3').setArray(new Float32Array(a.position)).setBuffer(buffer))
    .setAttribute('NORMAL', doc.createAccessor().setType('VEC3').setArray(new Float32Array(a.normal)).setBuffer(buffer))
    .setAttribute('COLOR_0', doc.createAccessor().setType('VEC3').setArray(new Float32Array(a.color)).setBuffer(buffer))
    .setIndices(doc.createAccessor().setType('SCALAR').setArray(sequence(n)).setBuffer(buffer))
    .setMaterial(mat);
  root.setMesh(doc.createMesh(name).addPrimitive(prim));
  compress(doc);
  return io.writeBinary(doc);
}

/** The figure in its rest pose as plain meshes (the plain people files). */
export async function figureFile(io: NodeIO, name: string, f: Figure): Promise<Uint8Array> {
  const { doc, buffer, root } = newDocument(name);
  const mats = new Materials(doc);
  f.limbs.forEach((l, i) => {
    const n = `p${i}_${l.bone.replace(BONE_PREFIX, '')}`;
    root.addChild(doc.createNode(n).setMesh(triangleMesh(doc, buffer, n, l.tris, mats.get('figure', l.color, 0), [0, 0, 0])));
  });
  compress(doc);
  return io.writeBinary(doc);
}

/** The skinned figure with the clips. */
export async function animatedFile(io: NodeIO, name: string, f: Figure): Promise<Uint8Array> {
  const { doc, buffer, root } = newDocument(name);
  const mats = new Materials(doc);
  const nodes = new Map<string, Node>();
  const at = new Map(f.bones.map((b) => [b.name, b.at]));
  for (const b of f.bones) {
    const parentAt = b.parent ? at.get(b.parent)! : [0, 0, 0];
    const node = doc.createNode(b.name).setTranslation([b.at[0] - parentAt[0], b.at[1] - parentAt[1], b.at[2] - parentAt[2]]);
    nodes.set(b.name, node);
    (b.parent ? nodes.get(b.parent)! : root).addChild(node);
  }
  const jointIndex = new Map(f.bones.map((b, i) => [b.name, i]));
  const ibm = new Float32Array(f.bones.length * 16);
  f.bones.forEach((b, i) => {
    ibm.set([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -b.at[0], -b.at[1], -b.at[2], 1], i * 16);
  });
  const skin = doc.createSkin('figure').setSkeleton(nodes.get(f.bones[0].name)!)
    .setInverseBindMatrices(doc.createAccessor().setType('MAT4').setArray(ibm).setBuffer(buffer));
  for (const b of f.bones) skin.addJoint(nodes.get(b.name)!);
  const mesh = doc.createMesh('figure');
  const byColor = new Map<string, typeof f.limbs>();
  for (const l of f.limbs) {
    const key = l.color.join(',');
    byColor.set(key, [...(byColor.get(key) ?? []), l]);
  }
  for (const limbs of byColor.values()) {
    const tris = limbs.flatMap((l) => l.tris.map((t) => ({ t, j: jointIndex.get(l.bone)! })));
    const pos = new Float32Array(tris.length * 9);
    const nor = new Float32Array(tris.length * 9);
    const joints = new Uint16Array(tris.length * 12);
    const weights = new Float32Array(tris.length * 12);
    tris.forEach(({ t, j }, i) => {
      const n = normalize(cross(sub(t[1], t[0]), sub(t[2], t[0])));
      for (let v = 0; v < 3; v++) {
        pos.set(t[v], i * 9 + v * 3);
        nor.set(n, i * 9 + v * 3);
        joints[(i * 3 + v) * 4] = j;
        weights[(i * 3 + v) * 4] = 1;
      }
    });
    mesh.addPrimitive(doc.createPrimitive()
      .setAttribute('POSITION', doc.createAccessor().setType('VEC3').setArray(pos).setBuffer(buffer))
      .setAttribute('NORMAL', doc.createAccessor().setType('VEC3').setArray(nor).setBuffer(buffer))
      .setAttribute('JOINTS_0', doc.createAccessor().setType('VEC4').setArray(joints).setBuffer(buffer))
      .setAttribute('WEIGHTS_0', doc.createAccessor().setType('VEC4').setArray(weights).setBuffer(buffer))
      .setIndices(doc.createAccessor().setType('SCALAR').setArray(sequence(tris.length * 3)).setBuffer(buffer))
      .setMaterial(mats.get('figure', limbs[0].color, 0)));
  }
  root.addChild(doc.createNode('figure_mesh').setMesh(mesh).setSkin(skin));
  const hips = f.bones[0];
  for (const clip of CLIP_SPECS) {
    const anim = doc.createAnimation(clip.name);
    const times = new Float32Array(clip.keys.map((k) => k.t));
    const input = doc.createAccessor().setType('SCALAR').setArray(times).setBuffer(buffer);
    const boneNames = [...new Set(clip.keys.flatMap((k) => Object.keys(k.pose)))].sort();
    for (const short of boneNames) {
      const node = nodes.get(BONE_PREFIX + short);
      if (!node) continue;
      const out = new Float32Array(clip.keys.flatMap((k) => quatOf(k.pose[short] ?? [0, 0, 0])));
      const sampler = doc.createAnimationSampler().setInput(input).setInterpolation('LINEAR')
        .setOutput(doc.createAccessor().setType('VEC4').setArray(out).setBuffer(buffer));
      anim.addSampler(sampler).addChannel(doc.createAnimationChannel().setTargetNode(node).setTargetPath('rotation').setSampler(sampler));
    }
    if (clip.keys.some((k) => k.hips)) {
      const out = new Float32Array(clip.keys.flatMap((k) => {
        const d = k.hips ?? [0, 0, 0];
        return [hips.at[0] + d[0], hips.at[1] + d[1], hips.at[2] + d[2]];
      }));
      const sampler = doc.createAnimationSampler().setInput(input).setInterpolation('LINEAR')
        .setOutput(doc.createAccessor().setType('VEC3').setArray(out).setBuffer(buffer));
      anim.addSampler(sampler).addChannel(doc.createAnimationChannel().setTargetNode(nodes.get(hips.name)!).setTargetPath('translation').setSampler(sampler));
    }
  }
  compress(doc);
  return io.writeBinary(doc);
}
