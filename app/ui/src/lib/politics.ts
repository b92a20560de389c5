// The political bucket of a county's lean text ("R+12", "D+3.5", "even", or a bucket word).

export type PoliticalBucket = 'Liberal' | 'Moderate' | 'Conservative';

const LEAN = /^([RD])\s*\+\s*(\d+(?:\.\d+)?)$/i;

export function politicalBucket(lean: string | null | undefined): PoliticalBucket | null {
  if (lean === null || lean === undefined || lean === '') return null;
  const word = lean.toLowerCase();
  if (word === 'liberal') return 'Liberal';
  if (word === 'moderate') return 'Moderate';
  if (word === 'conservative') return 'Conservative';
  const t = lean.trim();
  if (t.toLowerCase() === 'even') return 'Moderate';
  const m = LEAN.exec(t);
  if (!m) return null;
  if (Number(m[2]) < 10) return 'Moderate';
  return m[1].toUpperCase() === 'R' ? 'Conservative' : 'Liberal';
}
