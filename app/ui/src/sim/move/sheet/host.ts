// What the move-plan sheet asks of the designer. Members marked optional are absent in a mount
// that cannot do them (no place search, no survey, no feedback channel); the sheet then hides the
// control or falls back as stated where it is used.
import type { CountyClimate, PlaceHit } from '../../app/options';
import type { MainHome } from '../../app/main-home';
import type { TextStore } from '../../../lib/storage';
import type { PlacedForRoad } from '../roadmap';
import type { MoveInputs } from '../types';
import type { DecodedVin } from '../helpers/vehicles';
import type { HaulLine } from '../helpers/haul';
import type { GardenPlan } from '../../garden/plan';
import type { ReversePlace } from '../helpers/reverse';
import type { LatLon } from '../../geodata/coords';
import type { Parcel } from '../../geodata/parcels';
import type { SoilComponent } from '../helpers/soil';
import type { CatalogItem } from '../../types';
import type { WildlifeCounty, WildlifeReport } from '../../geodata/wildlife';
import type { NeighbourhoodInfo } from '../../geodata/place-data';
import type { TerrainSource } from '../../terrain/terrain';
import type { RadonTable } from '../../land/radon';

export type CardView = 'plan' | 'roadmap' | 'location';

/** The pinned ground's facts: elevation and drop (m), fall (per cent) and its compass word. */
export interface PinnedGround {
  elev: number;
  pct: number;
  toward: string;
  drop: number;
  src: TerrainSource;
}

export type { ReversePlace };

export interface DeployHost {
  readonly root: HTMLElement;
  readonly store: TextStore;
  now(): number;
  /** Runs `fn` after `ms`; answers an id for `clear`. */
  later(ms: number, fn: () => void): number;
  clear(id: number): void;
  county(): CountyClimate | undefined;
  findPlace?(text: string): Promise<PlaceHit[]>;
  pickPlace?(id: string): Promise<boolean>;
  deploy(inputs: MoveInputs): Promise<void>;
  /** The placed things priced for the roadmap. */
  scene(): PlacedForRoad[];
  /** The animals' feed bill a month and what eats it, or null with none. */
  feed(): { month: number; what: string } | null;
  mainHome(): MainHome | null;
  turnHome(uid: string, rot: number): void;
  /** Saves a file where the user chooses (the designer's bridge by default); true when saved. */
  saveFile?(
    name: string,
    bytes: Uint8Array,
    type: string,
    filter: { name: string; extensions: string[] },
  ): Promise<boolean>;
  /** The public place search for the pin. */
  placeSearch?(text: string): Promise<{ name: string; lat: number; lon: number } | null>;
  /** The reverse lookup of a point's address; null on any failure. */
  reverse?(pin: LatLon): Promise<ReversePlace | null>;
  findParcel?(pin: LatLon, address: string): Promise<Parcel | null>;
  /** Decodes a VIN; null when it can't. Throws when the service can't be reached. */
  decodeVin?(vin: string): Promise<DecodedVin | null>;
  fuelEconomy?(year: number, make: string, model: string): Promise<number | null>;
  /** The soil survey's components at a pin; rejects when the survey can't be reached. */
  soil?(pin: LatLon): Promise<SoilComponent[]>;
  /** Yearly peak sun hours a day on a latitude-tilted panel at a point; rejects offline. */
  sunHours?(lat: number, lon: number): Promise<number | null>;
  /** The wild animals recorded round a county's middle; null when they can't be had. */
  wildlife?(county: WildlifeCounty): Promise<WildlifeReport | null>;
  /** A catalog entry by id. */
  catalogItem?(id: string): CatalogItem | undefined;
  /** What stands in the wrong fire zone around a home on the lot. */
  fireIssues?(): { level: 'fail' | 'check'; text: string }[];
  /** Shows the ground at the pin (the aerial photo when chosen); false when the photo failed. */
  aerial?(pin: LatLon | null): Promise<boolean>;
  /** Lays the ground out in a look: trees in 3D, the aerial photo, or plain. */
  look?(mode: 'real' | 'photo' | 'plain'): void;
  /** The ground under a pinned lot, once its heights are in; null otherwise. */
  ground?(): PinnedGround | null;
  /** Shows or hides contour lines (with `on`); answers whether they show. */
  contours?(on?: boolean): boolean;
  /** What the designer loaded round the pin, once a load began; null otherwise. */
  neighbourhood?(): NeighbourhoodInfo | null;
  /** Calls `fn` whenever what `neighbourhood` answers changes. */
  watchNeighbourhood?(fn: () => void): void;
  /** The radon zones by county code (empty when the table can't be had). */
  radon?(): Promise<RadonTable>;
  /** The thumbnail picture of a model, once drawn. */
  thumb?(builder: string): string | undefined;
  checks(): { label: string; detail: string; status: string }[];
  openShopping(): void;
  open(url: string): void;
  toast(text: string): void;
  feedback?(text: string): void;
  copy?(text: string): Promise<boolean>;
  survey?(): void;
  /** Told which card view shows, or null when the card hides. */
  shown(view: CardView | null): void;
  fundsChanged(): void;
  /** Plays a sound effect. */
  sound?(name: 'coin' | 'fanfare' | 'warning' | 'tick'): void;
  /** The take-off lines of the drawn paths, fences and drip lines. */
  buildMaterials?(): HaulLine[];
  /** A fence is drawn on the lot. */
  fenceDrawn?(): boolean;
  /** Shows or hides the fire zones on the lot (toggles without `on`); answers whether they show. */
  fireZones?(on?: boolean): boolean;
  /** Shows a garden plan growing on the lot on a day of the year (null hides it). */
  garden?(plan: GardenPlan | null, day: number | null): void;
  /** Places a catalog thing on the lot; false when it could not. */
  addItem?(id: string): boolean;
}
