// Shapes of the native commands' answers as the page reads them. Row objects carry one key per
// pack column; only the keys the interface relies on are named here.

export interface PackEntry {
  installed: boolean;
  pack_id: string;
  /** An earlier pack of this year, replaced by the last install, is kept and can be gone back to. */
  previous?: boolean;
  year: number;
}

export interface LibraryStatus {
  active_year: number | null;
  free: boolean;
  packs: PackEntry[];
  server: string;
}

export interface PackCounts {
  counts: { cities: number; counties: number; states: number };
  year: number;
}

/** A row object: column name → value (null for a missing value). */
export type Row = Record<string, unknown>;

export type ZoningStatus =
  'allowed' | 'no_regulation' | 'conditional' | 'prohibited' | 'unknown' | 'sometimes';

export interface ZoningRule extends Row {
  jurisdiction: string;
  topic: string;
  /** A ZoningStatus, or a status a newer pack brings that this build does not know. */
  status: string | null;
  value_num: number | null;
  summary: string | null;
  quote: string | null;
  citation: string | null;
  source_url: string | null;
  confidence: number | null;
  verified_by: string | null;
  verified_at: string | null;
}

export interface StateRow extends Row {
  abbr: string;
  fips: string | null;
  name: string;
}

export interface CountyRow extends Row {
  fips: string;
  state: string;
  name: string;
  full_name: string;
}

export interface CountyProfile extends CountyRow {
  zoning: ZoningRule[];
  cities: Row[];
  pfas: Row[];
  disasters: Row[];
  elections: Row[];
  rank: number | null;
}

export interface StateProfile extends StateRow {
  counties: Row[];
  zoning: ZoningRule[];
}

export interface MetricValues {
  max: number | null;
  metric: string;
  min: number | null;
  values: Record<string, number | string | null>;
}

export interface CategoryValues {
  field: string;
  values: Record<string, string | null>;
}

export interface SearchHit {
  id: string;
  kind: 'state' | 'county' | 'city';
  label: string;
  sub: string;
  /** Rank group of the native search (absent in the preview). */
  w?: number;
}

export interface ExportResult {
  path: string;
  pages: number;
  /** Set by the browser preview, whose export writes nothing. */
  preview?: true;
  note?: string;
}

export type SystemRow = Row;

/** Answer of `pack_notes`: the pack's modelled and derived columns and its sources. */
export interface PackNotes {
  /** Column → the ids of the sources it came from. */
  columns: Record<string, string[]>;
  /** Scores computed from modelled figures. */
  derived: string[];
  /** Columns that are modelled estimates, not measurements. */
  modelled: string[];
  /** Rows of the pack's `sources` table. */
  sources: Row[];
  /** How the pack blends its overall score. */
  score: ScoreNotes;
  /**
   * Column (or "hazards_count") → the number of counties holding a figure; a column not listed
   * is not known to be empty (an older pack or the preview may list none).
   */
  filled: Record<string, number>;
}

/** The pack's own account of its overall score. */
export interface ScoreNotes {
  /** The method in the pack's words, or null. */
  method: string | null;
  /** Part (a score column) → its weight in the blend; empty when the pack does not say. */
  weights: Record<string, number>;
  /** Parts that count a neutral 5 where they have no figure. */
  neutral: string[];
}

/** Stage of a guide export: waiting for the pack, composing (maps of done of total counties), typesetting, writing. */
export type GuideStage = 'waiting' | 'composing' | 'typesetting' | 'writing';

/** One export in progress as `guide_progress` lists it. */
export interface GuideProgress {
  sku: string;
  /** A GuideStage, or a stage a newer native side reports that this page does not know. */
  stage: string;
  done: number;
  total: number;
  elapsed_ms: number;
}
