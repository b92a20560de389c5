// The shape of a pioneer row, shared by the table and its readers.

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
