// What the designer's frame uses of the 3D world, the model kit, the thumbnail renderer and the
// calendar. The mount wires the real ones; tests hand in fakes.
import type { Box3, Camera, Group, Material, Object3D, Texture, Vector3 } from 'three';
import type { Rect } from '../../lib/clear-rect';
import type { DesignCalls } from '../../lib/designs';
import type { TextStore } from '../design/document';
import type { FrameClock } from './loop';
import type { Timers } from './toast';

export interface SeasonLike {
  name: string;
  leaf: number;
  fall: number;
  fresh: number;
  dry: number;
  snow: number;
  leafOut: number;
  fallPeak: number;
  lastFrost: number;
  firstFrost: number;
}

export interface WorldPort {
  readonly renderer: {
    readonly domElement: HTMLCanvasElement;
    getContextAttributes(): { antialias?: boolean } | null;
  };
  readonly camera: Camera & { position: Vector3 };
  readonly controls: { update(): boolean; readonly target: Vector3 };
  readonly items: Group;
  readonly material: Material;
  quality: string;
  time: number;
  doy: number;
  half: number;
  acres: number;
  li: { day: number };
  biome: { id: string };
  onLot: (() => void) | null;
  /** How much farther framings stand back to fit the part of the view the panels leave clear. */
  readonly viewFit: number;
  setQuality(key: 'low' | 'medium' | 'high'): void;
  resize(): void;
  /** Centres the view on the part of the canvas the panels leave clear (CSS px); null: all of it. */
  setClearRect(rect: Rect | null): void;
  setAcres(acres: number): void;
  setBiome(id: string, rebuild?: boolean): void;
  setTime(hour: number): void;
  setSeason(doy: number, lat: number, season: SeasonLike): void;
  fitShadow(box?: Box3 | null): void;
  updateLamps(models: readonly Object3D[]): void;
  render(): void;
  dispose(): void;
}

export interface Landscape {
  id: string;
  name: string;
  region: string;
  blurb: string;
}

/** The world module's functions the frame calls. */
export interface WorldKit {
  createWorld(stage: HTMLElement, biome: string, quality: 'low' | 'medium' | 'high'): WorldPort;
  pickQuality(stored: string | null): 'low' | 'medium' | 'high';
  landscapes: readonly Landscape[];
  /** The landscape that matches a county. */
  matchLandscape(county: Record<string, unknown>): string;
  /** Whether antialiasing is wanted at a quality level. */
  antialias(key: 'low' | 'medium' | 'high'): boolean;
  seasonAt(doy: number, lat: number, county: Record<string, unknown>, biome: string): SeasonLike;
  clockLabel(hour: number): string;
  dayLabel(doy: number): string;
  dayOfYear(date: Date): number;
}

/** The model kit's functions the frame calls. */
export interface ModelKit {
  makeObject(
    modelId: string,
    material: Material,
    options: { scale?: number; stretch?: [number, number] },
  ): Object3D;
  /** Loads a placed model's detailed version in the background; true when it arrived, false when it has none. */
  attachDetailed(
    obj: Object3D,
    modelId: string,
    quality: 'low' | 'medium' | 'high',
  ): Promise<boolean>;
  /** Steps a placed model's own motion (rotor, spinners, clips, movers) by `dt` seconds; true when it moved. */
  tick(obj: Object3D, dt: number): boolean;
  /** Sets the clip a placed person plays (none: standing); a loaded figure switches at once. */
  setClip(obj: Object3D, clip: string | undefined): void;
  /** Brings motion that waits for a drawn frame (a standing person's breathing) up to date before one is drawn. */
  pose(obj: Object3D): void;
  /** Frees every cached model geometry, sprite and texture. */
  releaseCaches(): void;
}

export type ThumbRenderer = (
  models: readonly string[],
  size: number,
  onPicture: (model: string, url: string) => void,
) => () => void;

export interface SimDeps {
  world: WorldKit;
  models: ModelKit;
  thumbs: ThumbRenderer;
  /** Turns a picture into a slowly spinning preview of its model, and ends it (absent: no spin). */
  spin?(host: HTMLElement, model: string): void;
  stopSpin?(): void;
  store: TextStore;
  clock: FrameClock;
  timers: Timers;
  now(): number;
  random(): number;
  /** The page address's query text ("?vendor=…"). */
  search(): string;
  log(message: string, detail?: unknown): void;
  /** Opens a link in a new window without opener access. */
  openWindow(url: string): void;
  /** Asks the user a yes-or-no question. */
  confirm(text: string): boolean;
  /** The account half of saved designs. */
  account: { signedIn(): boolean; designs: DesignCalls };
  /** Requests to outside sources (absent: the page's fetch). */
  fetch?: typeof fetch;
  /** Loads an outside picture as a texture (absent: the page's cross-origin image loader). */
  loadTexture?(url: string): Promise<Texture>;
  /** Decodes a PNG's pixels (absent: the page's canvas). */
  decodeImage?(
    bytes: ArrayBuffer,
  ): Promise<{ width: number; height: number; data: Uint8Array | Uint8ClampedArray }>;
}
