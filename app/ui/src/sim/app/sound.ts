// The designer's short sounds, through one Web Audio context made on the first sound (a page may
// only start audio after a user gesture; before one, the context stays suspended and is silent).
export const TICK_HZ = 1760;
export const TICK_S = 0.05;
const TICK_GAIN = 0.05;
/** The tick fades in and out over this much of its length, so it does not click. */
const TICK_EDGE_S = 0.005;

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

  dispose(): void {
    void this.context?.close().catch(() => undefined);
    this.context = null;
  }
}
