// The guided tour over the designer's scene: the beats built and their shots fixed, vegetation
// cleared along every view, the scene put into film mode, the player run, and the scene put back
// afterwards unless the tour was aborted.
import { tourBeats, type BeatInput } from './beats';
import { beatPose, flightPose, liftOf } from './camera';
import { playTour, type PlayerOptions, type PlayerScene } from './player';
import { fixShots, flightInto, sightCapsules } from './shots';
import type { Box, Capsule, Ground, Pose, TourBeat, TourItem } from './types';

export const SURVEYING_MARK = 'sim-surveying';
export const CINE_MARK = 'sim-cine';
const BEAT_VIEWS = [0, 0.25, 0.5, 0.75, 1];
const FLIGHT_VIEWS = [0.2, 0.4, 0.6, 0.8];

/** What the tour asks of the designer beyond what the player moves. */
export interface TourScene extends PlayerScene {
  items(): TourItem[];
  /** World boxes of everything placed but people. */
  obstacles(): Box[];
  ground: Ground;
  lotAcres(): number;
  time(): number;
  /** Vegetation-free shapes along the views (null clears them); the vegetation is rebuilt. */
  setSight(shapes: Capsule[] | null): void;
  setCinema(on: boolean): void;
  holdScenery(on: boolean): void;
  frameAll(): void;
}

export type TourInput = Omit<BeatInput, 'items' | 'ground' | 'lotAcres'>;

/** Each beat's views at five points and each flight's at four: the views kept clear. */
export function tourViews(beats: readonly TourBeat[]): Pose[] {
  const views: Pose[] = [];
  beats.forEach((beat, i) => {
    for (const f of BEAT_VIEWS) views.push(beatPose(beat.from, beat.to, f));
    const flight = flightInto(beats, i);
    if (!flight) return;
    const lift = liftOf(beat, flight.a, flight.b);
    for (const f of FLIGHT_VIEWS) views.push(flightPose(flight.a, flight.b, f, lift));
  });
  return views;
}

/** Plays the tour; resolves when it has ended and, unless aborted, the scene is back. */
export async function tour(
  scene: TourScene,
  input: TourInput,
  player: Omit<PlayerOptions, 'onBegin'>,
  onBegin: () => void,
): Promise<void> {
  const beats = tourBeats({
    ...input,
    items: scene.items(),
    ground: scene.ground,
    lotAcres: scene.lotAcres(),
  });
  fixShots(beats, { ground: scene.ground, obstacles: scene.obstacles() });
  scene.setSight(sightCapsules(tourViews(beats), scene.ground));
  const hour = scene.time();
  const marks = scene.root.classList;
  marks.remove(SURVEYING_MARK);
  marks.add(CINE_MARK);
  if (beats.length) {
    scene.place(beatPose(beats[0].from, beats[0].to, 0));
    scene.setTime(beats[0].time);
  }
  scene.setCinema(true);
  scene.holdScenery(true);
  const { aborted } = await playTour(beats, scene, { ...player, onBegin });
  if (aborted) return;
  scene.holdScenery(false);
  scene.setSight(null);
  marks.remove(CINE_MARK);
  scene.setCinema(false);
  scene.animateTime(hour);
  scene.frameAll();
}
