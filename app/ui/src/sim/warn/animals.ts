// The words the loose-animal and garden notices use, and the pacing of the garden notices.

const WORDS: readonly [RegExp, string][] = [
  [/goat/i, 'goats'],
  [/pig/i, 'pigs'],
  [/sheep/i, 'sheep'],
  [/cow|cattle/i, 'cow'],
  [/turkey/i, 'turkeys'],
  [/duck/i, 'ducks'],
  [/chicken|hen|coop|egg/i, 'hens'],
];

/** What the notices call an animal item: tests in order on its name, any case. */
export function animalWord(name: string): string {
  return WORDS.find(([re]) => re.test(name))?.[1] ?? 'animals';
}

/** At most one garden notice in this many milliseconds. */
export const GARDEN_NOTICE_MS = 90_000;

export function gardenNotice(animal: string, garden: string, bird: boolean): string {
  const g = garden.replace(/\s*\([^)]*\)\s*$/, '').toLowerCase();
  const verb = animal === 'cow' ? 'is' : 'are';
  return bird
    ? `The ${animal} ${verb} scratching in the ${g}: fence the garden if you want the seedlings`
    : `The ${animal} ${verb} eating the ${g}: a fence between them keeps the garden`;
}

/** Lets a garden notice through at most once in 90 s. */
export class GardenPacer {
  private last = -Infinity;
  constructor(private readonly now: () => number) {}
  allow(): boolean {
    const t = this.now();
    if (t - this.last < GARDEN_NOTICE_MS) return false;
    this.last = t;
    return true;
  }
}
