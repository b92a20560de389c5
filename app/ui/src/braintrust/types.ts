// The Brain Trust's static files as the views read them: the index of thinkers, one thinker's
// map of claims, the transcribed sources and the product's position profile.

export interface Portrait {
  /** Below the web root: "braintrust/portraits/" + id + extension. */
  file: string;
  author: string;
  license: string;
  licenseUrl: string | null;
  source: string;
  /** "illustration" for a drawn portrait; absent for a photograph. */
  kind?: 'illustration';
}

export interface ThinkerRow {
  id: string;
  name: string;
  rank: number;
  role: string;
  category: string[];
  dates: string;
  work: string;
  /** "researched" for a mapped thinker; anything else: in the research queue. */
  status: string;
  root: string;
  themes: string[];
  claims: number;
  quotes: number;
  portrait: Portrait | null;
}

export interface BrainTrustIndex {
  updated: string;
  thinkers: ThinkerRow[];
}

export interface Quote {
  text: string;
  source: string;
  verified: boolean;
  /** Whole seconds into a video. */
  at?: number;
}

export interface Fact {
  text: string;
  quote: string;
  source: string;
  verified: boolean;
  at?: number;
}

export type ClaimKind = 'diagnosis' | 'prognosis' | 'prescription';

export interface Claim {
  id: string;
  title: string;
  claim: string;
  kind?: ClaimKind;
  theme?: string;
  quotes: Quote[];
  facts: Fact[];
  children: Claim[];
}

export interface LinkEntry {
  label: string;
  url: string;
  status?: number;
}

export interface Resource {
  kind?: string;
  title: string;
  url: string;
  source: string;
  date: string;
  note: string;
  status?: number;
}

export interface ThinkerFile {
  id: string;
  name: string;
  rank: number;
  work: string;
  category: string[];
  status: string;
  role: string;
  dates: string;
  bio: string;
  links: LinkEntry[];
  channels: LinkEntry[];
  resources: Resource[];
  root: { id: 'root'; claim: string; quotes: Quote[]; facts?: Fact[] };
  claims: Claim[];
  verified?: { checked: string; ok: number; quotes: number };
}

export interface VideoSource {
  kind: 'youtube';
  url: string;
  title: string;
  channel: string;
  date: string;
  captions: 'auto' | 'manual';
  duration: number;
  thinker: string;
}

export interface WebSource {
  kind: 'web';
  url: string;
  title: string;
  site: string;
  author?: string;
  date?: string;
  thinker: string;
}

export type SourceRecord = VideoSource | WebSource;
export type Sources = Record<string, SourceRecord>;

export interface Support {
  thinker: string;
  claim: string;
}

export interface Position {
  id: string;
  title: string;
  theme: string;
  kind: ClaimKind;
  statement: string;
  supports: Support[];
  children?: Position[];
}

export interface Profile {
  updated: string;
  root: { title: string; statement: string };
  today: { title: string; body: string }[];
  future: { title: string; body: string }[];
  positions: Position[];
  dissent: { thinker: string; claim: string; note: string }[];
}
