// What a household needs to eat in a day: energy from the 2023 dietary reference intakes (by age,
// sex, height, weight and activity, with pregnancy, nursing and growth), protein by body weight,
// and vitamins A and C by age and sex. Without a list of people, the designer's adult and child
// profiles stand in with fixed figures.
import { PROFILES } from '../solvane';

export type Activity = 'inactive' | 'low' | 'active' | 'very';

export const ACTIVITY_LABELS: Readonly<Record<Activity, string>> = {
  inactive: 'Inactive',
  low: 'Low active',
  active: 'Active',
  very: 'Very active',
};

export interface Person {
  id: string;
  name: string;
  /** Years. */
  age: number;
  sex: 'm' | 'f';
  cm: number;
  kg: number;
  activity: Activity;
  /** Trimester 1 to 3. */
  preg?: number;
  /** Months since the birth, while nursing. */
  lactMonths?: number;
  prePregBmi?: number;
}

export interface NeedsRow {
  label: string;
  kcal: number;
  proteinG: number;
  vitA: number;
  vitC: number;
  /** The share of energy from fat, as a range of percent. */
  fatPct: [number, number];
}

export interface HouseholdNeeds {
  people: NeedsRow[];
  kcal: number;
  proteinG: number;
  vitA: number;
  vitC: number;
  /** Worked out from a list of people rather than the profiles. */
  advanced: boolean;
}

/** Fixed daily figures for households given only as counts. */
const ADULT_FIXED = { proteinG: 51, vitA: 800, vitC: 83, fatPct: [20, 35] as [number, number] };
const CHILD_FIXED = { proteinG: 34, vitA: 600, vitC: 45, fatPct: [25, 35] as [number, number] };

/** A new person's defaults. */
const NEW_ADULT = { age: 35, m: { cm: 175, kg: 91 }, f: { cm: 161, kg: 77 } };
const NEW_CHILD = { age: 10, cm: 138, kg: 32 };

type Coeffs = readonly [number, number, number, number];
const c = (k: Coeffs, age: number, cm: number, kg: number) =>
  k[0] + k[1] * age + k[2] * cm + k[3] * kg;

const UNDER_3: Readonly<Record<'m' | 'f', Coeffs>> = {
  m: [-716.45, -1, 17.82, 15.06],
  f: [-69.15, 80, 2.65, 54.15],
};
const YOUTH: Readonly<Record<'m' | 'f', Record<Activity, Coeffs>>> = {
  m: {
    inactive: [-447.51, 3.68, 13.01, 13.15],
    low: [19.12, 3.68, 8.62, 20.28],
    active: [-388.19, 3.68, 12.66, 20.46],
    very: [-671.75, 3.68, 15.38, 23.25],
  },
  f: {
    inactive: [55.59, -22.25, 8.43, 17.07],
    low: [-297.54, -22.25, 12.77, 14.73],
    active: [-189.55, -22.25, 11.74, 18.34],
    very: [-709.59, -22.25, 18.22, 14.25],
  },
};
const ADULT: Readonly<Record<'m' | 'f', Record<Activity, Coeffs>>> = {
  m: {
    inactive: [753.07, -10.83, 6.5, 14.1],
    low: [581.47, -10.83, 8.3, 14.94],
    active: [1004.82, -10.83, 6.52, 15.91],
    very: [-517.88, -10.83, 15.61, 19.11],
  },
  f: {
    inactive: [584.9, -7.01, 5.72, 11.71],
    low: [575.77, -7.01, 6.6, 12.14],
    active: [710.25, -7.01, 6.54, 12.34],
    very: [511.83, -7.01, 9.07, 12.56],
  },
};
/** Pregnancy in the second or third trimester: (a, c, d) with the age term fixed at −2.04. */
const PREGNANT: Readonly<Record<Activity, readonly [number, number, number]>> = {
  inactive: [1131.2, 0.34, 12.15],
  low: [693.35, 5.73, 10.2],
  active: [-223.84, 13.23, 8.15],
  very: [-779.72, 18.45, 8.73],
};
const PREG_AGE = -2.04;
const PREG_WEEKS = 9.16;
const TRIMESTER_WEEKS: Readonly<Record<number, number>> = { 2: 20, 3: 33 };
const NURSING_EARLY = 400;
const NURSING_LATE = 380;
/** Nursing up to this many months after the birth counts as early nursing. */
export const NURSING_EARLY_MONTHS = 6;
const DEFAULT_BMI = 22;

function bmiExtra(bmi: number): number {
  if (bmi < 18.5) return 300;
  if (bmi < 25) return 200;
  if (bmi < 30) return 150;
  return -50;
}

/** Energy a day spent on growing. */
function growth(p: Person): number {
  const boy = p.sex === 'm';
  if (p.age < 3) {
    const m = p.age * 12;
    if (boy) return m < 3 ? 200 : m < 6 ? 50 : 20;
    return m < 3 ? 180 : m < 6 ? 60 : m < 12 ? 20 : 15;
  }
  if (p.age < 4) return boy ? 20 : 15;
  if (p.age < 9) return 15;
  if (p.age < 14) return boy ? 25 : 30;
  if (p.age < 19) return 20;
  return 0;
}

const pregnantLate = (p: Person) => p.sex === 'f' && (p.preg === 2 || p.preg === 3);
const nursing = (p: Person) =>
  p.sex === 'f' && typeof p.lactMonths === 'number' && !pregnantLate(p);

/** Energy a day (kcal), unrounded. */
export function energy(p: Person): number {
  if (pregnantLate(p)) {
    const [a, cc, d] = PREGNANT[p.activity];
    return (
      a +
      PREG_AGE * p.age +
      cc * p.cm +
      d * p.kg +
      PREG_WEEKS * TRIMESTER_WEEKS[p.preg ?? 2] +
      bmiExtra(p.prePregBmi ?? DEFAULT_BMI)
    );
  }
  let base: number;
  if (p.age < 3) base = c(UNDER_3[p.sex], p.age, p.cm, p.kg) + growth(p);
  else if (p.age < 19) base = c(YOUTH[p.sex][p.activity], p.age, p.cm, p.kg) + growth(p);
  else base = c(ADULT[p.sex][p.activity], p.age, p.cm, p.kg);
  if (nursing(p))
    base += (p.lactMonths ?? 0) <= NURSING_EARLY_MONTHS ? NURSING_EARLY : NURSING_LATE;
  return base;
}

function proteinPerKg(p: Person): number {
  if (nursing(p)) return 1.3;
  if (pregnantLate(p)) return 1.1;
  if (p.age < 1) return 1.2;
  if (p.age < 4) return 1.05;
  if (p.age < 14) return 0.95;
  if (p.age < 19) return 0.85;
  return 0.8;
}

function fatRange(age: number): [number, number] {
  if (age < 4) return [30, 40];
  if (age < 19) return [25, 35];
  return [20, 35];
}

function vitaminA(p: Person): number {
  if (p.age < 4) return 300;
  if (p.age < 9) return 400;
  if (p.age < 14) return 600;
  if (p.sex === 'm') return 900;
  if (nursing(p)) return p.age < 19 ? 1200 : 1300;
  if (p.preg) return p.age < 19 ? 750 : 770;
  return 700;
}

function vitaminC(p: Person): number {
  if (p.age < 4) return 15;
  if (p.age < 9) return 25;
  if (p.age < 14) return 45;
  if (p.age < 19) {
    if (p.sex === 'm') return 75;
    if (nursing(p)) return 115;
    if (p.preg) return 80;
    return 65;
  }
  if (p.sex === 'm') return 90;
  if (nursing(p)) return 120;
  if (p.preg) return 85;
  return 75;
}

function personRow(p: Person, i: number): NeedsRow {
  return {
    label: p.name || `Person ${i + 1}`,
    kcal: Math.round(energy(p)),
    proteinG: Math.round(proteinPerKg(p) * p.kg),
    vitA: vitaminA(p),
    vitC: vitaminC(p),
    fatPct: fatRange(p.age),
  };
}

function countRows(adults: number, kids: number): NeedsRow[] {
  const rows: NeedsRow[] = [];
  for (let i = 0; i < adults; i++)
    rows.push({ label: `Adult ${i + 1}`, kcal: PROFILES.adult.kcal[1], ...ADULT_FIXED });
  for (let i = 0; i < kids; i++)
    rows.push({ label: `Child ${i + 1}`, kcal: PROFILES.child.kcal[1], ...CHILD_FIXED });
  return rows;
}

/** A household's daily needs, from its people when listed, else from the counts. */
export function householdNeeds(
  adults: number,
  kids: number,
  people?: readonly Person[] | null,
): HouseholdNeeds {
  const advanced = Array.isArray(people) && people.length > 0;
  const rows = advanced
    ? people.map(personRow)
    : countRows(Math.max(0, Math.floor(adults)), Math.max(0, Math.floor(kids)));
  const sum = (k: 'kcal' | 'proteinG' | 'vitA' | 'vitC') => rows.reduce((s, r) => s + r[k], 0);
  return {
    people: rows,
    kcal: sum('kcal'),
    proteinG: sum('proteinG'),
    vitA: sum('vitA'),
    vitC: sum('vitC'),
    advanced,
  };
}

/**
 * Makes new people with ids from the given clock: "p", the time in base 36 and a running count.
 * Adults and children alike are "m" at even positions and "f" at odd ones.
 */
export function personMaker(
  now: () => number,
): (kind: 'adult' | 'child', position: number) => Person {
  let count = 0;
  return (kind, position) => {
    const id = `p${now().toString(36)}${(count++).toString(36)}`;
    const sex = position % 2 === 0 ? 'm' : 'f';
    const name = '';
    if (kind === 'child')
      return {
        id,
        name,
        age: NEW_CHILD.age,
        sex,
        cm: NEW_CHILD.cm,
        kg: NEW_CHILD.kg,
        activity: 'active',
      };
    const size = NEW_ADULT[sex];
    return { id, name, age: NEW_ADULT.age, sex, cm: size.cm, kg: size.kg, activity: 'active' };
  };
}
