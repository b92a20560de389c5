// Preparing a model for its picture: the model object turned to the picture's front, centred on
// its tile, a long row cropped to its middle, and the sizes the framing and ground shadow need.
import { Group, type Material, type Object3D, type Vector3 } from 'three';
import { DETAILED, loadModelFile, lowPolyModel, makeModelObject, spriteLoaded } from '../models';
import { boundsOf, cropFor, samplePoints, tileFor, type Crop } from './framing';

/** Models whose low-poly front faces the other way round. */
const QUARTER_TURNED = new Set(['yurt', 'hobbit', 'rootcellar']);
/** The crop never cuts inside this share of the tile. */
const MIN_CROP_SHARE = 0.47;
/** Ground shadow: the subject's width and depth grown by 20 % and 6 % of the tile. */
const SHADOW_GROW = 1.2;
const SHADOW_TILE_SHARE = 0.06;

/** A subject ready to draw. */
export interface Subject {
  id: string;
  /** Holds the model, centred on x and z; turned by the yaw of each frame. */
  holder: Group;
  /** Figure sprites, turned to face the camera. */
  billboards: Object3D[];
  crop: Crop | null;
  /** Tile size, reach of the model from the centre, top and bottom heights. */
  S: number;
  W: number;
  top: number;
  bottom: number;
  /** Ground shadow size along x and z. */
  shadow: [number, number];
}

/**
 * Where a detailed file model comes from: the loaded object, null when the id has none that is
 * still (or its load failed), or 'wait' while it loads.
 */
export type DetailedSource = (id: string) => Object3D | null | 'wait';

/**
 * The detailed source of the page: each still (not animated) detailed model's far file, loaded
 * once through the kit's loader; the first ask starts the load and waits, a failed load counts as
 * none. Each answer is a fresh copy, so a picture and a preview never share one object.
 */
export function fileSource(): DetailedSource {
  const loaded = new Map<string, Object3D | null | 'wait'>();
  return (id) => {
    if (!Object.hasOwn(DETAILED, id) || DETAILED[id].animated) return null;
    const state = loaded.get(id);
    if (state === undefined) {
      loaded.set(id, 'wait');
      loadModelFile(id, 'far').then(
        (obj) => loaded.set(id, obj ?? null),
        () => loaded.set(id, null),
      );
      return 'wait';
    }
    return state === 'wait' || state === null ? state : state.clone();
  };
}

/** The picture's subject for `id`, or 'wait' while a part of it is still loading. */
export function prepareSubject(
  id: string,
  forced: boolean,
  material: Material,
  detailed?: DetailedSource,
): Subject | 'wait' {
  let model: Object3D;
  let lowPoly = false;
  const file = detailed?.(id) ?? null;
  if (file === 'wait' && !forced) return 'wait';
  if (file !== null && file !== 'wait') {
    model = file;
    model.traverse((o) => {
      o.castShadow = true;
      o.receiveShadow = true;
    });
  } else {
    model = makeModelObject(id, material, { shadows: true, blob: false });
    lowPoly = true;
    const waiting = lowPolyModel(id).billboards.some((b) => !spriteLoaded(b.tex));
    if (waiting && !forced) return 'wait';
  }
  const billboards: Object3D[] = [];
  model.traverse((o) => {
    if ((o.userData as { billboard?: boolean }).billboard) billboards.push(o);
  });

  const turn = new Group();
  turn.add(model);
  if (lowPoly) turn.rotation.y = -Math.PI / 2 - (QUARTER_TURNED.has(id) ? Math.PI / 2 : 0);
  const holder = new Group();
  holder.add(turn);

  let points = samplePoints(holder);
  let b = boundsOf(points);
  const cx = (b.min.x + b.max.x) / 2;
  const cz = (b.min.z + b.max.z) / 2;
  turn.position.set(-cx, 0, -cz);
  for (const p of points) p.set(p.x - cx, p.y, p.z - cz);
  b = boundsOf(points);

  let crop = lowPoly ? cropFor(b) : null;
  if (crop) {
    const c = crop;
    points = points.filter((p: Vector3) => Math.abs(p[c.axis]) <= c.half);
    b = boundsOf(points);
  }
  const { W, S } = tileFor(points);
  if (crop) crop = { axis: crop.axis, half: Math.max(crop.half, MIN_CROP_SHARE * S) };
  const extra = SHADOW_TILE_SHARE * S;
  return {
    id,
    holder,
    billboards,
    crop,
    S,
    W,
    top: b.max.y,
    bottom: b.min.y,
    shadow: [(b.max.x - b.min.x) * SHADOW_GROW + extra, (b.max.z - b.min.z) * SHADOW_GROW + extra],
  };
}
