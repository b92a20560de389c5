// Entry of the orbit benchmark's peer: a plain three.js view of the meshes a running designer
// shows (Lambert, their colours, instanced ones with all their instances, two lights, a
// one-colour sky, no shadows), full window, turned by three.js's own orbit controls with the
// designer's damping and drawn every animation frame, as a plain three.js page does.
import {
  BackSide,
  Color,
  DirectionalLight,
  HemisphereLight,
  InstancedMesh,
  Mesh,
  MeshBasicMaterial,
  MeshLambertMaterial,
  PerspectiveCamera,
  Scene,
  SphereGeometry,
  WebGLRenderer,
  type BufferGeometry,
  type Object3D,
} from 'three';
import { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';

/** What the peer reads of the designer's world. */
interface WorldView {
  scene: Object3D;
  sky: Object3D;
  camera: { position: { x: number; y: number; z: number }; fov: number };
  controls: { target: { x: number; y: number; z: number } };
}

const SKY_RADIUS = 4000;
const FALLBACK_COLOUR = 0x8a8a7a;
/** The designer's orbit damping. */
const DAMPING = 0.08;

let stop: (() => void) | null = null;

/** A material of the source mesh's colour, vertex colours when its geometry has them. */
function plainMaterial(source: Mesh, geometry: BufferGeometry): MeshLambertMaterial {
  const m = (Array.isArray(source.material) ? source.material[0] : source.material) as {
    color?: { getHex(): number };
  };
  return new MeshLambertMaterial({
    color: geometry.getAttribute('color') ? 0xffffff : (m.color?.getHex() ?? FALLBACK_COLOUR),
    vertexColors: Boolean(geometry.getAttribute('color')),
  });
}

/**
 * A plain mesh drawing the source's geometry; an instanced source stays instanced, with its
 * instances' places and count, so that the peer draws every tuft and tree the designer does.
 */
function plainCopy(source: Mesh): Mesh {
  const material = plainMaterial(source, source.geometry);
  const instanced = source as InstancedMesh;
  if (!instanced.isInstancedMesh) return new Mesh(source.geometry, material);
  const copy = new InstancedMesh(source.geometry, material, instanced.count);
  copy.instanceMatrix = instanced.instanceMatrix;
  copy.count = instanced.count;
  copy.frustumCulled = instanced.frustumCulled;
  return copy;
}

const api = {
  /** Frames drawn so far. */
  drawn: 0,

  /** Builds the peer over the page from the designer's world; answers its mesh count. */
  open(world: WorldView): number {
    stop?.();
    const scene = new Scene();
    scene.background = new Color(0x9fb8d8);
    world.scene.updateMatrixWorld(true);
    let meshes = 0;
    world.scene.traverse((o) => {
      const mesh = o as Mesh;
      if (!mesh.isMesh || o === world.sky || o.parent === world.sky) return;
      // Only what the designer draws: every ancestor visible.
      for (let p: Object3D | null = o; p; p = p.parent) if (!p.visible) return;
      const copy = plainCopy(mesh);
      copy.matrixAutoUpdate = false;
      copy.matrix.copy(mesh.matrixWorld);
      scene.add(copy);
      meshes++;
    });
    scene.add(
      new Mesh(
        new SphereGeometry(SKY_RADIUS, 32, 16),
        new MeshBasicMaterial({ color: 0x9fb8d8, side: BackSide }),
      ),
    );
    scene.add(new HemisphereLight(0xffffff, 0x6c5a40, 1.2));
    const sun = new DirectionalLight(0xffffff, 2.4);
    sun.position.set(0.3, 1, 0.2);
    scene.add(sun);

    const renderer = new WebGLRenderer({ antialias: false });
    renderer.setPixelRatio(1);
    renderer.setSize(window.innerWidth, window.innerHeight);
    Object.assign(renderer.domElement.style, { position: 'fixed', inset: '0', zIndex: '10000' });
    document.body.appendChild(renderer.domElement);
    const { x, y, z } = world.camera.position;
    const t = world.controls.target;
    const camera = new PerspectiveCamera(
      world.camera.fov,
      window.innerWidth / window.innerHeight,
      0.2,
      SKY_RADIUS * 1.5,
    );
    camera.position.set(x, y, z);
    const controls = new OrbitControls(camera, renderer.domElement);
    controls.target.set(t.x, t.y, t.z);
    controls.enableDamping = true;
    controls.dampingFactor = DAMPING;
    let frame = 0;
    const draw = (): void => {
      frame = requestAnimationFrame(draw);
      controls.update();
      renderer.render(scene, camera);
      api.drawn++;
    };
    draw();
    stop = () => {
      cancelAnimationFrame(frame);
      controls.dispose();
      renderer.dispose();
      renderer.forceContextLoss();
      renderer.domElement.remove();
      stop = null;
    };
    return meshes;
  },

  close(): void {
    stop?.();
  },
};

Object.assign(window, { orbitPeer: api });
