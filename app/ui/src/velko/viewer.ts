// A small 3D viewer for a model the guide attaches: nothing is loaded until the figure first
// scrolls into view, and the renderer is released as soon as its stage leaves the document.
import type { Object3D } from 'three';
import { el } from '../lib/dom';

export const MODEL_FAILED_TEXT = "Couldn't load this model.";
const FALLBACK_W = 420;
const FALLBACK_H = 280;
const FOV = 35;
const AUTO_ROTATE_SPEED = 1.6;

/** Loads a model of the designer's set by id; rejects with "no model <id>" for an unknown one. */
export type ModelLoader = (id: string) => Promise<Object3D>;

/** The designer's model set, loaded on first use (it stays out of the page's entry bundle). */
export const designerModels: ModelLoader = async (id) => {
  const { loadModelFile } = await import('../sim/models/detailed');
  const model = await loadModelFile(id, 'near');
  if (!model) throw new Error('no model ' + id);
  return model;
};

export function openModelViewer(
  id: string,
  title: string,
  loader: ModelLoader = designerModels,
): HTMLElement {
  const stage = el('div', { class: 'mv-stage' }, 'Loading 3D model…');
  const figure = el(
    'figure',
    { class: 'mv' },
    stage,
    el('figcaption', null, el('strong', null, title), ' Drag to spin · scroll to zoom'),
  );
  requestAnimationFrame(() => {
    if (typeof IntersectionObserver === 'undefined') return;
    const io = new IntersectionObserver((entries) => {
      if (!entries.some((e) => e.isIntersecting)) return;
      io.disconnect();
      show(stage, id, loader).catch((e: unknown) => {
        console.error('[quilo] model viewer', e);
        stage.textContent = MODEL_FAILED_TEXT;
      });
    });
    io.observe(figure);
  });
  return figure;
}

async function show(stage: HTMLElement, id: string, loader: ModelLoader): Promise<void> {
  const [THREE, { OrbitControls }, model] = await Promise.all([
    import('three'),
    import('three/examples/jsm/controls/OrbitControls.js'),
    loader(id),
  ]);
  if (!stage.isConnected) return;
  const width = stage.clientWidth || FALLBACK_W;
  const height = stage.clientHeight || FALLBACK_H;
  const renderer = new THREE.WebGLRenderer({ antialias: true, alpha: true });
  renderer.setPixelRatio(Math.min(2, window.devicePixelRatio || 1));
  renderer.setSize(width, height);
  renderer.outputColorSpace = THREE.SRGBColorSpace;
  const scene = new THREE.Scene();
  scene.add(new THREE.HemisphereLight(0xfff6e8, 0x5a5040, 1.6));
  const sun = new THREE.DirectionalLight(0xffffff, 2.2);
  sun.position.set(6, 10, 7);
  scene.add(sun);

  // Centred on the vertical axis, standing on the ground.
  const box = new THREE.Box3().setFromObject(model);
  const size = box.getSize(new THREE.Vector3());
  const centre = box.getCenter(new THREE.Vector3());
  model.position.x -= centre.x;
  model.position.z -= centre.z;
  model.position.y -= box.min.y;
  scene.add(model);
  const s = Math.max(size.x, size.y, size.z) || 1;
  const camera = new THREE.PerspectiveCamera(FOV, width / height, s / 100, s * 50);
  camera.position.set(1.5 * s, 0.95 * s, 1.7 * s);
  const controls = new OrbitControls(camera, renderer.domElement);
  controls.target.set(0, 0.4 * size.y, 0);
  controls.enableDamping = true;
  controls.autoRotate = true;
  controls.autoRotateSpeed = AUTO_ROTATE_SPEED;
  controls.minDistance = 0.6 * s;
  controls.maxDistance = 6 * s;
  controls.addEventListener('start', () => {
    controls.autoRotate = false;
  });
  stage.replaceChildren(renderer.domElement);

  const resize = new ResizeObserver(() => {
    const w = stage.clientWidth;
    const h = stage.clientHeight;
    if (w === 0 || h === 0) return;
    renderer.setSize(w, h);
    camera.aspect = w / h;
    camera.updateProjectionMatrix();
  });
  resize.observe(stage);
  const frame = () => {
    if (!stage.isConnected) {
      resize.disconnect();
      controls.dispose();
      renderer.dispose();
      renderer.forceContextLoss();
      return;
    }
    controls.update();
    renderer.render(scene, camera);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}
