// The working record of one survey run and the shape of its steps.
import type { RetrofitAnswers } from '../move/retrofit/types';
import type { Parcel } from '../terrain/parcel';
import type { CountyRef } from './places';
import type { SpotAnswers, SpotHit } from './score';

/** What a location lookup found. */
export interface FoundPlace {
  pin: { lat: number; lon: number };
  parcel?: (Parcel & { id?: string; acres?: number }) | null;
  county?: CountyRef | null;
  name: string;
}

export type Want = 'power' | 'water' | 'garden' | 'heat';

export interface SurveyAnswers {
  who: string;
  mode: 'new' | 'retrofit';
  adults: number;
  kids: number;
  group: boolean;
  savings: number;
  monthly: number;
  where: null | 'have' | 'area' | 'best';
  address: string;
  found: FoundPlace | null;
  finding: string;
  place: CountyRef | null;
  inState: string;
  q: string;
  town: string;
  scope: null | 'us' | 'east' | 'central' | 'west';
  region: string | null;
  spot: { -readonly [K in keyof SpotAnswers]: SpotAnswers[K] };
  acres: number;
  hits: SpotHit[] | null;
  pick: SpotHit | null;
  credit: string | null;
  home: string | null;
  homeUnsure: boolean;
  grid: null | 'off' | 'hybrid';
  wantAnimals: null | 'yes' | 'no';
  animals: string[];
  food: number;
  build: null | 'diy' | 'mix' | 'pro';
  retro: RetrofitAnswers;
  want: Want[];
}

export type StepKind =
  | 'intro'
  | 'choice'
  | 'people'
  | 'money'
  | 'address'
  | 'area'
  | 'results'
  | 'multi'
  | 'slider'
  | 'ready';

export interface StepOption {
  v: string;
  label: string;
  sub?: string;
}

export interface SurveyStep {
  id: string;
  /** The kicker above the question. */
  part: string;
  kind: StepKind;
  title(a: SurveyAnswers): string;
  sub(a: SurveyAnswers): string | null;
  opts?(a: SurveyAnswers): StepOption[];
  /** The step's answer as text (a list for multi steps), or null when unanswered. */
  get?(a: SurveyAnswers): string | string[] | null;
  /** Writes a picked or typed value (for a multi step: toggles it). */
  set?(a: SurveyAnswers, v: string): void;
  when?(a: SurveyAnswers): boolean;
  auto?: boolean;
  skip?: boolean;
  chips?: readonly number[];
  unit?: string;
  max?: number;
}
