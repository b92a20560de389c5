// The answers about a house the household already has, and the upgrade steps proposed for it.

export type RetrofitWant = 'power' | 'heat' | 'stove' | 'water' | 'garden' | 'toilet';
export type RoofFacing = 'S' | 'SE' | 'SW' | 'E' | 'W' | 'N';
export type RoofShade = 'none' | 'some' | 'lots';

export interface RetrofitAnswers {
  own: 'own' | 'rent';
  home: 'site' | 'manufactured' | 'cabin' | 'apartment';
  roof: 'shingle' | 'metal' | 'tile' | 'flat';
  roofAge: number;
  facing: RoofFacing;
  shade: RoofShade;
  sqft: number;
  heat: 'gas' | 'propane' | 'electric' | 'heatpump' | 'wood';
  fireplace: boolean;
  water: 'city' | 'well';
  waste: 'sewer' | 'septic';
  panel: 200 | 100;
  goal: 'backup' | 'bills' | 'offgrid';
  yard: 'none' | 'small' | 'big';
  hoa: boolean;
  /** Dollars a month. */
  bill: number;
  want?: RetrofitWant[];
}

export interface RetrofitStep {
  id: string;
  title: string;
  why: string;
  cost: number;
  /** Dollars a year. */
  saves: number;
  note?: string;
  src?: string;
  level?: 'check';
}

export interface RetrofitPlan {
  steps: RetrofitStep[];
  kwhMonth: number;
  centsKwh: number;
  solarKw: number;
  notes: string[];
}

export type CheckLevel = 'ok' | 'check' | 'no' | 'unknown';

export interface HouseCheck {
  level: CheckLevel;
  title: string;
  text: string;
  links?: { label: string; url: string }[];
}
