// The pioneers: people who lived a small, self-reliant life before the user and wrote or filmed
// about it. One table shared by the pioneers page, the Brain Trust, the command palette and the
// master plan. Its rows are written with the pioneers page; until then the table is empty and
// every reader copes with that.

export interface PioneerWork {
  title: string;
  /** A year, or "since" and a year. */
  year: string;
}

export interface PioneerLink {
  label: string;
  url: string;
}

export interface PioneerPhoto {
  /** "thinkers/" and the JPEG's file name under the web root. */
  file: string;
  author: string;
  license: string;
  licenseUrl: string;
  source: string;
}

export interface Pioneer {
  /** Lower-case slug. */
  id: string;
  name: string;
  dates: string;
  role: string;
  themes: readonly string[];
  summary: string;
  idea: string;
  works: readonly PioneerWork[];
  links: readonly PioneerLink[];
  photo: PioneerPhoto | null;
}

/** The pioneers in display order. */
export const PIONEERS: readonly Pioneer[] = [];
