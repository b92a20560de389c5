// Where each siting rule comes from. Labels are the texts the "Source" link shows; each link points
// at the named publisher's home page (the designer only opens it), never a guessed deep link.

export interface RuleSource {
  label: string;
  url: string;
}

export type SourceKey =
  | 'nfpa1'
  | 'nfpa58'
  | 'cdcCO'
  | 'epaWell'
  | 'privy'
  | 'greyCode'
  | 'bees'
  | 'wind'
  | 'shade'
  | 'rain'
  | 'dc'
  | 'hose'
  | 'firewood'
  | 'septic'
  | 'toilet'
  | 'predators'
  | 'fencing'
  | 'thow'
  | 'deck'
  | 'irc';

export const RULE_SOURCES: Readonly<Record<SourceKey, RuleSource>> = {
  nfpa1: {
    label:
      'International Fire Code §307 as adopted (here the New York State 2020 Fire Code): recreational fires 25 ft and open burning 50 ft from any structure; IFC §308.1.4: open-flame cooking 10 ft from combustible construction',
    url: 'https://dos.ny.gov/',
  },
  nfpa58: {
    label:
      'Coconino County propane tank installation (IFC Table 6104.3, NFPA 58): 125–500 gal tanks 10 ft from buildings; the fill connection 10 ft from sources of ignition',
    url: 'https://www.coconino.az.gov/',
  },
  cdcCO: {
    label: 'CDC, use a generator safely: outside, at least 20 ft from any doors, windows or vents',
    url: 'https://www.cdc.gov/',
  },
  epaWell: {
    label:
      'Colorado State University Extension, well water contamination: a septic tank at least 50 ft from the well; animal corrals and lagoons at least 100 ft, downhill',
    url: 'https://extension.colostate.edu/',
  },
  privy: {
    label:
      'Michigan Admin. Code R 325.422, earth-pit outhouses: 100 ft or more from any well or water supply, never closer than 50 ft',
    url: 'https://www.michigan.gov/',
  },
  greyCode: {
    label:
      'Sonoma County graywater setbacks (California Plumbing Code ch. 15): irrigation field 100 ft from water-supply wells, streams and lakes',
    url: 'https://sonomacounty.ca.gov/',
  },
  bees: {
    label:
      'Portland City Code 13.30.020: hives 3 ft from property lines behind a 6 ft flyway barrier (fence, wall or hedge) or 10 ft up, so bees leave above head height; 25 ft from doors is a common rule of thumb',
    url: 'https://www.portland.gov/',
  },
  wind: {
    label:
      'NDSU Extension, how tall a wind tower has to be: the turbine at least 30 ft above any trees or buildings within 300 to 500 ft',
    url: 'https://www.ndsu.edu/agriculture/extension',
  },
  shade: {
    label:
      "U.S. DOE, planning a home solar electric system: check the shade from nearby trees and buildings, yours and your neighbors', now and as trees grow",
    url: 'https://www.energy.gov/',
  },
  rain: {
    label:
      'Texas Water Development Board, Texas Manual on Rainwater Harvesting (3rd ed.): tanks as close to supply and demand points as possible, the inlet below the lowest downspout',
    url: 'https://www.twdb.texas.gov/',
  },
  dc: {
    label:
      'Victron Energy, Wiring Unlimited: keep battery cables short; long low-voltage runs lose power and need heavy copper',
    url: 'https://www.victronenergy.com/',
  },
  hose: {
    label:
      "A standard garden hose is 50 ft (Camco TastePURE 50 ft); a 12 V pump (SEAFLO 33-series, 45 psi) pushes water further than a tote's own head",
    url: 'https://www.camco.net/',
  },
  firewood: {
    label: 'CAL FIRE, Ready for Wildfire: defensible space',
    url: 'https://www.readyforwildfire.org/',
  },
  septic: {
    label:
      'El Dorado County, CA septic setbacks: tank 5 ft and leach field 8 ft from buildings and lot lines, both 100 ft from wells (Louisiana allows 50 ft from a private well)',
    url: 'https://www.eldoradocounty.ca.gov/',
  },
  toilet: {
    label:
      'IRC P2705.1 toilet clearances (15 in to a side wall, 21 in in front): a toilet sits in a room with walls and a door',
    url: 'https://codes.iccsafe.org/',
  },
  predators: {
    label:
      'Colorado State University Extension, chickens and predators: lock them in at night, small-mesh wire (1 x 2 in or smaller) for raccoons, a covered run against hawks and owls, electric netting',
    url: 'https://extension.colostate.edu/',
  },
  fencing: {
    label:
      'WSU Extension, farm fencing systems for livestock: a fence keeps animals where they belong, protects them from predators and safeguards crops; 48 in woven wire for goats and sheep, 54 in for cattle, 34 in for pigs',
    url: 'https://extension.wsu.edu/',
  },
  thow: {
    label:
      "Wind River Built, setting up a tiny home: block stacks about every 8 ft each side on 16x16 in pads, single stacks under 36 in, double up to 48 in; jacks steady it, they don't carry it",
    url: 'https://www.windriverbuilt.com/',
  },
  deck: {
    label:
      '2021 IRC R507 deck posts (height from footing to beam, 14 ft at most) and AWC DCA 6 (6x6 posts, braces at corner posts over 2 ft), Anne Arundel County deck guide',
    url: 'https://www.awc.org/',
  },
  irc: {
    label:
      '2021 IRC chapter 4 (footings: 12 in below undisturbed ground and below frost, R403.1.4; level tops, bottoms no steeper than 1 in 10 or stepped, R403.1.5; setbacks on slopes steeper than 1:3, R403.1.7), City of Seattle copy',
    url: 'https://www.seattle.gov/',
  },
};

/** The parcel rule's source when the move plan names none. */
export const PARCEL_SOURCE: RuleSource = {
  label: 'County parcel map',
  url: 'https://www.usgs.gov/',
};
/** The neighbourhood buildings' source when they did not come from the county. */
export const OSM_SOURCE: RuleSource = {
  label: 'Buildings, roads and utilities © OpenStreetMap contributors (ODbL)',
  url: 'https://www.openstreetmap.org/copyright',
};
