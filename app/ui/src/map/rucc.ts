// The USDA rural-urban continuum codes of a county (`rucc`) and what each means.

export const RUCC_LABELS: Readonly<Record<number, string>> = {
  1: 'Metro, 1 million+ people',
  2: 'Metro, 250,000 to 1 million',
  3: 'Metro, under 250,000',
  4: 'Nonmetro, 20,000+ urban people, next to a metro',
  5: 'Nonmetro, 20,000+ urban people, not next to a metro',
  6: 'Nonmetro, 5,000–20,000 urban people, next to a metro',
  7: 'Nonmetro, 5,000–20,000 urban people, not next to a metro',
  8: 'Nonmetro, under 5,000 urban people, next to a metro',
  9: 'Nonmetro, under 5,000 urban people, not next to a metro',
};

/** The label of a code given as a number or numeric text ("3", 3.0), or null for any other value. */
export function ruccLabel(code: unknown): string | null {
  const n =
    typeof code === 'number'
      ? code
      : typeof code === 'string' && code.trim() !== ''
        ? Number(code)
        : NaN;
  return Number.isInteger(n) && Object.hasOwn(RUCC_LABELS, n) ? RUCC_LABELS[n] : null;
}
