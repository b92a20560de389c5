// The designer's 3D world: renderer, camera and orbit controls, sky, fog and lights, the lot,
// the groups the designer fills, and the time, season, quality and look switches. Terrain,
// scenery, vegetation and the neighbourhood are drawn by builders the designer registers in
// `builders`; with none registered nothing is drawn beyond the lot.
import {
  AmbientLight,
  Box3,
  Color,
  DirectionalLight,
  FogExp2,
  Group,
  HemisphereLight,
  PCFShadowMap,
  PCFSoftShadowMap,
  PerspectiveCamera,
  Plane,
  PointLight,
  SRGBColorSpace,
  Scene,
  Vector3,
  WebGLRenderer,
  CustomToneMapping,
  DataTexture,
  LinearFilter,
  RedFormat,
  type Material,
  type Mesh,
  type MeshLambertMaterial,
  type Object3D,
  type PlaneGeometry,
  type Ray,
  type Texture,
} from 'three';
import { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import type { Rect } from '../../lib/clear-rect';
import { insidePolygon, polygonDistance } from '../../lib/polygon';
import type { PlantInstance } from '../scenery/flora';
import { framingScale } from '../interact/frame';
import { biomeById, type Biome } from './biomes';
import { contourReference } from './contours';
import { addSnow, facetMaterial, LAMP_ON, setSpriteGlow } from '../models';
import { buildLot, clearGroup, lotHalf, type RingPoint } from './lot';
import { paintFlatLawn, PlainGround } from './plain-ground';
import { qualityPreset } from './quality';
import type { QualityKey, QualityPreset } from './quality-presets';
import { applySeasonUniforms, DEFAULT_DRY_COLOR, seasonAt, type SeasonState } from './season';
import { assignLamps, shadowFit, type LampCandidate } from './shadow';
import {
  aimSkySun,
  disposeSkyDome,
  makeSkyDome,
  setSkyNight,
  setSkySunApart,
  type SkyDome,
} from './sky-dome';
import { mix3, normalise3, skyAt, type SkyLight, type Triple } from './sky';
import { installToneMap } from './tonemap';

export type Look = 'real' | 'photo' | 'plain';

/** A terrain as the world reads it: heights and the ray test. */
export interface Terrain {
  heightAt(x: number, z: number): number;
  /** Where a ray meets the terrain, or null. */
  raycast(ray: Ray): Vector3 | null;
  /** The unlevelled ground (heightAt without the pads) and its slope, rise over run. */
  natural?(x: number, z: number): number;
  slope?(x: number, z: number): number;
  /** Sea level relative to the reference elevation, the reference elevation (m) and latitude. */
  sea?: number;
  elev0?: number;
  lat?: number;
}

/** What the ground shader is fed by `paintLawn`. */
export interface LawnPaint {
  aerial: Texture | null;
  aerialHalf: number;
  plain: boolean;
  worldGrid: boolean;
  /** Contour step in metres (0 = off) and the reference elevation contours are drawn from. */
  contour: number;
  contourRef: number;
  /** Grid strength and lot line strength (both 0 in cinema mode). */
  gridStrength: number;
  lotLine: number;
  /** The pavement mask of the measured plants (one byte a cell) and the half side it covers. */
  pave: Texture | null;
  paveHalf: number;
}

/** Something a builder drew for the world. */
export interface Built {
  group: Object3D;
  dispose(): void;
  /** Ground height under (x, z), when this drawing shapes the ground. */
  heightAt?(x: number, z: number): number;
}

/** The scenery: its drawing and the plants it stands around the lot. */
export interface SceneryBuilt extends Built {
  veg: readonly PlantInstance[];
}

/** A ground drawn over a terrain. */
export interface GroundBuilt extends Built {
  paint(p: LawnPaint): void;
  /** The parcel outline the ground's lot line follows (null: the square). */
  setParcel?(ring: readonly RingPoint[] | null): void;
  /** Levels the ground under placed things; true when anything changed. */
  setPads?(pads: readonly GroundPad[]): boolean;
  /** Marks where a thing being placed or carried would stand (null: no mark). */
  hint?(h: GroundHintPaint | null): void;
}

/** A rectangle on the ground: centre, half sizes and turn (radians). */
export interface GroundRect {
  cx: number;
  cz: number;
  hw: number;
  hd: number;
  yaw: number;
}

/** The mark under a thing being placed or carried: pointer spot, footprint, things in the way. */
export interface GroundHintPaint {
  spot: { x: number; z: number; r: number };
  foot: GroundRect;
  ok: boolean;
  blocks: readonly GroundRect[];
}

/** A levelled rectangle under a placed thing. */
export interface GroundPad {
  x: number;
  z: number;
  hw: number;
  hd: number;
  /** Turn about y, radians (the models' turn). */
  rot: number;
  y: number;
  /** Metres around the pad over which it blends into the natural ground. */
  skirt: number;
}

/**
 * The builders of the later layers. Each is called at the world's rebuild points with the world
 * itself; any may be missing.
 */
export interface WorldBuilders {
  ground?: (w: World, terrain: Terrain) => GroundBuilt;
  scenery?: (w: World) => SceneryBuilt | null;
  /** Redraws the vegetation (scenery plants, land cover and measured plants). */
  vegetation?: (w: World) => void;
  /** Redraws the neighbourhood context. */
  context?: (w: World) => void;
  /** The dry-grass colour of a biome's ground cover, when it names one. */
  dryColor?: (biomeId: string) => string | undefined;
  /** Frees what the builders keep between rebuilds (called once when the world ends). */
  dispose?: () => void;
}

/** Measured plants as the world reads them: a pavement mask, when they carry one. */
interface PavedPlants {
  half?: number;
  paved?: { n: number; data: Uint8Array };
}

/** A light point a placed model declares, in the model's own space. */
export interface ModelLamp {
  pos: Triple;
  color: Triple;
  intensity: number;
}

const FOV = 38;
const NEAR = 0.2;
const FAR = 6000;
const FAR_TERRAIN = 40000;
const START_CAMERA = new Vector3(22, 17, 26);
const START_TARGET = new Vector3(0, 0.5, 0);
/** How long after the camera's last change the designer counts it as still. */
const CAMERA_STILL_MS = 180;
const MAX_POLAR = (86 * Math.PI) / 180;
const MIN_DISTANCE = 3;
const FOG_COLOR = '#D0DDE6';
const FOG_DENSITY = 0.0011;
const FOG_SCALE_TERRAIN = 0.14;
const SUN_DISTANCE = 300;
const SHADOW_FAR_LOT = 800;
const LAMP_COUNT = 6;
const LAMP_COLOR = '#FFB060';
const LAMP_DISTANCE = 14;
const LAMP_DECAY = 1.6;
const HEMI_GROUND = '#334422';
const NIGHT_AMBIENT: Triple = [0.018, 0.022, 0.036];
const HAZE_WHITE = 0.95;
const CINEMA_GRID = 0.16;
const GHOST_OPACITY = 0.55;

/** Where the season and light come from before the designer applies the real date and place. */
const START_TIME = 12.5;
const START_DOY = 172;
const START_LAT = 38;

export class World {
  readonly host: HTMLElement;
  private stillTimer: ReturnType<typeof setTimeout> | undefined;
  readonly renderer: WebGLRenderer;
  readonly scene = new Scene();
  readonly camera: PerspectiveCamera;
  readonly controls: OrbitControls;
  /** The shared model material (snow on upward faces) and the placement ghosts' material. */
  readonly material: Material;
  readonly ghostMaterial: Material;
  readonly items = new Group();
  readonly parcel = new Group();
  readonly env = new Group();
  readonly veg = new Group();
  readonly ctxGroup = new Group();
  readonly sun = new DirectionalLight(0xffffff, 3);
  readonly hemi = new HemisphereLight(0xffffff, HEMI_GROUND, 1);
  readonly ambient = new AmbientLight(0x000000, 1);
  readonly lamps: PointLight[] = [];
  readonly sky: SkyDome;
  readonly fog = new FogExp2(FOG_COLOR, FOG_DENSITY);
  /** The builders of terrain, scenery, vegetation and context (none by default). */
  builders: WorldBuilders = {};
  /** Called at the end of every `setAcres`. */
  onLot: (() => void) | null = null;
  /** Called after the look changes (the ground cover grows only in the real look). */
  onLook: (() => void) | null = null;
  /** How much farther framings stand back to fit the part of the view the panels leave clear. */
  viewFit = 1;
  private clear: Rect | null = null;
  private lensSize: [number, number] = [1, 1];
  private readonly focusProbe = new Vector3();

  acres = 1;
  half = lotHalf(1);
  time = START_TIME;
  doy = START_DOY;
  lat = START_LAT;
  li: SkyLight;
  shadowCenter = new Vector3();
  shadowRadius = 20;
  biome: Biome;
  scenery: SceneryBuilt | null = null;
  quality: QualityKey;
  terrain: Terrain | null = null;
  ground: GroundBuilt | null = null;
  fogScale = 1;
  aerial: Texture | null = null;
  aerialHalf = 0;
  look: Look = 'real';
  worldGrid = false;
  floraOff = false;
  contour = 0;
  /** Reference ground elevation (m) contours are counted from. */
  elev0 = 0;
  cinema = false;
  camFar = 60;
  parcelRing: RingPoint[] | null = null;
  season: SeasonState;
  sunOverride: Vector3 | null = null;
  /** Land cover, species mix, context and measured plants the later layers read (opaque here). */
  landcover: unknown = null;
  landcoverWide: unknown = null;
  treeMix: unknown = null;
  context: unknown = null;
  plants: unknown = null;
  held: HeldRebuilds | null = null;
  /** Tests that clear vegetation under placed things and in front of the camera. */
  itemClear: ((x: number, z: number) => boolean) | null = null;
  camClear: ((x: number, z: number) => boolean) | null = null;
  /** Measured plants set aside under placed things. */
  vegCleared: unknown[] = [];
  /** The clear-brush switch and how many plants it removed. */
  clearBrush = false;
  brushCleared = 0;
  /** All vegetation before the quality filter. */
  vegAll: readonly PlantInstance[] = [];
  paveTex: DataTexture | null = null;

  private lawn: Mesh<PlaneGeometry, MeshLambertMaterial> | null = null;
  private readonly plainGround = new PlainGround();
  private needsRender = true;
  private readonly lampCands: LampCandidate[] = [];
  private readonly scratch = new Vector3();

  constructor(
    host: HTMLElement,
    biomeId = 'appalachian',
    quality: QualityKey = 'high',
    builders: WorldBuilders = {},
  ) {
    installToneMap();
    this.host = host;
    this.builders = builders;
    this.quality = quality;
    const preset = qualityPreset(quality);
    this.biome = biomeById(biomeId);

    this.renderer = new WebGLRenderer({
      antialias: preset.antialias,
      preserveDrawingBuffer: false,
      powerPreference: 'high-performance',
    });
    this.renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, preset.pixelRatio));
    this.renderer.outputColorSpace = SRGBColorSpace;
    this.renderer.toneMapping = CustomToneMapping;
    this.applyShadowMap(preset);
    this.renderer.domElement.classList.add('sim-canvas');
    host.appendChild(this.renderer.domElement);

    this.camera = new PerspectiveCamera(FOV, 1, NEAR, FAR);
    this.camera.position.copy(START_CAMERA);
    this.controls = new OrbitControls(this.camera, this.renderer.domElement);
    this.controls.enableDamping = true;
    this.controls.dampingFactor = 0.08;
    this.controls.maxPolarAngle = MAX_POLAR;
    this.controls.minDistance = MIN_DISTANCE;
    this.controls.screenSpacePanning = false;
    this.controls.target.copy(START_TARGET);
    this.controls.addEventListener('change', () => {
      this.markMoving();
      this.requestRender();
    });
    this.controls.update();

    this.sky = makeSkyDome();
    setSkySunApart(this.sky, preset.skySunApart);
    this.scene.add(this.sky);
    this.scene.fog = this.fog;

    this.sun.shadow.mapSize.set(preset.shadowSize || 1024, preset.shadowSize || 1024);
    this.sun.shadow.bias = -0.0004;
    this.sun.shadow.normalBias = 0.03;
    this.sun.shadow.radius = 2;
    this.sun.castShadow = preset.shadows;
    this.scene.add(this.sun, this.sun.target, this.hemi, this.ambient);
    for (let i = 0; i < LAMP_COUNT; i++) {
      const lamp = new PointLight(LAMP_COLOR, 0, LAMP_DISTANCE, LAMP_DECAY);
      lamp.name = `lamp${i}`;
      lamp.visible = i < preset.lamps;
      this.lamps.push(lamp);
      this.scene.add(lamp);
    }

    const snowy = facetMaterial();
    addSnow(snowy);
    this.material = snowy;
    this.ghostMaterial = facetMaterial({
      transparent: true,
      opacity: GHOST_OPACITY,
      depthWrite: false,
    });

    this.parcel.name = 'parcel';
    this.env.name = 'env';
    this.items.name = 'items';
    this.veg.name = 'vegetation';
    this.ctxGroup.name = 'context';
    this.scene.add(this.parcel, this.env, this.items, this.veg, this.ctxGroup);

    this.li = skyAt(this.time, this.doy, this.lat);
    this.season = seasonAt(this.doy, this.lat);
    this.resize();
    this.setAcres(1);
    this.setTime(START_TIME);
  }

  get preset(): QualityPreset {
    return qualityPreset(this.quality);
  }

  // ---- rendering on demand ------------------------------------------------------------------

  /** Asks for a frame; `renderIfNeeded` draws it. */
  requestRender(): void {
    this.needsRender = true;
  }

  /** Steps the camera damping and draws when something asked for a frame; true when it drew. */
  renderIfNeeded(): boolean {
    this.controls.update();
    if (!this.needsRender) return false;
    this.render();
    return true;
  }

  /** Draws one frame now. */
  render(): void {
    this.needsRender = false;
    this.sky.position.copy(this.camera.position);
    this.renderer.render(this.scene, this.camera);
    this.publishFocus();
  }

  /**
   * The canvas's data-focus: "x y", the canvas point (CSS px) showing the point the camera orbits,
   * which the view keeps in the middle of the part the panels leave clear; and its data-eye:
   * "x z", where the camera stands over the lot (m, to a decimetre).
   */
  private publishFocus(): void {
    const p = this.focusProbe.copy(this.controls.target).project(this.camera);
    const x = Math.round(((p.x + 1) / 2) * this.lensSize[0]);
    const y = Math.round(((1 - p.y) / 2) * this.lensSize[1]);
    const text = `${x} ${y}`;
    const canvas = this.renderer.domElement;
    if (canvas.dataset.focus !== text) canvas.dataset.focus = text;
    const eye = this.camera.position;
    const at = `${eye.x.toFixed(1)} ${eye.z.toFixed(1)}`;
    if (canvas.dataset.eye !== at) canvas.dataset.eye = at;
  }

  /** Fits the canvas and camera to the host's size. */
  resize(): void {
    const w = Math.max(1, this.host.clientWidth);
    const h = Math.max(1, this.host.clientHeight);
    this.renderer.setSize(w, h, true);
    this.fitLens(w, h);
  }

  /** Centres the view on the part of the canvas the panels leave clear (CSS px); null: all of it. */
  setClearRect(rect: Rect | null): void {
    this.clear = rect;
    this.fitLens(Math.max(1, this.host.clientWidth), Math.max(1, this.host.clientHeight));
  }

  /**
   * The camera's lens for a canvas of w × h: with a clear part set, the view's centre moves to its
   * middle (the lens shifts, the camera does not turn), so what the camera looks at shows between
   * the panels; `viewFit` says how far framings stand back to fit it.
   */
  private fitLens(w: number, h: number): void {
    this.lensSize = [w, h];
    this.camera.aspect = w / h;
    const clear = this.clear;
    if (clear) {
      const dx = (clear[0] + clear[2]) / 2 - w / 2;
      const dy = (clear[1] + clear[3]) / 2 - h / 2;
      this.camera.setViewOffset(w, h, -dx, -dy, w, h);
    } else this.camera.clearViewOffset();
    this.viewFit = framingScale(h, clear ?? [0, 0, w, h]);
    this.camera.updateProjectionMatrix();
    this.requestRender();
  }

  // ---- quality --------------------------------------------------------------------------------

  private applyShadowMap(p: QualityPreset): void {
    this.renderer.shadowMap.enabled = p.shadows;
    this.renderer.shadowMap.type = p.softShadows ? PCFSoftShadowMap : PCFShadowMap;
  }

  /** Switches the graphics preset; antialiasing stays as the context was made. */
  setQuality(key: QualityKey): void {
    if (key === this.quality) return;
    const before = this.preset;
    const p = qualityPreset(key);
    this.quality = key;
    this.renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, p.pixelRatio));
    this.resize();
    this.applyShadowMap(p);
    this.sun.castShadow = p.shadows;
    if (p.shadows && this.sun.shadow.mapSize.x !== p.shadowSize) {
      this.sun.shadow.mapSize.set(p.shadowSize, p.shadowSize);
      this.sun.shadow.map?.dispose();
      this.sun.shadow.map = null;
    }
    this.lamps.forEach((lamp, i) => (lamp.visible = i < p.lamps));
    setSkySunApart(this.sky, p.skySunApart);
    const crossesLow = (before.key === 'low') !== (key === 'low');
    if (before.sceneryNear !== p.sceneryNear || before.sceneryFar !== p.sceneryFar)
      this.rebuildScenery();
    else if (crossesLow) this.rebuildVeg();
    if (crossesLow) this.rebuildContext();
    this.scene.traverse((o) => {
      const mat = (o as Partial<Mesh>).material;
      for (const m of mat === undefined ? [] : Array.isArray(mat) ? mat : [mat])
        m.needsUpdate = true;
    });
    this.requestRender();
  }

  // ---- the lot ------------------------------------------------------------------------------

  /** Ground height at (x, z): the terrain's, else the scenery's, else 0. */
  heightAt(x: number, z: number): number {
    if (this.terrain) return this.terrain.heightAt(x, z);
    return this.scenery?.heightAt?.(x, z) ?? 0;
  }

  /** Redraws the lot for `acres` and everything that depends on its size. */
  setAcres(acres: number): void {
    this.acres = acres;
    this.half = lotHalf(acres);
    clearGroup(this.parcel);
    this.disposeGround();
    if (this.terrain && this.builders.ground) {
      this.ground = this.builders.ground(this, this.terrain);
      this.ground.setParcel?.(this.parcelRing);
      this.env.add(this.ground.group);
    }
    this.lawn = buildLot(this.parcel, {
      acres,
      half: this.half,
      lawn: this.biome.lot,
      ring: this.parcelRing,
      terrain: this.terrain !== null,
      heightAt: (x, z) => this.heightAt(x, z),
    });
    this.paintLawn();
    this.rebuildScenery();
    this.rebuildContext();
    this.camFar = Math.max(60, 2.6 * this.half + 40);
    this.sun.shadow.camera.far = SHADOW_FAR_LOT;
    this.applyCinema();
    this.requestRender();
    this.onLot?.();
  }

  /** Sets the parcel outline (world metres) or clears it, and redraws the lot. */
  setParcelRing(ring: RingPoint[] | null): void {
    this.parcelRing = ring;
    this.setAcres(this.acres);
  }

  /** Switches the landscape; unknown ids fall back to the default. */
  setBiome(id: string, rebuild = true): void {
    const next = biomeById(id);
    if (next !== this.biome || !this.scenery) {
      this.biome = next;
      this.paintLawn();
      if (rebuild) {
        if (this.terrain) this.setAcres(this.acres);
        else this.rebuildScenery();
      }
    }
    this.setTime(this.time);
  }

  /** Uses a terrain (or none): fog, camera range and the lot follow. */
  setTerrain(terrain: Terrain | null): void {
    if (terrain === this.terrain) return;
    this.terrain = terrain;
    this.landcover = null;
    this.landcoverWide = null;
    if (this.held) this.held.cover = undefined;
    this.fogScale = terrain ? FOG_SCALE_TERRAIN : 1;
    this.camera.far = terrain ? FAR_TERRAIN : FAR;
    this.camera.updateProjectionMatrix();
    this.setAcres(this.acres);
    this.setTime(this.time);
  }

  /** Levels the ground under placed things (with a terrain drawn; otherwise nothing to level). */
  setPads(pads: readonly GroundPad[]): void {
    if (this.ground?.setPads?.(pads)) this.requestRender();
  }

  /** Marks where a thing being placed or carried would stand (with a terrain drawn; null: none). */
  hintGround(h: GroundHintPaint | null): void {
    if (!this.ground?.hint) return;
    this.ground.hint(h);
    this.requestRender();
  }

  /** Where a ray meets the ground: the terrain, else the plane y = 0; null when it misses. */
  rayGround(ray: Ray): Vector3 | null {
    if (this.terrain) return this.terrain.raycast(ray);
    return ray.intersectPlane(new Plane(new Vector3(0, 1, 0), 0), new Vector3());
  }

  /** Replaces the scenery for the biome, lot and preset, then the vegetation and looks. */
  rebuildScenery(): void {
    if (this.scenery) {
      this.env.remove(this.scenery.group);
      this.scenery.dispose();
      this.scenery = null;
    }
    const built = this.builders.scenery?.(this) ?? null;
    if (built) {
      this.scenery = built;
      this.env.add(built.group);
    }
    this.rebuildVeg();
    this.lookScenery();
  }

  rebuildVeg(): void {
    this.builders.vegetation?.(this);
    this.requestRender();
  }

  rebuildContext(): void {
    this.builders.context?.(this);
    this.requestRender();
  }

  // ---- time, season and light ---------------------------------------------------------------

  /** Sets the hour of day: sky, fog, lights and the lamp switch follow. */
  setTime(hour: number): void {
    this.time = hour;
    const li = skyAt(hour, this.doy, this.lat);
    if (this.sunOverride) {
      const o = this.sunOverride.clone().normalize();
      li.sunDir = [o.x, o.y, o.z];
      li.L = normalise3([o.x, Math.max(o.y, 0.06), o.z]);
    }
    const b = this.biome;
    li.skyTop = [
      li.skyTop[0] * b.skyTop[0],
      li.skyTop[1] * b.skyTop[1],
      li.skyTop[2] * b.skyTop[2],
    ];
    li.skyHor = [
      li.skyHor[0] * b.skyHor[0],
      li.skyHor[1] * b.skyHor[1],
      li.skyHor[2] * b.skyHor[2],
    ];
    if (b.hazeTint !== undefined && b.hazeMix !== undefined) {
      const t = new Color(b.hazeTint);
      li.skyHor = mix3(
        li.skyHor,
        [HAZE_WHITE * t.r, HAZE_WHITE * t.g, HAZE_WHITE * t.b],
        b.hazeMix * li.day,
      );
    }
    this.li = li;

    const u = this.sky.material.uniforms;
    u.skyTop.value.set(...li.skyTop);
    u.skyHor.value.set(...li.skyHor);
    u.lightCol.value.set(...li.lightCol);
    u.sunDir.value.set(...li.sunDir);
    aimSkySun(this.sky);
    u.moonDir.value.set(...li.moonDir);
    u.sunI.value = li.sunI;
    u.night.value = li.night;
    setSkyNight(this.sky, li.night > 0);
    this.fog.color.setRGB(...li.skyHor);
    this.fog.density = FOG_DENSITY * b.haze * this.fogScale;

    this.sun.color.setRGB(...li.lightCol);
    this.sun.intensity = li.sunI * Math.PI * 0.82;
    this.hemi.color.setRGB(...li.skyTop);
    this.hemi.groundColor.set(b.ground).multiplyScalar(0.6);
    this.hemi.intensity = li.amb * Math.PI * 1.15;
    const nightAmb = 1 - li.day;
    this.ambient.color.setRGB(
      NIGHT_AMBIENT[0] * nightAmb,
      NIGHT_AMBIENT[1] * nightAmb,
      NIGHT_AMBIENT[2] * nightAmb,
    );
    this.ambient.intensity = Math.PI * 1.6;

    LAMP_ON.value = li.lampOn;
    setSpriteGlow(0.1 + 0.35 * li.day);
    this.updateSunPosition();
  }

  /** Applies a season at a day and latitude, then relights the hour. */
  setSeason(doy: number, lat: number, season: SeasonState): void {
    this.doy = doy;
    this.lat = lat;
    applySeasonUniforms(season, this.builders.dryColor?.(this.biome.id) ?? DEFAULT_DRY_COLOR);
    this.season = season;
    this.setTime(this.time);
  }

  /** Places the sun and its shadow camera around the shadow box. */
  updateSunPosition(): void {
    const [lx, ly, lz] = this.li.L;
    this.sun.position.set(lx, ly, lz).multiplyScalar(SUN_DISTANCE).add(this.shadowCenter);
    this.sun.target.position.copy(this.shadowCenter);
    this.sun.target.updateMatrixWorld();
    const cam = this.sun.shadow.camera;
    const r = this.shadowRadius;
    cam.left = -r;
    cam.right = r;
    cam.top = r;
    cam.bottom = -r;
    cam.near = SUN_DISTANCE - 2 * r;
    cam.far = SUN_DISTANCE + 2 * r;
    cam.updateProjectionMatrix();
    this.requestRender();
  }

  /** Fits the shadow box to the placed models' box (none or empty: the origin, radius 16). */
  fitShadow(box?: Box3 | null): void {
    const fit = shadowFit(box);
    this.shadowCenter.copy(fit.center);
    this.shadowRadius = fit.radius;
    this.updateSunPosition();
  }

  /**
   * Lights the nearest light points the models declare (`userData.lamps`, model space) with the
   * visible lamps; every lamp is dark by day.
   */
  updateLamps(models: readonly Object3D[]): void {
    const on = this.li.lampOn;
    const cands = this.lampCands;
    cands.length = 0;
    if (on > 0.01) {
      const target = this.controls.target;
      for (const m of models) {
        const declared = (m.userData as { lamps?: readonly ModelLamp[] }).lamps;
        if (!declared) continue;
        m.updateWorldMatrix(true, false);
        for (const l of declared) {
          const p = this.scratch.set(...l.pos).applyMatrix4(m.matrixWorld);
          cands.push({
            x: p.x,
            y: p.y,
            z: p.z,
            color: l.color,
            intensity: l.intensity,
            d2: p.distanceToSquared(target),
          });
        }
      }
    }
    const visible = this.lamps.filter((l) => l.visible);
    const picks = assignLamps(cands, visible.length, on);
    visible.forEach((lamp, i) => {
      const c = picks[i];
      if (!c) {
        lamp.intensity = 0;
        return;
      }
      lamp.position.set(c.x, c.y, c.z);
      lamp.color.setRGB(...c.color);
      lamp.intensity = c.intensity * on * Math.PI * 0.9;
    });
  }

  // ---- looks --------------------------------------------------------------------------------

  setLook(look: Look): void {
    this.look = look;
    this.paintLawn();
    this.rebuildVeg();
    this.lookScenery();
    this.onLook?.();
  }

  /** Shows or hides the scenery's near and far plants by the flora switch, look and aerial. */
  lookScenery(): void {
    const group = this.scenery?.group;
    if (!group) return;
    this.plainGround.apply(group, this.look === 'plain', this.worldGrid);
    const hideAll = this.floraOff || this.look === 'plain';
    const farOnly = this.look === 'photo' && this.aerial !== null;
    group.traverse((o) => {
      const near = o.name.endsWith('-near');
      const far = o.name.endsWith('-far');
      if (!near && !far) return;
      o.visible = !hideAll && (far || !farOnly);
    });
    this.requestRender();
  }

  setFlora(on: boolean): void {
    this.floraOff = !on;
    this.lookScenery();
  }

  setWorldGrid(on: boolean): void {
    this.worldGrid = on;
    this.paintLawn();
  }

  /** Contour step in metres, 0 for none. */
  get contours(): number {
    return this.contour;
  }

  setContours(step: number): void {
    this.contour = step;
    this.paintLawn();
  }

  /** Uses an aerial photo covering ±half around the lot (or none). */
  setAerial(texture: Texture | null, half = this.half): void {
    if (this.aerial && this.aerial !== texture) this.aerial.dispose();
    this.aerial = texture;
    this.aerialHalf = half;
    this.paintLawn();
    this.rebuildVeg();
    this.lookScenery();
  }

  /** Feeds the ground shader and colours the flat lawn. */
  paintLawn(): void {
    const paint: LawnPaint = {
      aerial: this.aerial,
      aerialHalf: this.aerialHalf || this.half,
      plain: this.look === 'plain',
      worldGrid: this.worldGrid,
      contour: this.contour,
      contourRef: contourReference(this.elev0, this.contour),
      gridStrength: this.cinema ? 0 : CINEMA_GRID,
      lotLine: this.cinema ? 0 : 1,
      pave: this.paveTex,
      paveHalf: (this.plants as PavedPlants | null)?.half ?? 1,
    };
    this.ground?.paint(paint);
    this.plainGround.apply(this.scenery?.group, paint.plain, this.worldGrid);
    if (this.lawn) paintFlatLawn(this.lawn, paint, this.aerial, this.biome.lot, this.half);
    this.requestRender();
  }

  /** Film mode: no lot lines or grid, the camera free to look up and go anywhere. */
  setCinema(on: boolean): void {
    this.cinema = on;
    this.applyCinema();
    this.paintLawn();
  }

  private applyCinema(): void {
    const on = this.cinema;
    for (const child of this.parcel.children) if (child !== this.lawn) child.visible = !on;
    this.controls.maxPolarAngle = on ? Math.PI : MAX_POLAR;
    this.controls.minDistance = on ? 0.1 : MIN_DISTANCE;
    this.controls.maxDistance = on ? Infinity : this.camFar;
  }

  // ---- batched rebuilds ---------------------------------------------------------------------

  /** Uses a species mix; the vegetation changes only where measured plants take species from it. */
  setTreeMix(mix: unknown): void {
    if (this.held) {
      this.held.mix = { value: mix };
      return;
    }
    this.treeMix = mix;
    if (this.plants) this.rebuildVeg();
  }

  /** Uses measured plants (or none): their pavement mask goes to the ground, then the vegetation. */
  setPlants(plants: unknown): void {
    if (this.held) {
      this.held.plants = { value: plants };
      return;
    }
    this.plants = plants;
    this.paveTex?.dispose();
    this.paveTex = pavementTexture(plants as PavedPlants | null);
    this.paintLawn();
    this.rebuildVeg();
  }

  /** Redraws the measured plants (after the things placed over them changed). */
  refreshPlants(): void {
    if (this.held) {
      this.held.veg = true;
      return;
    }
    if (this.plants && this.look === 'real') this.rebuildVeg();
  }

  setCamClear(test: ((x: number, z: number) => boolean) | null): void {
    if (test === this.camClear) return;
    this.camClear = test;
    this.rebuildVeg();
  }

  setClearBrush(on: boolean): void {
    if (on === this.clearBrush) return;
    this.clearBrush = on;
    this.rebuildVeg();
  }

  /** Whether (x, z) is on the property: inside the parcel outline or lot square, or within margin. */
  onProperty(x: number, z: number, margin = 2): boolean {
    const ring = this.parcelRing;
    if (!ring) return Math.max(Math.abs(x), Math.abs(z)) <= this.half + margin;
    return insidePolygon(ring, x, z) || polygonDistance(ring, x, z) <= margin;
  }

  setContext(context: unknown): void {
    this.context = context;
    if (this.held) {
      this.held.context = true;
      return;
    }
    this.rebuildContext();
    this.rebuildScenery();
  }

  setLandCover(grid: unknown, wide: unknown = null): void {
    if (this.held) {
      this.held.cover = { grid, wide };
      return;
    }
    this.landcover = grid;
    this.landcoverWide = wide;
    this.rebuildVeg();
  }

  /** While held, scenery-changing calls only record what they would rebuild; release runs it once. */
  holdScenery(on: boolean): void {
    if (on) {
      this.held ??= {};
      return;
    }
    const h = this.held;
    this.held = null;
    if (!h) return;
    if (h.cover) {
      this.landcover = h.cover.grid;
      this.landcoverWide = h.cover.wide;
    }
    if (h.mix) this.treeMix = h.mix.value;
    if (h.context) {
      this.rebuildContext();
      this.rebuildScenery();
    }
    if (h.plants) this.setPlants(h.plants.value);
    if (!h.context && !h.plants && (h.cover || h.mix || h.veg)) this.rebuildVeg();
  }

  // ---- end ----------------------------------------------------------------------------------

  private disposeGround(): void {
    if (!this.ground) return;
    this.env.remove(this.ground.group);
    this.ground.dispose();
    this.ground = null;
  }

  /** Frees everything the world made and removes its canvas. */
  /**
   * Marks the designer's root "sim-moving" while the camera changes: its floating panels stop
   * blurring the view behind them, which would otherwise be blurred again on every frame (a
   * software renderer spends most of an orbit's frame on it).
   */
  private markMoving(): void {
    const root = this.host.closest('.sim-root');
    if (!root) return;
    root.classList.add('sim-moving');
    clearTimeout(this.stillTimer);
    this.stillTimer = setTimeout(() => root.classList.remove('sim-moving'), CAMERA_STILL_MS);
  }

  dispose(): void {
    clearTimeout(this.stillTimer);
    this.host.closest('.sim-root')?.classList.remove('sim-moving');
    this.controls.dispose();
    this.builders.dispose?.();
    this.paveTex?.dispose();
    this.scenery?.dispose();
    this.scenery = null;
    this.disposeGround();
    clearGroup(this.parcel);
    disposeSkyDome(this.sky);
    this.material.dispose();
    this.plainGround.dispose();
    this.ghostMaterial.dispose();
    this.aerial?.dispose();
    this.renderer.dispose();
    this.renderer.forceContextLoss();
    this.renderer.domElement.remove();
  }
}

/** Rebuilds recorded while scenery is held. */
interface HeldRebuilds {
  cover?: { grid: unknown; wide: unknown };
  mix?: { value: unknown };
  plants?: { value: unknown };
  context?: boolean;
  veg?: boolean;
}

/** The measured plants' pavement mask as a one-channel texture, or null without one. */
function pavementTexture(plants: PavedPlants | null): DataTexture | null {
  const grid = plants?.paved;
  if (!grid || grid.n <= 0 || grid.data.length < grid.n * grid.n) return null;
  const t = new DataTexture(grid.data, grid.n, grid.n, RedFormat);
  t.magFilter = LinearFilter;
  t.minFilter = LinearFilter;
  t.needsUpdate = true;
  return t;
}
