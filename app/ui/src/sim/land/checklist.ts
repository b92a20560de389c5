// "Before you buy": the legal and physical facts to check about a piece of land, in a fixed order,
// with an answer filled in where the county record gives one, and the links for the land step.
import type { RuleSource } from '../rules/sources';
import { homeKind, type HomeInputs } from './homes';
import { RADON_SOURCE, radonZone, NO_RADON, type RadonTable } from './radon';
import { zoningVerdict, type ZoningCounty } from './zoning';

export type CheckLevel = 'pass' | 'check' | 'fail' | 'unknown';

export interface ChecklistItem {
  id: string;
  title: string;
  what: string;
  links?: RuleSource[];
  auto?: { level: CheckLevel; text: string };
}

export interface LandCounty extends ZoningCounty {
  fips?: string | null;
  name?: string | null;
  hazards?: string | null;
  lat?: number | null;
  lng?: number | null;
}

export interface LandInputs extends HomeInputs {
  /** Families joining the household, each with its kids. */
  families?: readonly { kids?: number }[];
}

export interface LandFlags {
  animals?: boolean;
  rainShort?: boolean;
  earthHome?: boolean;
}

export const CHECKLIST_SOURCE: RuleSource = {
  label: 'Texas A&M AgriLife, rural land purchasing checklist (June 2026)',
  url: 'https://agrilifeextension.tamu.edu/',
};
const SOIL_SURVEY: RuleSource = {
  label: 'USDA Web Soil Survey (septic and building suitability)',
  url: 'https://websoilsurvey.nrcs.usda.gov/',
};
const FEMA: RuleSource = { label: 'FEMA flood maps for an address', url: 'https://msc.fema.gov/' };
const WILDFIRE: RuleSource = {
  label: 'USFS Wildfire Risk to Communities',
  url: 'https://wildfirerisk.org/',
};
const SCHOOLS: RuleSource = { label: 'NCES public school search', url: 'https://nces.ed.gov/' };
const CLIMATE_EXPLORER = 'https://crt-climate-explorer.nemac.org/climate_graphs/';
const SERIOUS_HAZARDS = /flood|fire|hurricane|tornado|earthquake/;
const RADON_WORDS: Record<number, string> = {
  1: 'may be above 4 pCi/L',
  2: 'may be 2 to 4 pCi/L',
  3: 'may be below 2 pCi/L',
};
const ZONING_LEVEL: Record<string, CheckLevel> = {
  ok: 'pass',
  no: 'fail',
  unknown: 'unknown',
  check: 'check',
};

const hazardsOf = (county: LandCounty | null | undefined): string =>
  (county?.hazards ?? '').toLowerCase();

function hazardItem(county: LandCounty | null | undefined): ChecklistItem {
  const raw = county?.hazards ?? '';
  const list = raw
    .split(',')
    .map((h) => h.trim())
    .filter((h) => h.length > 0);
  const links = [FEMA];
  if (hazardsOf(county).includes('fire')) links.push(WILDFIRE);
  return {
    id: 'hazards',
    title: 'Flood, wetlands and hazards',
    what: "Flood zone for the exact parcel, wetlands, and the county's hazards.",
    links,
    auto: list.length
      ? {
          level: SERIOUS_HAZARDS.test(hazardsOf(county)) ? 'check' : 'pass',
          text: `County hazards on file: ${list.join(', ')}.`,
        }
      : { level: 'unknown', text: 'No hazard data on file for this county.' },
  };
}

function radonItem(
  county: LandCounty | null | undefined,
  flags: LandFlags,
  zones: RadonTable,
): ChecklistItem {
  const z = radonZone(county?.fips, zones);
  const check = z === 1 || flags.earthHome === true;
  return {
    id: 'radon',
    title: 'Radon',
    what: 'EPA says every home should be tested, whatever the zone.',
    links: [RADON_SOURCE],
    auto: z
      ? {
          level: check ? 'check' : 'pass',
          text:
            `EPA radon zone ${z}: average indoor levels ${RADON_WORDS[z]}.` +
            (check
              ? ' Plan a radon test and a fix (about the cost of a sub-slab fan) for any basement or earth-bermed home.'
              : ''),
        }
      : { level: 'unknown', text: 'No EPA zone on file for this county.' },
  };
}

export function landChecklist(
  inputs: LandInputs,
  county: LandCounty | null | undefined,
  flags: LandFlags = {},
  zones: RadonTable = NO_RADON,
): ChecklistItem[] {
  const home = homeKind(inputs);
  const verdict = zoningVerdict(home, county);
  const items: ChecklistItem[] = [
    {
      id: 'access',
      title: 'Legal access',
      what: 'The parcel reaches a public road or has a recorded easement. Landlocked or disputed access is a red flag.',
    },
    {
      id: 'rights',
      title: 'Rights that come with it',
      what: 'Mineral, groundwater and wind rights may have been sold or kept by an earlier owner; grazing, pipeline, wind or solar leases can stay with the land.',
    },
    {
      id: 'easements',
      title: 'Easements',
      what: "Road, utility and pipeline easements on the plat. Don't plan anything on top of one.",
    },
    {
      id: 'title',
      title: 'Title',
      what: 'Ownership history, liens and deed restrictions from a title search; title insurance is worth it.',
    },
    {
      id: 'survey',
      title: 'Survey',
      what: 'A current survey of the boundaries, acreage, encroachments and rights-of-way. Be wary of an old or missing one.',
    },
    {
      id: 'deed',
      title: 'Deed restrictions and HOA rules',
      what: 'Anything limiting home size or type, animals, or off-grid systems.',
    },
    {
      id: 'zoning',
      title: 'Zoning and permits',
      what: `Whether the county allows the ${home.title.toLowerCase()} as a full-time home, and which permits it needs.`,
      auto: { level: ZONING_LEVEL[verdict.level], text: verdict.text },
    },
  ];
  if (flags.animals)
    items.push({
      id: 'range',
      title: 'Open or closed range',
      what: 'In open range, neighbors fence animals out; in closed range, you must fence yours in. Ask the county.',
    });
  items.push(
    {
      id: 'septic',
      title: 'Septic or greywater',
      what: 'Even with a composting toilet, many counties want a septic site evaluation or a greywater plan. Check the soil map, then the real perc test.',
      links: [SOIL_SURVEY],
    },
    {
      id: 'water',
      title: 'Water',
      what: 'Well records nearby (depth and success), groundwater district rules, and water rights in western states.',
      ...(flags.rainShort
        ? {
            auto: {
              level: 'check' as const,
              text: "The roof alone won't catch enough here; a well or hauled water is part of the plan.",
            },
          }
        : {}),
    },
    {
      id: 'taxes',
      title: 'Taxes',
      what: "The current tax bill, any back taxes, special valuations, and rollback taxes if the land's use changes.",
    },
    hazardItem(county),
    radonItem(county, flags, zones),
    {
      id: 'address',
      title: 'Driveway permit and a 911 address',
      what: "Driveway permit from whoever owns the road, then the county's addressing office assigns a 911 address and sign. Tell utilities and dispatch about any gate.",
    },
    {
      id: 'attorney',
      title: 'A local real estate attorney',
      what: 'Have one review the deal before you sign. The sim is planning help, not legal advice.',
    },
  );
  return items;
}

/** The land step's links: the county's climate outlook, schools when there are kids, wildfire risk. */
export function landLinks(inputs: LandInputs, county: LandCounty | null | undefined): RuleSource[] {
  const out: RuleSource[] = [];
  if (county?.fips) {
    const q = new URLSearchParams({ county: county.name ?? '', fips: county.fips });
    if (county.lat != null && county.lng != null) {
      q.set('lat', String(county.lat));
      q.set('lon', String(county.lng));
    }
    out.push({
      label: 'NOAA Climate Explorer: temperature and rain to 2100 for this county',
      url: `${CLIMATE_EXPLORER}?${q.toString()}`,
    });
  }
  const kids = (inputs.kids ?? 0) > 0 || (inputs.families ?? []).some((f) => (f.kids ?? 0) > 0);
  if (kids) out.push(SCHOOLS);
  if (hazardsOf(county).includes('fire')) out.push(WILDFIRE);
  return out;
}
