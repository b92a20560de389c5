import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  AnimationClip,
  AnimationMixer,
  Group,
  Mesh,
  MeshStandardMaterial,
  BoxGeometry,
  NumberKeyframeTrack,
  Object3D,
  VectorKeyframeTrack,
  LOD,
  FileLoader,
} from 'three';
import {
  assetPaths,
  attachDetailed,
  DETAILED,
  detailedOf,
  facetDetail,
  hasInterior,
  insideFence,
  lodDistance,
  loadDetailedFile,
  loadModelFile,
  lotContext,
  lotNight,
  moverOf,
  parseFileInterior,
  PERSON_CLIPS,
  playClip,
  removeRootMotion,
  scaleRoofPlan,
  setInteriorProvider,
  setLotContext,
  setObjectClip,
  poseHeld,
  stepMovers,
  tickDetailed,
  toggleMover,
  treatLoaded,
  TREE_IDS,
  type DetailRecord,
  type InteriorSpec,
  type Mover,
} from './detailed';
import { materialPatches, surfaceFor, surfaceValue, noiseField, addSnow } from './surface';
import { treeMesh, treeObject, TREE_SPECS } from './trees';
import { makeModelObject } from './object';
import { GLTFLoader, type GLTF } from 'three/examples/jsm/loaders/GLTFLoader.js';

const HIGH = { lodFar: 60, lodPx: 26, textures: true, shadows: true };
const LOW = { lodFar: 30, lodPx: 60, textures: false, shadows: false };

afterEach(() => {
  vi.restoreAllMocks();
  setInteriorProvider({ builtin: () => undefined, scale: (s) => s });
});

describe('the detailed table', () => {
  it('has 272 keys over 541 distinct paths; the asset set is 547 files', () => {
    expect(Object.keys(DETAILED)).toHaveLength(272);
    const paths = new Set(Object.values(DETAILED).flatMap((e) => [e.near, e.far]));
    expect(paths.size).toBe(541);
    const all = assetPaths();
    expect(all).toHaveLength(547);
    expect(all).toContain('models/props/man.glb');
    expect(all).toContain('models/tiny_house_shell_lod1.glb');
  });

  it('people always use their animated files; the tiny house has an interior', () => {
    for (const id of ['man', 'woman', 'kid'])
      expect(DETAILED[id]).toEqual({
        near: `models/props/${id}_anim.glb`,
        far: `models/props/${id}_anim.glb`,
        animated: true,
      });
    expect(DETAILED.cabin).toEqual({
      near: 'models/props/cabin.glb',
      far: 'models/props/cabin_lod1.glb',
    });
    expect(hasInterior('tinyhouse')).toBe(true);
    expect(hasInterior('cabin')).toBe(false);
    expect(PERSON_CLIPS).toHaveLength(17);
    expect(TREE_IDS).toHaveLength(12);
  });

  it('loadModelFile: nothing for people and unknown ids; a tree id is built without a fetch', async () => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch');
    expect(await loadModelFile('man')).toBeUndefined();
    expect(await loadModelFile('no-such')).toBeUndefined();
    const oak = await loadModelFile('vegOak', 'near');
    expect(oak?.name).toBe('vegOak');
    expect(oak?.children[0].name).toBe('vegOak_tree');
    expect(fetchSpy).not.toHaveBeenCalled();
  });
});

describe('detail switch and roof plans', () => {
  it.each([
    [2, HIGH, 201.06],
    [2, LOW, 87.13],
    [0.5, HIGH, 60],
    [0.1, LOW, 30],
  ])('radius %d m switches at the given distance', (r, q, want) => {
    expect(lodDistance(r, q)).toBeCloseTo(want, 2);
  });

  it('a stretch recomputes the slope and pitch; a uniform scale scales the lengths', () => {
    const plan = { length: 4, slope_len: 3, pitch_deg: 30, ridge_z: 0.5, rib_top: 2 };
    const s = scaleRoofPlan(plan, [1, 2]);
    expect(s.slope_len).toBeCloseTo(5.408, 3);
    expect(s.pitch_deg).toBeCloseTo(16.1, 2);
    expect(s.length).toBe(4);
    expect(scaleRoofPlan(plan, [1.5, 1]).length).toBe(6);
    expect(scaleRoofPlan(plan, undefined, 2)).toEqual({
      length: 8,
      slope_len: 6,
      pitch_deg: 30,
      ridge_z: 1,
      rib_top: 4,
    });
    expect(scaleRoofPlan(plan)).toEqual(plan);
  });

  it.each([
    ['{"v":1,"floor":[]}', true],
    ['{"v":2,"floor":[]}', false],
    ['{"v":1}', false],
    ['not json', false],
    [{ v: 1, floor: { w: 2 } }, true],
  ])('file interior %j accepted: %s', (text, ok) => {
    expect(parseFileInterior(text) !== undefined).toBe(ok);
  });
});

function moverRecord(): { record: DetailRecord; door: Object3D; handle: Object3D; mover: Mover } {
  const door = new Object3D();
  const handle = new Object3D();
  door.add(handle);
  const mover: Mover = {
    node: door,
    kind: 'hinge',
    axis: door.up.clone(),
    min: 0,
    max: 90,
    t: 0,
    target: 0,
    restRotation: door.quaternion.clone(),
    restPosition: door.position.clone(),
  };
  return {
    record: { roof: [], spinners: [], clips: new Map(), movers: [mover] },
    door,
    handle,
    mover,
  };
}

describe('movers', () => {
  it('a quarter second opens a hinge to 31.68°; toggling twice returns to rest', () => {
    const { record, door, handle, mover } = moverRecord();
    expect(stepMovers(record, 0.1)).toBe(false);
    expect(moverOf(record, handle)).toBe(mover);
    expect(moverOf(record, new Object3D())).toBeUndefined();
    toggleMover(mover);
    expect(stepMovers(record, 0.25)).toBe(true);
    expect(mover.t).toBeCloseTo(0.4);
    expect((door.rotation.y * 180) / Math.PI).toBeCloseTo(31.68, 2);
    stepMovers(record, 1);
    expect((door.rotation.y * 180) / Math.PI).toBeCloseTo(90, 4);
    toggleMover(mover);
    while (stepMovers(record, 0.1));
    expect(mover.t).toBe(0);
    expect(door.quaternion.angleTo(mover.restRotation)).toBeCloseTo(0, 6);
  });

  it('a slide moves along its axis by metres', () => {
    const { record, door, mover } = moverRecord();
    Object.assign(mover, { kind: 'slide', max: 0.5 });
    toggleMover(mover);
    tickDetailed(record, 2);
    expect(door.position.y).toBeCloseTo(0.5);
  });
});

describe('root motion', () => {
  it('spreads a walk’s drift over the clip; small drifts and other tracks stay', () => {
    const times = [0, 0.5, 1];
    const hips = new VectorKeyframeTrack(
      'mixamorigHips.position',
      times,
      [0, 1, 0, 0.02, 1.1, 1, 0.03, 1, 2],
    );
    const arm = new VectorKeyframeTrack(
      'mixamorigLeftArm.position',
      times,
      [0, 0, 0, 0, 0, 1, 0, 0, 2],
    );
    const clip = new AnimationClip('Walk', 1, [hips, arm]);
    removeRootMotion(clip);
    const want = [0, 1, 0, 0.02, 1.1, 0, 0.03, 1, 0];
    Array.from(hips.values).forEach((v, i) => expect(v).toBeCloseTo(want[i], 6));
    expect(Array.from(arm.values)).toEqual([0, 0, 0, 0, 0, 1, 0, 0, 2]);
  });
});

describe('clips', () => {
  function animated(): DetailRecord & { mixer: NonNullable<DetailRecord['mixer']> } {
    const root = new Group();
    const bone = new Object3D();
    bone.name = 'mixamorigHips';
    root.add(bone);
    const clip = (name: string) =>
      new AnimationClip(name, 1, [
        new NumberKeyframeTrack('mixamorigHips.position[y]', [0, 1], [1, 2]),
      ]);
    const clips = new Map(['Idle', 'Walk', 'Wave'].map((n) => [n, clip(n)]));
    const record: DetailRecord = { roof: [], spinners: [], clips, movers: [] };
    return Object.assign(record, { mixer: new AnimationMixer(root) });
  }

  it('starts a clip, ignores a repeat, and falls back to Idle for an unknown name', () => {
    const r = animated();
    playClip(r, 'Walk');
    expect(r.current).toBe('Walk');
    const walk = r.mixer.existingAction(r.clips.get('Walk')!)!;
    r.mixer.update(0.3);
    playClip(r, 'Walk');
    expect(walk.time).toBeCloseTo(0.3);
    playClip(r, 'Dance');
    expect(r.current).toBe('Idle');
  });

  it('a clip asked for while it fades out comes back at full weight without restarting', () => {
    const r = animated();
    playClip(r, 'Walk', 0);
    r.mixer.update(0.5);
    playClip(r, 'Wave', 0.4);
    r.mixer.update(0.1);
    const walk = r.mixer.existingAction(r.clips.get('Walk')!)!;
    expect(walk.getEffectiveWeight()).toBeGreaterThan(0.01);
    expect(walk.getEffectiveWeight()).toBeLessThan(1);
    const t = walk.time;
    playClip(r, 'Walk', 0.4);
    expect(walk.time).toBe(t);
    expect(walk.getEffectiveWeight()).toBe(1);
    r.mixer.update(0.5);
    expect(r.mixer.existingAction(r.clips.get('Wave')!)!.getEffectiveWeight()).toBe(0);
  });

  it('standing holds still between drawn frames; walking and a fade into standing keep moving', () => {
    const r = animated();
    const hips = r.mixer.getRoot() as Object3D;
    const y = () => hips.getObjectByName('mixamorigHips')!.position.y;
    playClip(r, 'Idle', 0);
    expect(tickDetailed(r, 0.1)).toBe(true); // the first pose is drawn
    expect(y()).toBeCloseTo(1.1);
    expect([tickDetailed(r, 0.1), tickDetailed(r, 0.5)]).toEqual([false, false]);
    expect(y()).toBeCloseTo(1.1);
    poseHeld(r); // a frame drawn for something else: one short step, no jump
    expect(y()).toBeCloseTo(1.15);
    poseHeld(r);
    expect(y()).toBeCloseTo(1.15);

    playClip(r, 'Walk', 0);
    expect([tickDetailed(r, 0.1), tickDetailed(r, 0.1)]).toEqual([true, true]);
    playClip(r, 'Idle', 0.4);
    const ticks = [0.2, 0.2, 0.2, 0.2].map((dt) => tickDetailed(r, dt));
    expect(ticks).toEqual([true, true, false, false]);
  });

  it('a standing person still counts as moving beside a spinner', () => {
    const r = animated();
    r.spinners.push(new Object3D());
    playClip(r, 'Idle', 0);
    expect([tickDetailed(r, 0.1), tickDetailed(r, 0.1)]).toEqual([true, true]);
  });
});

describe('attaching', () => {
  it('a placed tree gets near and far levels, hides the low-poly body and is kept', async () => {
    const scene = new Group();
    const obj = makeModelObject('pine');
    scene.add(obj);
    const [rec, again] = await Promise.all([
      attachDetailed(obj, 'pine', HIGH),
      attachDetailed(obj, 'pine', HIGH),
    ]);
    expect(again).toBe(rec);
    expect(rec?.lod).toBeInstanceOf(LOD);
    expect(rec!.lod!.name).toBe('detailed');
    expect(rec!.lod!.levels).toHaveLength(2);
    expect(rec!.lod!.levels[1].distance).toBeGreaterThanOrEqual(60);
    expect(obj.getObjectByName('body')!.visible).toBe(false);
    expect(detailedOf(obj)).toBe(rec);
    expect(await attachDetailed(obj, 'pine', HIGH)).toBe(rec);
  });

  it('answers none for an id without an entry or an object already removed', async () => {
    const obj = makeModelObject('shed');
    expect(await attachDetailed(new Group().add(obj) && obj, 'no-such', HIGH)).toBeUndefined();
    const loose = makeModelObject('vegFir');
    expect(await attachDetailed(loose, 'vegFir', LOW)).toBeUndefined();
    expect(detailedOf(loose)).toBeUndefined();
  });

  it('a model with a built-in interior and no file gets a facet record scaled by its stretch', () => {
    const dome: InteriorSpec = { v: 1, floor: [] };
    const scale = vi.fn((s: InteriorSpec, sx: number, sy: number, sz: number) => ({
      ...s,
      scaled: [sx, sy, sz],
    }));
    expect(facetDetail(makeModelObject('domehome'))).toBeUndefined();
    setInteriorProvider({ builtin: (id) => (id === 'domehome' ? dome : undefined), scale });
    const obj = makeModelObject('domehome', undefined, { stretch: [1.5, 2] });
    const rec = facetDetail(obj)!;
    expect(rec.interior).toEqual({ v: 1, floor: [], scaled: [1.5, 2, 1] });
    expect(rec.roof).toEqual([obj.getObjectByName('body')]);
    expect(rec.lod).toBeUndefined();
    expect(hasInterior('domehome')).toBe(true);
    expect(facetDetail(makeModelObject('cabin'))).toBeUndefined();
  });
});

describe('a placed person', () => {
  /** A figure file: one hips bone whose height tells the clips apart (Idle 1–2, Walk 10–11, Wave 20–21). */
  function figureFile(): GLTF {
    const scene = new Group();
    const hips = new Object3D();
    hips.name = 'mixamorigHips';
    scene.add(hips);
    const clip = (name: string, y: number) =>
      new AnimationClip(name, 1, [
        new NumberKeyframeTrack('mixamorigHips.position[y]', [0, 1], [y, y + 1]),
      ]);
    const animations = [clip('Idle', 1), clip('Walk', 10), clip('Wave', 20)];
    return { scene, animations } as unknown as GLTF;
  }

  it('starts with the clip set while it loads, switches at once, and a switch into standing settles', async () => {
    vi.spyOn(FileLoader.prototype, 'loadAsync').mockResolvedValue(new ArrayBuffer(8));
    vi.spyOn(GLTFLoader.prototype, 'parseAsync').mockResolvedValue(figureFile());
    const obj = makeModelObject('man');
    new Group().add(obj);
    setObjectClip(obj, 'Wave');
    const rec = (await attachDetailed(obj, 'man', LOW))!;
    const y = () => (rec.mixer!.getRoot() as Object3D).getObjectByName('mixamorigHips')!.position.y;
    expect(rec.current).toBe('Wave');
    tickDetailed(rec, 0.1);
    expect(y()).toBeCloseTo(20.1);

    setObjectClip(obj, undefined); // standing: fades in, then holds with no ticks that move
    expect([rec.current, obj.userData.clip]).toEqual(['Idle', undefined]);
    const ticks = [0.2, 0.2, 0.2, 0.2].map((dt) => tickDetailed(rec, dt));
    expect(ticks).toEqual([true, true, false, false]);
    expect(y()).toBeLessThan(3);

    setObjectClip(obj, 'Walk'); // out of a held stand: moves on the very next tick
    expect([rec.current, obj.userData.clip]).toEqual(['Walk', 'Walk']);
    expect([0.2, 0.2, 0.2].map((dt) => tickDetailed(rec, dt))).toEqual([true, true, true]);
    expect(y()).toBeGreaterThan(10);
    expect(y()).toBeLessThan(11);
  });
});

describe('loading files', () => {
  it('reads a file once for its picture and the lot, parsing a copy for each treatment', async () => {
    const fetched = vi
      .spyOn(FileLoader.prototype, 'loadAsync')
      .mockResolvedValue(new ArrayBuffer(8));
    const scenes: Group[] = [];
    const parsed = vi.spyOn(GLTFLoader.prototype, 'parseAsync').mockImplementation(() => {
      scenes.push(new Group());
      return Promise.resolve({ scene: scenes[scenes.length - 1], animations: [] } as never);
    });
    await loadModelFile('cabin', 'far');
    const lot = await loadDetailedFile(DETAILED.cabin.far, true);
    expect(fetched.mock.calls.map(([url]) => url)).toEqual(['/models/props/cabin_lod1.glb']);
    expect(parsed.mock.calls.map(([, base]) => base)).toEqual(['/models/props/', '/models/props/']);
    expect(scenes).toHaveLength(2);
    expect(lot.scene).toBe(scenes[1]);
    // The same treatment again is the first one's file.
    expect(await loadDetailedFile(DETAILED.cabin.far, true)).toBe(lot);
    expect(parsed).toHaveBeenCalledTimes(2);
  });
});

describe('loaded materials', () => {
  function part(name: string, material: MeshStandardMaterial): Mesh {
    const m = new Mesh(new BoxGeometry(), material);
    m.name = name;
    return m;
  }

  it('glow parts cast no shadow and get no snow; transparent ones stop writing depth; textures by name', () => {
    const root = new Group();
    const siding = new MeshStandardMaterial({ name: 'siding_2', color: 0x9a6b3f });
    const glow = new MeshStandardMaterial({ name: 'lamp' });
    const glass = new MeshStandardMaterial({ name: 'glass', transparent: true });
    const lampNode = new Group();
    lampNode.name = 'porch_glow';
    lampNode.add(part('bulb', glow));
    root.add(part('wall', siding), lampNode, part('pane', glass));
    treatLoaded(root, true);
    const bulb = root.getObjectByName('bulb') as Mesh;
    expect(bulb.castShadow).toBe(false);
    expect(bulb.receiveShadow).toBe(true);
    expect((root.getObjectByName('wall') as Mesh).castShadow).toBe(true);
    expect(materialPatches(siding)).toEqual(['surface-wood', 'snow']);
    expect(materialPatches(glow)).toEqual([]);
    expect(glass.depthWrite).toBe(false);
    expect(materialPatches(glass)).toEqual([]);
    treatLoaded(root, true);
    expect(materialPatches(siding)).toEqual(['surface-wood', 'snow']);
    expect(addSnow(siding)).toBe(false);
  });

  it.each([
    ['siding_2', [0.4, 0.2, 0.1], ['wood', 1.6, 0.45]],
    ['roof.001', [0.1, 0.2, 0.1], ['metal', 2, 0.5]],
    ['floor1', [0.4, 0.2, 0.1], ['wood', 1.2, 0.35]],
    ['plank', [0.3, 0.3, 0.29], ['paint', 1.2, 0.4]],
    ['wood', [0.02, 0.01, 0.01], ['paint', 1.2, 0.4]],
    ['door', [0.5, 0.1, 0.1], ['paint', 1, 0.4]],
    ['galv', [0.3, 0.3, 0.3], ['metal', 1, 0.5]],
    ['glass', [0.5, 0.6, 0.7], undefined],
  ] as [string, [number, number, number], unknown][])(
    'material %s gets %j',
    (name, color, want) => {
      expect(surfaceFor(name, color)).toEqual(want);
    },
  );

  it('the detail textures tile: the left edge continues the right, the top the bottom', () => {
    const fields = [noiseField(3), noiseField(11), noiseField(29)];
    for (const kind of ['wood', 'metal', 'paint'] as const) {
      for (const t of [0.13, 0.5, 0.77]) {
        expect(surfaceValue(kind, 0, t, fields)).toBeCloseTo(surfaceValue(kind, 1, t, fields), 6);
        expect(surfaceValue(kind, t, 0, fields)).toBeCloseTo(surfaceValue(kind, t, 1, fields), 6);
      }
      const v = surfaceValue(kind, 0.31, 0.62, fields);
      expect(v).toBeGreaterThan(0.75);
      expect(v).toBeLessThanOrEqual(1.0001);
    }
  });
});

describe('procedural trees', () => {
  it.each(TREE_IDS.map((id) => [id]))(
    '%s: a shaded mesh about its height, simpler when not detailed',
    (id) => {
      const near = treeMesh(id, true);
      const far = treeMesh(id, false);
      expect(treeMesh(id, true)).toBe(near);
      const spec = TREE_SPECS[id];
      const height =
        'height' in spec ? spec.height : Math.max(...spec.clumps.map((c) => c[1] + c[3]));
      expect(near.top).toBeGreaterThan(height * 0.7);
      expect(near.top).toBeLessThan(height * 1.5);
      expect(far.geometry.getAttribute('position').count).toBeLessThanOrEqual(
        near.geometry.getAttribute('position').count,
      );
      const anchors = near.geometry.getAttribute('anchor');
      let leaves = 0;
      for (let i = 0; i < anchors.count; i++) leaves += anchors.getW(i);
      if (spec.form === 'conifer') expect(leaves).toBe(0);
      else expect(leaves).toBeGreaterThan(0);
      const g = treeObject(id, false);
      expect(g.children[0].castShadow).toBe(true);
    },
  );
});

describe('lot context', () => {
  it('merges fields, bumps the version and tests fences by the even-odd rule', () => {
    const v = lotContext.version;
    setLotContext({
      fences: [
        [
          [0, 0],
          [4, 0],
          [4, 4],
          [0, 4],
        ],
        [
          [1, 1],
          [2, 1],
        ],
      ],
      time: 20,
    });
    expect(lotContext.version).toBe(v + 1);
    expect(lotContext.half).toBe(Infinity);
    expect(insideFence(2, 2)).toBe(true);
    expect(insideFence(5, 2)).toBe(false);
    expect(lotNight()).toBe(true);
    setLotContext({
      fences: [
        [
          [1, 1],
          [2, 1],
        ],
      ],
    });
    expect(insideFence(1.5, 1)).toBe(false);
    setLotContext({ time: 12 });
    expect(lotNight()).toBe(false);
  });
});
