// The designer's own toast: one line over the lot that hides a while after the last message.
export const TOAST_MS = 2600;

export interface Timers {
  set(fn: () => void, ms: number): number;
  clear(id: number): void;
}

export const windowTimers: Timers = {
  set: (fn, ms) => window.setTimeout(fn, ms),
  clear: (id) => window.clearTimeout(id),
};

export class SimToast {
  private timer = 0;

  constructor(
    private readonly element: HTMLElement,
    private readonly timers: Timers = windowTimers,
  ) {}

  show(text: string): void {
    this.element.textContent = text;
    this.element.hidden = false;
    this.element.classList.add('is-on');
    if (this.timer) this.timers.clear(this.timer);
    this.timer = this.timers.set(() => this.hide(), TOAST_MS);
  }

  hide(): void {
    this.timer = 0;
    this.element.classList.remove('is-on');
    this.element.hidden = true;
  }

  dispose(): void {
    if (this.timer) this.timers.clear(this.timer);
    this.timer = 0;
  }
}
