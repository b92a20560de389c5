// Filming reel shots: each shot staged in the designer (county, ground, season, things,
// clearings, looks), the camera flown along it frame by frame with the things popping in, every
// frame uploaded to the page's host, and the scene put back after each shot.
import { popScale } from './popin';
import { REEL_SHOTS, SHOT_LAKES } from './shot-table';
import { turnPoint } from './views';
import {
  builtinPlan,
  CLEAR_SAMPLES,
  fractions,
  matchedPlan,
  shotTurn,
  type FramePose,
  type ShotPlan,
  type ShotThing,
} from './plan';
import type { Pair, ShotFile, TerrainLevel } from './types';
import type { Ground } from '../tour/types';

export const FRAME_PATH = '/api/frame';
export const DEFAULT_FRAMES = 136;
export const DEFAULT_SIZE = { width: 1920, height: 1080 } as const;
/** Staging waits this long, then for the detailed models at most this long, then a little more (ms). */
export const SETTLE_MS = 6000;
export const DETAIL_LIMIT_MS = 20_000;
export const AFTER_DETAIL_MS = 400;

export interface CaptureOptions {
  /** Built-in: a filter (all when empty); matched: the files to film (all eight when empty). */
  shots?: readonly string[];
  frames?: number;
  width?: number;
  height?: number;
  /** Put before each shot's name in the uploads; every thing is shown fully from the first frame. */
  prefix?: string;
  matched?: boolean;
}

/** What filming asks of the designer. */
export interface CaptureStage {
  /** Review mode: nothing is autosaved. */
  review(): void;
  /** Remembers what a shot changes, before it starts. */
  begin(): void;
  loadCounty(fips: string): Promise<boolean>;
  /** Loads the ground at a real spot. */
  groundAt(pin: { lat: number; lon: number }): Promise<void>;
  /** Draws a shot's own terrain, the season taken at its place. */
  ownTerrain(levels: TerrainLevel[], place: { lat: number; lon: number; elev: number }): void;
  season(doy: number, snow: number, time: number): void;
  fixedSun(dir: [number, number, number] | null): void;
  /** The bearing (degrees) from the sun's target to the sun. */
  sunBearing(): number;
  ground: Ground;
  /** Lays the things out as a new design of one acre for two people in the landscape given. */
  layout(things: readonly ShotThing[], biome: string): void;
  /** Clears vegetation along the camera views and inside a disc round the origin. */
  clearings(views: readonly FramePose[], disc: number | null): void;
  addLakes(lakes: readonly Pair[]): void;
  /** The plain look with a ground grid, the vegetation on or off. */
  looks(flora: boolean): void;
  wait(ms: number): Promise<void>;
  whenDetailed(limitMs: number): Promise<void>;
  /** Film mode at the frame size and field of view. */
  film(width: number, height: number, fov: number): void;
  place(pose: FramePose): void;
  /** Each laid-out thing's scale (0 hides it), in layout order. */
  pop(scales: readonly number[]): void;
  /** Draws the frame and encodes it as a JPEG. */
  frame(): Promise<Blob>;
  upload(url: string, jpeg: Blob): Promise<unknown>;
  /** Puts back the ground, clearings, snow, lakes, pop-in, looks, film mode, renderer and camera. */
  restore(): void;
  loadShot(name: string): Promise<{ shot: ShotFile; terrain: TerrainLevel[] | null }>;
}

export const frameUrl = (shot: string, i: number): string =>
  `${FRAME_PATH}?shot=${encodeURIComponent(shot)}&i=${i}`;

/** The line a filmed shot reports. */
export function resultLine(id: string, frames: number, countyLoaded: boolean, matched: boolean) {
  return `${id}: ${frames} frames${countyLoaded ? '' : " (county didn't load)"}${matched ? ' (matched)' : ''}`;
}

interface Staged {
  plan: ShotPlan;
  clear: number | null;
  lakes: readonly Pair[];
  flora: boolean;
}

async function settle(stage: CaptureStage): Promise<void> {
  await stage.wait(SETTLE_MS);
  await stage.whenDetailed(DETAIL_LIMIT_MS);
  await stage.wait(AFTER_DETAIL_MS);
}

/** Films the frames of a staged shot; answers how many. */
async function filmFrames(
  stage: CaptureStage,
  name: string,
  plan: ShotPlan,
  opts: Required<CaptureOptions>,
): Promise<number> {
  stage.film(opts.width, opts.height, plan.fov);
  const fs = fractions(opts.frames);
  for (const [k, f] of fs.entries()) {
    stage.place(plan.pose(f));
    stage.pop(plan.starts.map((k0) => (opts.prefix ? 1 : popScale(f, k0))));
    const jpeg = await stage.frame();
    // Upload failures are not noticed: the frame is simply missing.
    await stage.upload(frameUrl(opts.prefix + name, k), jpeg).catch(() => undefined);
  }
  return fs.length;
}

/** Stages the things, clearings, lakes and looks, then waits for the scene to settle. */
async function stageThings(
  stage: CaptureStage,
  s: Staged,
  biome: string,
  opts: Required<CaptureOptions>,
): Promise<void> {
  stage.layout(s.plan.things, biome);
  stage.clearings(
    fractions(CLEAR_SAMPLES).map((f) => s.plan.pose(f)),
    s.clear,
  );
  stage.addLakes(s.lakes);
  stage.looks(s.flora);
  stage.pop(s.plan.starts.map((k0) => (opts.prefix ? 1 : popScale(0, k0))));
  await settle(stage);
}

async function builtinShot(
  stage: CaptureStage,
  shot: (typeof REEL_SHOTS)[number],
  opts: Required<CaptureOptions>,
): Promise<string> {
  const county = await stage.loadCounty(shot.fips);
  if (shot.at) await stage.groundAt({ lat: shot.at[0], lon: shot.at[1] });
  stage.season(shot.doy, shot.snow, shot.time);
  const turn = shotTurn(shot, stage.sunBearing());
  const plan = builtinPlan(shot, turn, stage.ground);
  const lakes = (SHOT_LAKES[shot.id] ?? []).map(([x, z]): Pair => {
    const p = turnPoint({ x, z }, turn);
    return [p.x, p.z];
  });
  const s: Staged = { plan, clear: shot.clear ?? null, lakes, flora: shot.flora !== false };
  await stageThings(stage, s, shot.biome, opts);
  const n = await filmFrames(stage, shot.id, plan, opts);
  return resultLine(shot.id, n, county, false);
}

async function matchedShot(
  stage: CaptureStage,
  name: string,
  file: { shot: ShotFile; terrain: TerrainLevel[] | null },
  opts: Required<CaptureOptions>,
): Promise<string> {
  const { shot, terrain } = file;
  const county = await stage.loadCounty(shot.fips);
  if (terrain) stage.ownTerrain(terrain, { lat: shot.lat, lon: shot.lon, elev: shot.elev });
  stage.season(shot.doy, shot.snow, shot.time);
  stage.fixedSun(shot.sun);
  const plan = matchedPlan(shot);
  const s: Staged = { plan, clear: shot.clear ?? null, lakes: shot.lakes ?? [], flora: false };
  await stageThings(stage, s, shot.biome, opts);
  const n = await filmFrames(stage, name, plan, opts);
  return resultLine(name, n, county, true);
}

/** Films the shots asked for; resolves to one result line a shot. A missing shot file rejects. */
export async function captureShots(
  stage: CaptureStage,
  options: CaptureOptions = {},
): Promise<string[]> {
  const opts: Required<CaptureOptions> = {
    shots: options.shots ?? [],
    frames: Math.max(1, Math.round(options.frames ?? DEFAULT_FRAMES)),
    width: options.width ?? DEFAULT_SIZE.width,
    height: options.height ?? DEFAULT_SIZE.height,
    prefix: options.prefix ?? '',
    matched: options.matched ?? false,
  };
  const wanted = opts.shots.length ? opts.shots : REEL_SHOTS.map((s) => s.id);
  stage.review();
  // Every file is read before anything is filmed: a missing one fails the whole capture.
  const files = opts.matched
    ? await Promise.all(wanted.map(async (n) => [n, await stage.loadShot(n)] as const))
    : [];
  const lines: string[] = [];
  if (opts.matched) {
    for (const [name, file] of files)
      lines.push(await run(stage, () => matchedShot(stage, name, file, opts)));
  } else {
    for (const shot of REEL_SHOTS.filter((s) => wanted.includes(s.id)))
      lines.push(await run(stage, () => builtinShot(stage, shot, opts)));
  }
  return lines;
}

/** Runs one shot and puts the scene back whatever happens. */
async function run(stage: CaptureStage, shot: () => Promise<string>): Promise<string> {
  stage.begin();
  try {
    return await shot();
  } finally {
    stage.restore();
  }
}
