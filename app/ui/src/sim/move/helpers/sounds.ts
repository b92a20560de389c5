// The move plan's sound effects, played on the designer's one shared audio context (`Sounds`),
// which stays silent while the Sounds setting is off or the page has no Web Audio.
import { WARNING_TONES, type Sounds, type Tone } from '../../app/sound';

const COIN_GAIN = 0.025;
const FANFARE_GAIN = 0.045;
const FANFARE_STEP_S = 0.09;
const FANFARE_NOTE_S = 0.5;
const FANFARE_HZ = [523, 659, 784, 1047];

/** Money in: two quick square notes, the second higher. */
export const COIN_TONES: readonly Tone[] = [
  { hz: 988, at: 0, s: 0.09, wave: 'square', gain: COIN_GAIN },
  { hz: 1319, at: 0.07, s: 0.22, wave: 'square', gain: COIN_GAIN },
];

/** A step bought or a plan deployed: a rising major chord, note by note. */
export const FANFARE_TONES: readonly Tone[] = FANFARE_HZ.map((hz, i) => ({
  hz,
  at: i * FANFARE_STEP_S,
  s: FANFARE_NOTE_S,
  wave: 'triangle',
  gain: FANFARE_GAIN,
}));

/** A soft click for small changes. */
export const TICK_TONES: readonly Tone[] = [{ hz: 1760, at: 0, s: 0.05, wave: 'sine', gain: 0.02 }];

export const MOVE_SOUNDS = {
  coin: COIN_TONES,
  fanfare: FANFARE_TONES,
  warning: WARNING_TONES,
  tick: TICK_TONES,
} as const;

export type MoveSound = keyof typeof MOVE_SOUNDS;

/** Plays one of the move plan's sounds. */
export function playMoveSound(sounds: Pick<Sounds, 'play'>, name: MoveSound): void {
  sounds.play(MOVE_SOUNDS[name]);
}
