// The off-screen renderer every thumbnail and spinning preview draws with: a warm, evenly lit
// studio with a rounded grass tile, made once on first use.
import {
  CanvasTexture,
  DirectionalLight,
  ExtrudeGeometry,
  HemisphereLight,
  Mesh,
  MeshBasicMaterial,
  MeshStandardMaterial,
  NoToneMapping,
  PCFSoftShadowMap,
  PerspectiveCamera,
  Plane,
  PlaneGeometry,
  PMREMGenerator,
  Quaternion,
  SRGBColorSpace,
  Scene,
  Shape,
  Vector3,
  WebGLRenderer,
  type Material,
  type Texture,
} from 'three';
import { RoomEnvironment } from 'three/examples/jsm/environments/RoomEnvironment.js';
import { facetMaterial, LAMP_ON } from '../models';
import { frameCamera, VIEW_FOV } from './framing';
import { finishPixels } from './post';
import type { Subject } from './subject';

const DEG = Math.PI / 180;
const ENV_SIGMA = 0.04;
const ENV_INTENSITY = 0.4;
const KEY_DIR = new Vector3(
  Math.sin(-30 * DEG) * Math.cos(50 * DEG),
  Math.sin(50 * DEG),
  Math.cos(-30 * DEG) * Math.cos(50 * DEG),
);
const FILL_DIR = new Vector3(1, 0.35, -0.25).normalize();
const TILE_RADIUS = 0.08;
const TILE_DEPTH = 0.05;
const TILE_SIDE = '#8a7556';
const TILE_TEX = 256;
/** The soft ground shadow under the subject: just above the tile. */
const SHADOW_LIFT = 0.002;
const SHADOW_OPACITY = 0.42;
/** The key light's shadow box spans ±0.75 of the tile. */
const KEY_BOX = 0.75;

/** The grass top of the tile: colour, soft light, a 4 × 4 grid and an inset rounded border. */
function tileTexture(): Texture {
  const c = document.createElement('canvas');
  c.width = c.height = TILE_TEX;
  const g = c.getContext('2d')!;
  const n = TILE_TEX;
  g.fillStyle = '#9fb27c';
  g.fillRect(0, 0, n, n);
  const light = g.createRadialGradient(0.45 * n, 0.45 * n, 0, 0.45 * n, 0.45 * n, 0.75 * n);
  light.addColorStop(0, 'rgba(255,252,236,0.22)');
  light.addColorStop(1, 'rgba(70,60,35,0.12)');
  g.fillStyle = light;
  g.fillRect(0, 0, n, n);
  g.strokeStyle = 'rgba(255,255,255,0.30)';
  g.lineWidth = 2;
  g.beginPath();
  for (let i = 1; i < 4; i++) {
    const v = (i * n) / 4;
    g.moveTo(v, 0);
    g.lineTo(v, n);
    g.moveTo(0, v);
    g.lineTo(n, v);
  }
  g.stroke();
  g.strokeStyle = 'rgba(255,255,255,0.5)';
  g.lineWidth = 3;
  g.beginPath();
  g.roundRect(7, 7, n - 14, n - 14, 14);
  g.stroke();
  const t = new CanvasTexture(c);
  t.colorSpace = SRGBColorSpace;
  // Cap UVs are the shape's own coordinates, −0.5..0.5.
  t.offset.set(0.5, 0.5);
  return t;
}

/** A unit rounded square 0.05 deep, its top face at y 0. */
function makeTile(): Mesh {
  const s = new Shape();
  const h = 0.5;
  const r = TILE_RADIUS;
  s.moveTo(-h + r, -h);
  s.lineTo(h - r, -h);
  s.quadraticCurveTo(h, -h, h, -h + r);
  s.lineTo(h, h - r);
  s.quadraticCurveTo(h, h, h - r, h);
  s.lineTo(-h + r, h);
  s.quadraticCurveTo(-h, h, -h, h - r);
  s.lineTo(-h, -h + r);
  s.quadraticCurveTo(-h, -h, -h + r, -h);
  const geo = new ExtrudeGeometry(s, { depth: TILE_DEPTH, bevelEnabled: false, curveSegments: 6 });
  // Shape in x–y, extruded along +z: lay it flat with the top face (z = depth) at y 0.
  geo.translate(0, 0, -TILE_DEPTH);
  geo.rotateX(-Math.PI / 2);
  const top = new MeshStandardMaterial({ map: tileTexture(), roughness: 0.95 });
  const side = new MeshStandardMaterial({ color: TILE_SIDE, roughness: 0.9 });
  const tile = new Mesh(geo, [top, side]);
  tile.name = 'tile';
  tile.receiveShadow = true;
  return tile;
}

/** Soft radial shadow: black at 0.6 in the centre, 0.28 at 55 %, clear at the rim. */
function groundShadow(): Mesh<PlaneGeometry, MeshBasicMaterial> {
  const c = document.createElement('canvas');
  c.width = c.height = 128;
  const g = c.getContext('2d')!;
  const grad = g.createRadialGradient(64, 64, 0, 64, 64, 64);
  grad.addColorStop(0, 'rgba(0,0,0,0.6)');
  grad.addColorStop(0.55, 'rgba(0,0,0,0.28)');
  grad.addColorStop(1, 'rgba(0,0,0,0)');
  g.fillStyle = grad;
  g.fillRect(0, 0, 128, 128);
  const mat = new MeshBasicMaterial({
    map: new CanvasTexture(c),
    transparent: true,
    opacity: SHADOW_OPACITY,
    depthWrite: false,
  });
  const mesh = new Mesh(new PlaneGeometry(1, 1), mat);
  mesh.rotation.x = -Math.PI / 2;
  mesh.position.y = SHADOW_LIFT;
  mesh.renderOrder = 1;
  mesh.name = 'ground-shadow';
  return mesh;
}

export class ThumbContext {
  readonly renderer: WebGLRenderer;
  readonly scene = new Scene();
  readonly camera = new PerspectiveCamera(VIEW_FOV, 1, 0.01, 5000);
  /** The facet material of the models drawn here (clipped for long rows). */
  readonly material: MeshStandardMaterial;
  private readonly tile: Mesh;
  private readonly shade: Mesh<PlaneGeometry, MeshBasicMaterial>;
  private readonly key = new DirectionalLight('#fff0d8', 2.1);
  private readonly post: CanvasRenderingContext2D;
  private readonly clip = [new Plane(), new Plane()];

  constructor(renderer: WebGLRenderer) {
    this.renderer = renderer;
    renderer.setPixelRatio(1);
    renderer.setClearColor(0x000000, 0);
    renderer.outputColorSpace = SRGBColorSpace;
    renderer.toneMapping = NoToneMapping;
    renderer.shadowMap.enabled = true;
    renderer.shadowMap.type = PCFSoftShadowMap;
    renderer.localClippingEnabled = true;

    const pmrem = new PMREMGenerator(renderer);
    this.scene.environment = pmrem.fromScene(new RoomEnvironment(), ENV_SIGMA).texture;
    this.scene.environmentIntensity = ENV_INTENSITY;
    pmrem.dispose();
    this.scene.add(new HemisphereLight('#fff3e0', '#6d6450', 1.05));
    this.key.castShadow = true;
    this.key.shadow.mapSize.set(1024, 1024);
    this.key.shadow.bias = -0.0005;
    this.key.shadow.radius = 3;
    const fill = new DirectionalLight('#dbe5ff', 0.6);
    fill.position.copy(FILL_DIR);
    this.scene.add(this.key, this.key.target, fill);
    this.tile = makeTile();
    this.shade = groundShadow();
    this.scene.add(this.tile, this.shade);
    this.material = facetMaterial();

    const canvas = document.createElement('canvas');
    const post = canvas.getContext('2d', { willReadFrequently: true });
    if (!post) throw new Error('no 2D canvas for the thumbnail finish');
    this.post = post;
  }

  /**
   * Draws `subject` at `px` device pixels turned by `yaw`; answers the finished 2D canvas (its
   * pixels valid until the next draw).
   */
  draw(subject: Subject, px: number, yaw: number): HTMLCanvasElement {
    const r = this.renderer;
    if (r.domElement.width !== px || r.domElement.height !== px) r.setSize(px, px, false);
    const S = subject.S;
    const H = Math.max(subject.top, 0.05);
    this.tile.scale.setScalar(S);
    this.shade.scale.set(subject.shadow[0], subject.shadow[1], 1);
    subject.holder.rotation.y = yaw;
    this.scene.add(subject.holder);
    frameCamera(this.camera, { S, W: subject.W, top: subject.top, bottom: subject.bottom });
    this.faceCamera(subject);

    const reach = 3 * Math.max(S, H);
    this.key.position.copy(KEY_DIR).multiplyScalar(reach);
    this.key.target.position.set(0, 0, 0);
    this.key.target.updateMatrixWorld();
    const cam = this.key.shadow.camera;
    cam.left = cam.bottom = -KEY_BOX * S;
    cam.right = cam.top = KEY_BOX * S;
    cam.near = 0.01;
    cam.far = 2 * reach;
    cam.updateProjectionMatrix();

    this.setClip(subject, yaw);
    const lampOn = LAMP_ON.value;
    LAMP_ON.value = 0;
    try {
      r.render(this.scene, this.camera);
    } finally {
      LAMP_ON.value = lampOn;
      this.scene.remove(subject.holder);
    }

    const out = this.post.canvas;
    if (out.width !== px || out.height !== px) {
      out.width = px;
      out.height = px;
    }
    this.post.clearRect(0, 0, px, px);
    this.post.drawImage(r.domElement, 0, 0);
    const img = this.post.getImageData(0, 0, px, px);
    finishPixels(img.data, px, px);
    this.post.putImageData(img, 0, 0);
    return out;
  }

  /** Draws `subject` turned by `yaw` into `canvas`, replacing what it showed. */
  drawInto(subject: Subject, px: number, yaw: number, canvas: HTMLCanvasElement): void {
    const out = this.draw(subject, px, yaw);
    const g = canvas.getContext('2d');
    if (!g) return;
    g.clearRect(0, 0, canvas.width, canvas.height);
    g.drawImage(out, 0, 0, canvas.width, canvas.height);
  }

  /** A PNG data address of `subject` at `px` device pixels, yaw 0. */
  picture(subject: Subject, px: number): string {
    return this.draw(subject, px, 0).toDataURL('image/png');
  }

  private faceCamera(subject: Subject): void {
    const parentQ = new Quaternion();
    const want = new Quaternion();
    for (const b of subject.billboards) {
      b.parent?.updateWorldMatrix(true, false);
      b.parent?.getWorldQuaternion(parentQ);
      const p = b.getWorldPosition(new Vector3());
      want.setFromAxisAngle(
        new Vector3(0, 1, 0),
        Math.atan2(this.camera.position.x - p.x, this.camera.position.z - p.z),
      );
      b.quaternion.copy(parentQ.invert().multiply(want));
    }
  }

  private setClip(subject: Subject, yaw: number): void {
    const crop = subject.crop;
    const mats = new Set<Material>();
    subject.holder.traverse((o) => {
      const m = (o as Mesh).material;
      if (m) for (const x of Array.isArray(m) ? m : [m]) mats.add(x);
    });
    let planes: Plane[] = [];
    if (crop) {
      const axis = crop.axis === 'x' ? new Vector3(1, 0, 0) : new Vector3(0, 0, 1);
      axis.applyAxisAngle(new Vector3(0, 1, 0), yaw);
      this.clip[0].set(axis.clone(), crop.half);
      this.clip[1].set(axis.clone().negate(), crop.half);
      planes = this.clip;
    }
    for (const m of mats) m.clippingPlanes = planes;
  }

  dispose(): void {
    this.scene.environment?.dispose();
    this.tile.geometry.dispose();
    for (const m of this.tile.material as MeshStandardMaterial[]) {
      m.map?.dispose();
      m.dispose();
    }
    this.shade.material.map?.dispose();
    this.shade.material.dispose();
    this.shade.geometry.dispose();
    this.material.dispose();
    this.renderer.dispose();
  }
}

/** The thumbnail context, or null when the page cannot make a WebGL renderer. */
export function createThumbContext(): ThumbContext | null {
  if (typeof document === 'undefined') return null;
  try {
    const canvas = document.createElement('canvas');
    const renderer = new WebGLRenderer({
      canvas,
      antialias: true,
      alpha: true,
      preserveDrawingBuffer: true,
    });
    return new ThumbContext(renderer);
  } catch {
    return null;
  }
}
