// Keeping gear safe on empty land while the homestead is built: the rows and their sources.
import type { Ref } from './types';

export interface SecurityRow {
  title: string;
  cost: string;
  text: string;
  source: Ref;
}

export const SECURITY_INTRO =
  'Panels, batteries and tools on empty land are easy to steal. Time deliveries for when they can go straight in or be locked away.';

export const LOCK_IN_SHED: SecurityRow = {
  title: 'Lock it up',
  cost: 'in the plan',
  text: "Build or set the shed early and keep tools, panels and batteries locked in it until they're installed. Time deliveries for when they can go straight in.",
  source: { label: 'BoxHub, used 20 ft containers', url: 'https://www.boxhub.com/' },
};

export const CONTAINER: SecurityRow = {
  title: 'A lockable container',
  cost: '$1,299-2,999 + delivery',
  text: 'A used 20 ft wind-and-watertight shipping container holds tools and gear until the home is closed in; BoxHub lists them from $1,365 plus about $400 delivery.',
  source: {
    label: 'Conex Depot, used containers (March 2026)',
    url: 'https://www.conexdepot.com/',
  },
};

export const TRAIL_CAMERA: SecurityRow = {
  title: 'A cellular trail camera',
  cost: 'about $100',
  text: 'Sends a photo to your phone when something moves on the land. Tactacam Reveal X 3.0, $99.99 on sale.',
  source: { label: 'TrailCamPro, Tactacam Reveal X 3.0', url: 'https://www.trailcampro.com/' },
};

export const BUILDERS_RISK = {
  title: "Builder's risk insurance",
  /** Share of the build's cost, low and high. */
  low: 0.01,
  high: 0.04,
  text: "Covers theft and damage to materials and the build until it's done; typically 1-4% of the finished project's value.",
  source: { label: "Insureon, builder's risk cost (July 2026)", url: 'https://www.insureon.com/' },
} as const;

export const BACKUP_COMMS: SecurityRow = {
  title: 'Backup communication',
  cost: '$35 license',
  text: 'Where cell signal is weak: GMRS radios for the family (one FCC license, $35 for 10 years, no exam), a satellite messenger, or a cell booster.',
  source: { label: 'FCC, General Mobile Radio Service', url: 'https://www.fcc.gov/' },
};
