// The map's keys: arrow keys move the keyboard's area to the bordering one that way, Enter opens
// it; tabbing in starts on an area at once, while a click's focus leaves the pointer in charge.
/** Arrow keys as directions in the frame (y grows downwards). */
export const ARROW_STEPS: Readonly<Record<string, readonly [number, number]>> = {
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
};
export const MAP_KEY_HINT =
  'Map. Arrow keys move between neighbouring areas, Enter opens the profile.';

/** What the keys act on; `Area` is the map's own area record (kept generic so this file needs
 * nothing of the canvas that uses it). */
export interface MapKeyHost<Area> {
  /** The area to start on when the keyboard has none yet; null when it has one. */
  start(): Area | null;
  /** The area the keyboard moves to by (dx, dy). */
  step(dx: number, dy: number): Area | null;
  /** Moves the keyboard to the area (null: stays, drawn again). */
  moveTo(area: Area | null): void;
  /** Opens the keyboard's area, when it has one. */
  open(): void;
}

export function wireMapKeys<Area>(over: HTMLElement, host: MapKeyHost<Area>): void {
  over.addEventListener('keydown', (e) => {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    const dir = ARROW_STEPS[e.key];
    if (dir) {
      e.preventDefault();
      host.moveTo(host.step(dir[0], dir[1]));
    } else if (e.key === 'Enter') {
      e.preventDefault();
      host.open();
    }
  });
  over.addEventListener('focus', () => {
    host.moveTo(over.matches(':focus-visible') ? host.start() : null);
  });
  over.addEventListener('blur', () => host.moveTo(null));
}

/** The middle of a box [x0, y0, x1, y1]. */
export function boxCentre([x0, y0, x1, y1]: readonly number[]): [number, number] {
  return [(x0 + x1) / 2, (y0 + y1) / 2];
}
