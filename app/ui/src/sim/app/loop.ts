// The on-demand render loop: one animation-frame callback, always re-armed, that draws only when
// the camera, a request or an animation changed something, and throttles idle ticks.
export const INPUT_ACTIVE_MS = 1500;
export const IDLE_TICK_S = 1 / 30;
export const IDLE_TICK_UNFOCUSED_S = 1 / 12;
export const ACTIVE_STEP_CAP_S = 0.05;
export const IDLE_STEP_CAP_S = 0.1;

export interface FrameClock {
  request(fn: (ms: number) => void): number;
  cancel(id: number): void;
  /** True while the page has focus. */
  focused(): boolean;
}

export const windowClock: FrameClock = {
  request: (fn) => window.requestAnimationFrame(fn),
  cancel: (id) => window.cancelAnimationFrame(id),
  focused: () => document.hasFocus(),
};

export interface LoopHooks {
  /** Updates the camera controls; true when the camera moved this frame. */
  controls(): boolean;
  /** True while something animates on its own (flow pulses). */
  busy(): boolean;
  /** Steps every animation by `dt` seconds; true when anything visible changed. */
  step(dt: number): boolean;
  /** True when the 3D view shows (the flow view draws itself). */
  drawing(): boolean;
  render(): void;
}

export class RenderLoop {
  needsRender = true;
  lastInput = -Infinity;
  /** Seconds gathered since the last tick. */
  idleAcc = 0;
  ticks = 0;
  frames = 0;
  private raf = 0;
  private last: number | null = null;
  private running = false;

  constructor(
    private readonly hooks: LoopHooks,
    private readonly clock: FrameClock = windowClock,
  ) {}

  start(): void {
    if (this.running) return;
    this.running = true;
    this.raf = this.clock.request((t) => this.frame(t));
  }

  stop(): void {
    this.running = false;
    this.clock.cancel(this.raf);
    this.raf = 0;
  }

  get isRunning(): boolean {
    return this.running;
  }

  /** Marks user input at `ms` (page time). */
  input(ms: number): void {
    this.lastInput = ms;
  }

  request(): void {
    this.needsRender = true;
  }

  frame(t: number): void {
    if (!this.running) return;
    this.raf = this.clock.request((next) => this.frame(next));
    const dt = this.last === null ? 0 : Math.max(0, (t - this.last) / 1000);
    this.last = t;
    this.idleAcc += dt;
    const moved = this.hooks.controls();
    const active =
      moved || this.needsRender || this.hooks.busy() || t - this.lastInput < INPUT_ACTIVE_MS;
    if (!active && this.idleAcc < (this.clock.focused() ? IDLE_TICK_S : IDLE_TICK_UNFOCUSED_S))
      return;
    const step = Math.min(this.idleAcc, active ? ACTIVE_STEP_CAP_S : IDLE_STEP_CAP_S);
    this.idleAcc = 0;
    this.ticks++;
    const animated = this.hooks.step(step);
    const changed = animated || moved || this.needsRender;
    this.needsRender = false;
    if (changed && this.hooks.drawing()) {
      this.hooks.render();
      this.frames++;
    }
  }
}
