// The records of a home's interior: its floor plan (walls, openings, posts, no-go areas), the
// boxes the fit checks measure, and the needs and products a fit-out is made of.
import type { RoofPlan } from '../models/detailed';

export type Face = '-Y' | '+Y' | '-X' | '+X';
export type Profile = 'gable' | 'arch' | 'flat' | 'cone' | 'dome';
export type ShelterKind = 'hard' | 'yurt' | 'canvas' | 'vehicle';
export type SpaceUse = 'home' | 'store' | 'bath' | 'toilet';
export type FlueKind = 'roof' | 'wall' | 'jack';

export interface FloorRect {
  x0: number;
  x1: number;
  y0: number;
  y1: number;
  /** The floor's height above the model's base. */
  z: number;
}

export interface InteriorOpening {
  face: Face;
  /** Centre along the wall: x on the ±Y walls, y on the ±X walls. */
  u: number;
  w: number;
  h: number;
  /** Sill height; 0 for doors. */
  z: number;
  kind: 'door' | 'window';
}

export interface InteriorPost {
  x: number;
  y: number;
  r: number;
  name: string;
}

export interface KeepClear {
  x0: number;
  x1: number;
  y0: number;
  y1: number;
  name: string;
}

/** The roof plan a model's file may carry, with the side that takes panels. */
export type InteriorRoofPlan = RoofPlan & { solar_side?: number };

export type InteriorSpec = {
  v: 1;
  floor: FloorRect;
  /** Radius of a round floor centred on (0, 0); the floor rectangle is then the square around it. */
  round?: number;
  ceiling_at_wall: number;
  ceiling_at_ridge: number;
  profile: Profile;
  wall_thickness: number;
  openings: InteriorOpening[];
  shell: boolean;
  kind: ShelterKind;
  use: SpaceUse;
  flue?: FlueKind;
  posts?: InteriorPost[];
  keepClear?: KeepClear[];
  roof?: InteriorRoofPlan;
};

/** A box in floor coordinates, heights above the floor. */
export interface Box {
  x0: number;
  x1: number;
  y0: number;
  y1: number;
  z0: number;
  z1: number;
}

export type ClearSide = 'front' | 'back' | 'side' | 'above';

export type NeedId =
  | 'sleep'
  | 'cold'
  | 'kitchen'
  | 'cook'
  | 'heat'
  | 'toilet'
  | 'hotwater'
  | 'water'
  | 'light'
  | 'battery'
  | 'inverter'
  | 'charger'
  | 'solar'
  | 'cool'
  | 'co'
  | 'stovekit';

export interface InteriorNeed {
  id: NeedId;
  label: string;
  critical: boolean;
  /** Met by an item standing on the floor plan; the others by a fixture or the solar entry. */
  placed: boolean;
  why: string;
}

export interface Clearance {
  front?: number;
  back?: number;
  sides?: number;
  above?: number;
  why: string;
}

export interface InteriorProduct {
  id: string;
  need: NeedId;
  brand: string;
  model: string;
  /** Dollars. */
  price: number;
  /** Where and when the price was seen (a tooltip). */
  priceSource: string;
  /** The shop page; empty when none was checked. */
  url: string;
  /** Width along the floor's x when unrotated, depth, height (m). */
  w: number;
  d: number;
  h: number;
  /** Height of the bottom above the floor for wall-hung things. */
  z0?: number;
  weightKg?: number;
  supply: 'ac' | 'dc' | 'none';
  whDay: number;
  runW?: number;
  surgeW?: number;
  whDayBasis: string;
  wh?: number;
  usable?: number;
  contW?: number;
  idleW?: number;
  maxPvW?: number;
  pvW?: number;
  includesInverter?: boolean;
  includesCharger?: boolean;
  btu?: number;
  fuel?: string;
  againstWall?: boolean;
  /** The need whose item this must sit in. */
  on?: NeedId;
  inWindow?: boolean;
  clear?: Clearance;
  keepFrom?: { need: NeedId; m: number; why: string };
  fromOpenings?: { m: number; why: string };
  /** The shelter kinds it may go in; all when absent. */
  shelters?: ShelterKind[];
  notFor?: string;
  combustion?: boolean;
  tentStove?: boolean;
  septic?: boolean;
  alsoMeets?: NeedId[];
  note?: string;
  estimate?: string;
}
