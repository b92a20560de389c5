// Where each timeline bar sits: from now (left) to the end of the last step (right), as fractions.

export interface PhaseSpan {
  id: string;
  start: Date;
  end: Date;
}

export interface BarPlace {
  /** Fraction of the width before the bar. */
  left: number;
  /** Fraction of the width the bar covers (never below MIN_BAR_WIDTH). */
  width: number;
  colour: string;
}

/** The narrowest bar, so that a short step still shows. */
export const MIN_BAR_WIDTH = 0.03;

/** The bar colours by phase id; the other phases are leaf green. */
export const PHASE_COLOURS: Readonly<Record<string, string>> = {
  save: 'var(--plan-gold)',
  launch: 'var(--plan-rust)',
  land: 'var(--plan-ochre)',
};
export const DEFAULT_PHASE_COLOUR = 'var(--plan-leaf)';

/** Bars of the phases in order; the span is the last end minus the first start, at least 1 ms. */
export function timelineBars(phases: readonly PhaseSpan[]): BarPlace[] {
  if (phases.length === 0) return [];
  const first = phases[0].start.getTime();
  const span = Math.max(1, phases[phases.length - 1].end.getTime() - first);
  return phases.map((p) => ({
    left: (p.start.getTime() - first) / span,
    width: Math.max(MIN_BAR_WIDTH, (p.end.getTime() - p.start.getTime()) / span),
    colour: Object.hasOwn(PHASE_COLOURS, p.id) ? PHASE_COLOURS[p.id] : DEFAULT_PHASE_COLOUR,
  }));
}
