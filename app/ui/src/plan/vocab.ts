// The master plan's fixed vocabularies and constants: the choices the Plan view offers and the
// launch lists. Data only; the plan model reads them.

export interface PlanDwelling {
  id: string;
  label: string;
  sub: string;
}

export const PLAN_DWELLINGS: readonly PlanDwelling[] = [
  { id: 'tiny_home', label: 'Tiny home', sub: 'On wheels or foundation' },
  { id: 'yurt', label: 'Yurt', sub: 'Round, light, warm' },
  { id: 'rv', label: 'Camper / teardrop', sub: 'Tow it anywhere' },
  { id: 'tent', label: 'Bell tent', sub: 'The bare-bones start' },
  { id: 'hobbit', label: 'Hobbit house', sub: 'Earth-sheltered' },
  { id: 'cabin', label: 'Cabin', sub: 'Timber, wood stove' },
  { id: 'house', label: 'Small house', sub: 'Modular, barn or kit home' },
  { id: 'van', label: 'Van', sub: 'Home on the road' },
];

export interface PlanTier {
  id: string;
  label: string;
  /** Dollars; null for the land-and-cabin level, which has no typical total. */
  price: number | null;
  /** The Simulator's lot of a level without a typical total: its gear is priced from it. */
  preset?: string;
  items: readonly string[];
}

/** The four budget levels of the Korvath Plan. */
export const PLAN_TIERS: readonly PlanTier[] = [
  {
    id: 'bare',
    label: 'Bare Bones',
    price: 3400,
    items: [
      'Used teardrop or bell tent',
      '100 Ah battery + 200 W panel',
      'Bucket composting toilet',
      'Water jugs + filter',
    ],
  },
  {
    id: 'standard',
    label: 'Standard',
    price: 8450,
    items: [
      'Teardrop or small yurt',
      '280 Ah LiFePO4 + 400 W solar',
      'Diesel heater, camp oven',
      'Separating composting toilet',
    ],
  },
  {
    id: 'comfort',
    label: 'Comfort',
    price: 13600,
    items: [
      'Larger camper or insulated yurt',
      '560 Ah + 800 W solar',
      'Wood stove, fridge',
      'Rain catchment + shower',
    ],
  },
  {
    id: 'stage5',
    label: 'Stage 5 · Land + Cabin',
    price: null,
    preset: 'kvth-stage5',
    items: ['Your own acreage', 'Owner-built cabin', 'Well or catchment', 'Garden & orchard'],
  },
];

export const MOTIVES: readonly string[] = [
  'Spend less',
  'Work less',
  'Live closer to nature',
  'Self-reliance',
  'More time with family',
  'Build something real',
  'Travel slowly',
  'Quiet & dark skies',
  'Grow my own food',
  'Get out of debt',
];

export interface IdLabel {
  id: string;
  label: string;
}

/** Must-haves with the labels the plan document prints (the Plan view has its own card texts). */
export const MUST_HAVES: readonly IdLabel[] = [
  { id: 'warm', label: 'Warm & sunny' },
  { id: 'town', label: 'Town nearby' },
  { id: 'thow', label: 'Tiny homes allowed' },
  { id: 'compost', label: 'Composting toilets OK' },
  { id: 'rain', label: '30+ in of rain' },
  { id: 'mild', label: 'Mild winters' },
  { id: 'land', label: 'Land under $5k/acre' },
  { id: 'rural', label: 'Rural & quiet' },
  { id: 'unzoned', label: 'Little or no zoning' },
  { id: 'growing', label: 'Long growing season' },
];

export const HOUSEHOLDS: readonly IdLabel[] = [
  { id: 'solo', label: 'Just me' },
  { id: 'couple', label: 'Two of us' },
  { id: 'family', label: 'Family with kids' },
  { id: 'friends', label: 'With friends' },
  { id: 'community', label: 'Join a community' },
  { id: 'unsure', label: 'Not sure yet' },
];

export const SKILLS: readonly string[] = [
  'Carpentry',
  'Gardening',
  'Solar & electrical',
  'Plumbing & water',
  'Cooking & preserving',
  'Animal care',
  'Mechanics',
  'First aid',
  'Remote work',
  'Sewing & mending',
  'Foraging',
  'Teaching',
];

export interface CommunityPath {
  id: string;
  label: string;
  sub: string;
  link: { label: string; route: string } | null;
}

export const COMMUNITY_PATHS: readonly CommunityPath[] = [
  {
    id: 'intentional',
    label: 'Intentional community',
    sub: 'Ecovillage, co-op or land share',
    link: { label: 'Browse communities', route: '/places/communities' },
  },
  {
    id: 'family',
    label: 'Near family or friends',
    sub: 'Land close to people you already love',
    link: null,
  },
  {
    id: 'neighbours',
    label: 'Rural neighbours',
    sub: 'Settle in and join the local grange, church or market',
    link: { label: 'Find land', route: '/places/homes?type=h:land' },
  },
  {
    id: 'nomad',
    label: 'Nomad network',
    sub: 'Rendezvous, Harvest Hosts, caravans of friends',
    link: { label: 'Find people in Connect', route: '/connect' },
  },
  {
    id: 'online',
    label: 'Online first',
    sub: 'Start with people at the same stage on Tarnwick',
    link: { label: 'Open Connect', route: '/connect' },
  },
];

/** The zoning topics the plan shows, in order. */
export const PLAN_ZONING_TOPICS: readonly string[] = [
  'thow',
  'composting_toilet',
  'offgrid_power',
  'camping_own_land',
  'owner_builder',
  'rainwater',
];

export interface LaunchItem {
  id: string;
  day: number;
  text: string;
}

/** The 60-day launch list for life on the road. */
export const ROAD_LAUNCH: readonly LaunchItem[] = [
  {
    id: 'd1',
    day: 1,
    text: "Decide how you'll pay for the rig (savings, a loan or a 0% intro card: read the terms first); place the camper deposit or order Wombat plans.",
  },
  { id: 'd7', day: 7, text: 'Join Harvest Hosts; download iOverlander, FreeRoam and Campendium.' },
  { id: 'd14', day: 14, text: 'Set up your domicile and a mail-forwarding service.' },
  { id: 'd21', day: 21, text: 'Order battery, solar panel, oven, composting toilet and heater.' },
  { id: 'd30', day: 30, text: 'Install the hitch and do a loaded tow test.' },
  { id: 'd45', day: 45, text: 'Choose a health share; get phone SIMs on two networks.' },
  { id: 'd55', day: 55, text: 'Give notice on your lease.' },
  { id: 'd60', day: 60, text: 'First night at a Harvest Host within 100 miles.' },
];

/** The 60-day launch list for settling on land; same ids, so ticks carry over. */
export const LAND_LAUNCH: readonly LaunchItem[] = [
  {
    id: 'd1',
    day: 1,
    text: 'Call the county planning office: permits for your home, the toilet and water, and camping while you build.',
  },
  {
    id: 'd7',
    day: 7,
    text: 'Walk the land: access road, a spot for the home, sun, and where water drains.',
  },
  {
    id: 'd14',
    day: 14,
    text: 'Get quotes for the land loan and the home or kit, and compare them with your plan.',
  },
  {
    id: 'd21',
    day: 21,
    text: 'Order the home or kit and the must-haves: water tanks, toilet, stove and power.',
  },
  {
    id: 'd30',
    day: 30,
    text: 'Prepare the site: driveway, pad or foundation, and a dry place for deliveries.',
  },
  {
    id: 'd45',
    day: 45,
    text: 'Set up water catchment and the toilet; test them before you move in.',
  },
  { id: 'd55', day: 55, text: 'Give notice on your lease.' },
  { id: 'd60', day: 60, text: 'First night on your land.' },
];

/** Shopping-list order of the designer's categories. */
export const CATEGORY_ORDER: readonly string[] = [
  'Shelter',
  'Power',
  'Water',
  'Heat & Cooking',
  'Food',
  'Waste',
  'Vehicles',
  'Landscape',
];

/** At most this many counties on the shortlist. */
export const MAX_SHORTLIST = 3;
/** Dollars a month, living simply on the road. */
export const ROAD_BURN = 957;
/** Dollars a month, a typical renter. */
export const RENTER_COST = 3800;
/** Months over which road gear is paid off. */
export const PAYOFF_MONTHS = 21;
/** The title a plan without one goes by. */
export const DEFAULT_PLAN_TITLE = 'My Solvane Plan';
