// The designer's short sounds, through one Web Audio context made on the first sound (a page may
// only start audio after a user gesture; before one, the context stays suspended and is silent).
export const TICK_HZ = 1760;
export const TICK_S = 0.05;
const TICK_GAIN = 0.05;
/** The tick fades in and out over this much of its length, so it does not click. */
const TICK_EDGE_S = 0.005;

/** A tone's gain starts and ends here (an exponential ramp cannot reach zero). */
const TONE_FLOOR = 0.0001;
const TONE_ATTACK_S = 0.012;
/** The oscillator runs on this long past the tone's end, so the ramp finishes. */
const TONE_TAIL_S = 0.02;
const TONE_GAIN = 0.06;

/** One tone of a sound: its pitch, when it starts after the first, how long, its wave and loudness. */
export interface Tone {
  hz: number;
  at: number;
  s: number;
  wave: OscillatorType;
  gain?: number;
}

/** The placement warning: a falling pair of soft sine notes. */
export const WARNING_TONES: readonly Tone[] = [
  { hz: 440, at: 0, s: 0.16, wave: 'sine', gain: 0.07 },
  { hz: 349, at: 0.17, s: 0.26, wave: 'sine', gain: 0.07 },
];

type AudioMaker = () => AudioContext | null;

const pageAudio: AudioMaker = () =>
  typeof AudioContext === 'function' ? new AudioContext() : null;

export class Sounds {
  private context: AudioContext | null | undefined;

  constructor(
    /** Sounds play only while this says so (the Sounds setting). */
    private readonly on: () => boolean,
    private readonly make: AudioMaker = pageAudio,
  ) {}

  /** The context, made once; null where the page has no Web Audio or it failed. */
  audio(): AudioContext | null {
    if (this.context === undefined) {
      try {
        this.context = this.make();
      } catch {
        this.context = null;
      }
    }
    return this.context;
  }

  /** A 0.05 s sine at 1760 Hz. */
  tick(): void {
    if (!this.on()) return;
    const ctx = this.audio();
    if (!ctx) return;
    const t = ctx.currentTime;
    const osc = ctx.createOscillator();
    const gain = ctx.createGain();
    osc.type = 'sine';
    osc.frequency.value = TICK_HZ;
    gain.gain.setValueAtTime(0, t);
    gain.gain.linearRampToValueAtTime(TICK_GAIN, t + TICK_EDGE_S);
    gain.gain.setValueAtTime(TICK_GAIN, t + TICK_S - TICK_EDGE_S);
    gain.gain.linearRampToValueAtTime(0, t + TICK_S);
    osc.connect(gain).connect(ctx.destination);
    osc.start(t);
    osc.stop(t + TICK_S);
  }

  /** Plays tones on the shared context, waking it when the page suspended it. */
  play(tones: readonly Tone[]): void {
    if (!this.on()) return;
    const ctx = this.audio();
    if (!ctx) return;
    if (ctx.state === 'suspended') void ctx.resume().catch(() => undefined);
    const t0 = ctx.currentTime;
    for (const tone of tones) {
      const t = t0 + tone.at;
      const osc = ctx.createOscillator();
      const gain = ctx.createGain();
      osc.type = tone.wave;
      osc.frequency.value = tone.hz;
      gain.gain.setValueAtTime(TONE_FLOOR, t);
      gain.gain.exponentialRampToValueAtTime(tone.gain ?? TONE_GAIN, t + TONE_ATTACK_S);
      gain.gain.exponentialRampToValueAtTime(TONE_FLOOR, t + tone.s);
      osc.connect(gain).connect(ctx.destination);
      osc.start(t);
      osc.stop(t + tone.s + TONE_TAIL_S);
    }
  }

  /** The placement warning's two notes. */
  warning(): void {
    this.play(WARNING_TONES);
  }

  dispose(): void {
    void this.context?.close().catch(() => undefined);
    this.context = null;
  }
}
