// The survey's questions as data: each step's kicker, kind, texts, options, how it reads and writes
// its answer and when it is shown. The road through them follows from the answers alone, so the
// visible list is recomputed whenever an answer changes.
import { homeKind, type HomeType } from '../land/homes';
import { creditTiers } from '../move/money/loans';
import type { RetrofitAnswers } from '../move/retrofit/types';
import type { CatalogItem } from '../types';
import { REGIONS } from './regions';
import type { StepOption, SurveyAnswers, SurveyStep, Want } from './types';

/** Answers the steps are built against: what the host can give. */
export interface StepEnv {
  /** The host gives the county table: "Find me the best spot" is offered. */
  hasCounties: boolean;
  /** The animals the catalog can place, in the table's order. */
  animals: readonly AnimalOption[];
}

export interface AnimalOption extends StepOption {
  builder: string;
}

/** The animals offered, by the builder whose first live catalog item is placed. */
export const ANIMALS: readonly { builder: string; label: string; sub: string }[] = [
  { builder: 'coop', label: 'Chickens', sub: 'eggs every day' },
  { builder: 'goats', label: 'Goats', sub: 'milk, and they clear brush' },
  { builder: 'pigs', label: 'Pigs', sub: 'they eat the kitchen scraps' },
  { builder: 'rabbitHutch', label: 'Rabbits', sub: 'quiet, and easy to start with' },
  { builder: 'beehive', label: 'Bees', sub: 'honey, and better harvests' },
  { builder: 'sheep', label: 'Sheep', sub: 'wool and meat' },
  { builder: 'dairyCow', label: 'A milk cow', sub: 'a big daily commitment' },
];
/** The first animals step shows this many rows of the table; the second the rest. */
const FIRST_ANIMALS = 4;
const firstAnimals = (x: AnimalOption) =>
  ANIMALS.findIndex((row) => row.builder === x.builder) < FIRST_ANIMALS;

/** The animals table resolved against a catalog: a row without a live item is not offered. */
export function animalOptions(items: readonly CatalogItem[]): AnimalOption[] {
  const out: AnimalOption[] = [];
  for (const row of ANIMALS) {
    const item = items.find((i) => i.builder === row.builder && !i.retired);
    if (item) out.push({ v: item.id, label: row.label, sub: row.sub, builder: row.builder });
  }
  return out;
}

/** Highest amount a money step takes when it names none. */
export const MONEY_MAX = 1_000_000_000;
export const SQFT_MAX = 20_000;
export const FOOD_MIN = 0.1;
export const FOOD_MAX = 0.5;
/** Adults a few families sharing land start from. */
export const GROUP_ADULTS = 4;
/** Acres a group of families is searched with at least. */
export const GROUP_MIN_ACRES = 5;
export const MAX_COUNT = 12;

// ---- predicates

export const isNew = (a: SurveyAnswers) => a.mode === 'new';
export const isRetrofit = (a: SurveyAnswers) => a.mode === 'retrofit';
export const isOwner = (a: SurveyAnswers) => isRetrofit(a) && a.retro.own === 'own';
export const isScoring = (a: SurveyAnswers) =>
  isNew(a) && (a.where === 'best' || (a.where === 'area' && (!!a.inState || !!a.region)));
export const asksLandSize = (a: SurveyAnswers) => isNew(a) && a.where !== 'have' && !a.group;
const asksScope = (a: SurveyAnswers) => isScoring(a) && a.where !== 'area' && !a.inState;

// ---- money fields

/** A chip's text: "$10k", "$1.5k", "$500"; a unit's chips in en-US grouping. */
export function chipLabel(v: number, unit?: string): string {
  if (unit) return v.toLocaleString('en-US');
  if (v >= 1000) return `$${(v / 1000).toFixed(1).replace(/\.0$/, '')}k`;
  return `$${v}`;
}

/** A typed amount: digits and points kept, a whole number not below 0, at most `max`. */
export function parseAmount(text: string, max = MONEY_MAX): number {
  const kept = text.replace(/[^\d.]/g, '');
  const n = Math.round(Number.parseFloat(kept));
  return Number.isFinite(n) ? Math.min(max, Math.max(0, n)) : 0;
}

/** The field's text: the amount in en-US grouping, empty for 0. */
export const amountText = (n: number) => (n ? n.toLocaleString('en-US') : '');

// ---- households and homes

export const peopleOf = (a: SurveyAnswers) => a.adults + a.kids;

/** The home picked for a household that is unsure: by the number of people. */
export function defaultHome(a: SurveyAnswers): HomeType {
  const n = peopleOf(a);
  return n <= 2 ? 'shell' : n <= 4 ? 'cabin' : 'family';
}

function homeOptions(a: SurveyAnswers): StepOption[] {
  const n = peopleOf(a);
  const types: HomeType[] =
    n > 4
      ? ['barnhouse', 'barndo', 'roundhouse', 'family']
      : ['shell', 'cabin', 'modular', n >= 3 ? 'family' : 'roundhouse'];
  return [
    ...types.map((t) => {
      const k = homeKind({ home: t, adults: a.adults, kids: a.kids });
      return { v: t, label: k.title, sub: k.sub };
    }),
    { v: 'unsure', label: 'Not sure', sub: 'pick a good fit for us' },
  ];
}

// ---- small builders

const o = (v: string, label: string, sub?: string): StepOption =>
  sub === undefined ? { v, label } : { v, label, sub };
const text = (s: string) => () => s;
const none = () => null;

/** A choice step writing one of the spot answers. */
function spotStep(
  id: Exclude<keyof SurveyAnswers['spot'], 'hazards'>,
  title: string,
  opts: StepOption[],
  extra: Partial<SurveyStep> = {},
): SurveyStep {
  return {
    id,
    part: 'Your spot',
    kind: 'choice',
    auto: true,
    title: text(title),
    sub: none,
    opts: () => opts,
    get: (a) => a.spot[id] ?? null,
    set: (a, v) => {
      (a.spot as Record<string, unknown>)[id] = v;
    },
    when: isScoring,
    ...extra,
  };
}

type RetroKey = keyof RetrofitAnswers;

/** A choice step writing one retrofit answer. */
function retroStep(
  id: string,
  key: RetroKey,
  part: string,
  title: string,
  opts: StepOption[],
  when: (a: SurveyAnswers) => boolean,
): SurveyStep {
  return {
    id,
    part,
    kind: 'choice',
    auto: true,
    title: text(title),
    sub: none,
    opts: () => opts,
    get: (a) => retroText(a.retro[key]),
    set: (a, v) => setRetro(a, key, v),
    when,
  };
}

const retroText = (v: unknown): string | null => (v === undefined || v === null ? null : String(v));

/** Writes a retrofit answer: "true" and "false" as booleans, numeric answers as numbers. */
function setRetro(a: SurveyAnswers, key: RetroKey, v: string): void {
  const r = a.retro as unknown as Record<string, unknown>;
  if (v === 'true' || v === 'false') r[key] = v === 'true';
  else if (typeof r[key] === 'number' || key === 'roofAge' || key === 'sqft' || key === 'bill')
    r[key] = Number(v);
  else r[key] = v;
}

/** The shown roof-age choice from the stored age. */
export function roofAgeChoice(age: number): string {
  return age < 5 ? '3' : age <= 15 ? '10' : '20';
}

function moneyStep(
  id: string,
  part: string,
  title: string,
  sub: (a: SurveyAnswers) => string | null,
  chips: readonly number[],
  read: (a: SurveyAnswers) => number,
  write: (a: SurveyAnswers, n: number) => void,
  extra: Partial<SurveyStep> = {},
): SurveyStep {
  const max = extra.max ?? MONEY_MAX;
  return {
    id,
    part,
    kind: 'money',
    title: text(title),
    sub,
    chips,
    get: (a) => String(read(a)),
    set: (a, v) => write(a, parseAmount(v, max)),
    ...extra,
  };
}

function toggle<T extends string>(list: T[], v: T): T[] {
  return list.includes(v) ? list.filter((x) => x !== v) : [...list, v];
}

const HAZARD_OPTS = [
  o('fire', 'Wildfire'),
  o('flood', 'Floods'),
  o('hurricane', 'Hurricanes and tornadoes'),
  o('winter', 'Ice storms'),
];

/** Picking hurricanes adds tornadoes; unpicking removes both. */
export function toggleHazard(chosen: readonly string[], v: string): string[] {
  const list = [...chosen];
  if (v !== 'hurricane') return toggle(list, v);
  return list.includes('hurricane')
    ? list.filter((k) => k !== 'hurricane' && k !== 'tornado')
    : [...list.filter((k) => k !== 'tornado'), 'hurricane', 'tornado'];
}

const SCOPE_REGIONS: Readonly<Record<string, readonly string[]>> = {
  east: ['northeast', 'southeast'],
  central: ['midwest', 'plains'],
  west: ['mountain', 'southwest', 'pacific', 'akhi'],
};

/** Where the household would live, as nothing chosen yet: a fresh run, or after switching mode. */
export const NO_WHERE = {
  where: null,
  address: '',
  found: null,
  finding: '',
  place: null,
  inState: '',
  q: '',
  town: '',
  hits: null,
  pick: null,
} as const satisfies Partial<SurveyAnswers>;

const clearWhere = (a: SurveyAnswers) => Object.assign(a, NO_WHERE);

/** The step list of one wizard. */
export function buildSteps(env: StepEnv): SurveyStep[] {
  return [
    ...welcomeSteps(),
    ...whereSteps(env),
    ...spotSteps(),
    ...newSteps(env),
    ...retrofitSteps(),
    ...readySteps(),
  ];
}

function welcomeSteps(): SurveyStep[] {
  const named = (a: SurveyAnswers) => (a.who ? `Good to meet you, ${a.who}. ` : '');
  return [
    {
      id: 'hello',
      part: 'Welcome',
      kind: 'intro',
      title: text("Let's plan your off-grid life."),
      sub: text(
        "I'm Quilo. A few short questions, then we'll build it, price it, and I'll show you around.",
      ),
      get: (a) => a.who,
      set: (a, v) => {
        a.who = cleanName(v);
      },
    },
    {
      id: 'mode',
      part: 'Welcome',
      kind: 'choice',
      auto: true,
      title: (a) => `${named(a)}What are we planning?`,
      sub: none,
      opts: () => [
        o('new', 'A new homestead', "on land you have, or land you'll buy"),
        o('retrofit', 'Upgrade the home I have', 'solar, water and heat for the house I live in'),
      ],
      get: (a) => a.mode,
      set: (a, v) => {
        if (v !== a.mode) clearWhere(a);
        a.mode = v === 'retrofit' ? 'retrofit' : 'new';
      },
    },
    {
      id: 'people',
      part: 'Your people',
      kind: 'people',
      title: (a) => (isRetrofit(a) ? 'Who lives in the house?' : "Who's coming with you?"),
      sub: (a) =>
        isRetrofit(a) ? 'Count everyone who lives there.' : "Count everyone who'll live there.",
    },
    moneyStep(
      'cash',
      'Money',
      'How much cash do you have ready?',
      (a) =>
        isRetrofit(a)
          ? 'Savings you could put toward the upgrades.'
          : 'Savings you could put toward land, a home and the systems.',
      [10_000, 25_000, 50_000, 100_000],
      (a) => a.savings,
      (a, n) => {
        a.savings = n;
      },
    ),
    moneyStep(
      'monthly',
      'Money',
      'How much can you set aside each month?',
      text('This sets how fast you get there, and what loan payments fit.'),
      [500, 1000, 2000, 3000],
      (a) => a.monthly,
      (a, n) => {
        a.monthly = n;
      },
    ),
  ];
}

function whereSteps(env: StepEnv): SurveyStep[] {
  return [
    {
      id: 'power',
      part: 'Power',
      kind: 'choice',
      auto: true,
      title: text('Fully off grid, or keep the grid as a backup?'),
      sub: none,
      opts: () => [
        o('off', 'Fully off grid', 'solar and batteries only'),
        o('hybrid', 'Grid as a backup', 'move in on the grid, add solar after'),
      ],
      get: (a) => a.grid,
      set: (a, v) => {
        if (v !== a.grid) Object.assign(a, { hits: null, pick: null });
        a.grid = v === 'hybrid' ? 'hybrid' : 'off';
      },
      when: isNew,
    },
    {
      id: 'where',
      part: 'Where',
      kind: 'choice',
      auto: true,
      title: text('Do you know where you want to be?'),
      sub: none,
      opts: () => [
        o('have', 'I already have land', "I'll type the address"),
        o('area', 'I know the area', 'a city, a county, a state or a region'),
        ...(env.hasCounties
          ? [o('best', 'Find me the best spot', 'a few questions, every US county scored')]
          : []),
      ],
      get: (a) => a.where,
      set: (a, v) => {
        if (v !== a.where) Object.assign(a, { hits: null, pick: null, region: null, scope: null });
        a.inState = '';
        a.where = v === 'have' || v === 'area' || v === 'best' ? v : null;
      },
      when: isNew,
    },
    {
      id: 'address',
      part: 'Where',
      kind: 'address',
      title: text("Where's your land?"),
      sub: text(
        'Start typing the address and pick it from the list. A town or coordinates work too.',
      ),
      when: (a) => isNew(a) && a.where === 'have',
    },
    {
      id: 'area',
      part: 'Where',
      kind: 'area',
      title: text('Which area?'),
      sub: text(
        "Type a city, a county or a state, or pick a region. For a state or a region we'll find the best county in it.",
      ),
      when: (a) => isNew(a) && a.where === 'area',
    },
    {
      id: 'scope',
      part: 'Where',
      kind: 'choice',
      auto: true,
      title: text('Where in the US should we look?'),
      sub: none,
      opts: () => [
        o('us', 'Anywhere'),
        o('east', 'The East', 'New England to Florida'),
        o('central', 'The middle', 'the Midwest, the Plains and Texas'),
        o('west', 'The West', 'the Rockies to the coast, Alaska and Hawaii'),
      ],
      get: (a) => a.scope,
      set: (a, v) => {
        a.region = null;
        a.scope = v === 'east' || v === 'central' || v === 'west' ? v : 'us';
      },
      when: asksScope,
    },
    {
      id: 'region',
      part: 'Where',
      kind: 'choice',
      auto: true,
      title: text('Which part?'),
      sub: none,
      opts: (a) =>
        (SCOPE_REGIONS[a.scope ?? ''] ?? []).flatMap((id) => {
          const r = REGIONS.find((x) => x.id === id);
          return r ? [o(r.id, r.label, r.sub)] : [];
        }),
      get: (a) => a.region,
      set: (a, v) => {
        a.region = v;
      },
      when: (a) => asksScope(a) && !!a.scope && a.scope !== 'us',
    },
  ];
}

function spotSteps(): SurveyStep[] {
  return [
    spotStep(
      'seasons',
      'What weather do you want to live in?',
      [
        o('four', 'Four real seasons'),
        o('mild', 'Mild', 'short, easy winters'),
        o('hot', 'Warm all year'),
        o('cold', 'Cold and snowy'),
      ],
      {
        set: (a, v) => {
          a.spot.seasons = v;
          if (v === 'hot' || v === 'cold') delete a.spot.snow;
        },
      },
    ),
    spotStep(
      'snow',
      'How do you feel about snow?',
      [o('love', 'I love it'), o('some', 'A little is nice'), o('none', 'No thanks')],
      { when: (a) => isScoring(a) && a.spot.seasons !== 'cold' && a.spot.seasons !== 'hot' },
    ),
    spotStep('rain', 'Green and rainy, or dry and sunny?', [
      o('green', 'Green and rainy', 'easy to catch water'),
      o('between', 'Somewhere in between'),
      o('dry', 'Dry and sunny', 'big skies, less rain'),
    ]),
    spotStep(
      'landscape',
      'What do you want to see every morning?',
      [
        o('mountains', 'Mountains'),
        o('forest', 'Forest and lakes'),
        o('plains', 'Open fields and hills'),
        o('desert', 'Desert'),
      ],
      { skip: true },
    ),
    spotStep('town', 'How far from town?', [
      o('city', 'Near a city', 'jobs and hospitals within reach'),
      o('town', 'Near a small town', 'a grocery and a hardware store'),
      o('remote', 'Way out there'),
    ]),
    spotStep('neighbors', 'How close should the neighbors be?', [
      o('close', 'Close enough to wave'),
      o('some', 'A few around'),
      o('none', 'Nobody in sight'),
    ]),
    spotStep('sun', 'Does strong sun for solar matter?', [
      o('important', 'Yes', 'a smaller, cheaper solar system'),
      o('any', 'Not much'),
    ]),
    spotStep('rules', 'How do you feel about building rules?', [
      o('free', 'As few as possible', 'tiny homes, composting toilets, owner-builders'),
      o('some', 'Some rules are fine'),
    ]),
    {
      id: 'hazards',
      part: 'Your spot',
      kind: 'multi',
      title: text("Anything you'd rather avoid?"),
      sub: text('Disasters on record in the last ten years. Pick any.'),
      opts: () => HAZARD_OPTS,
      get: (a) => [...(a.spot.hazards ?? [])],
      set: (a, v) => {
        a.spot.hazards = toggleHazard(a.spot.hazards ?? [], v);
      },
      when: isScoring,
    },
    spotStep('growing', 'How much will you grow?', [
      o('long', 'A lot', 'I want a long growing season'),
      o('any', 'A kitchen garden'),
    ]),
    spotStep('safety', 'How much does low crime matter?', [
      o('top', "It's at the top of my list"),
      o('normal', 'The usual amount'),
    ]),
    spotStep(
      'politics',
      'Does the local politics matter to you?',
      [
        o('any', "It doesn't matter"),
        o('right', 'Leans conservative'),
        o('left', 'Leans progressive'),
      ],
      { skip: true, sub: text('How the county voted. Plenty of people skip this.') },
    ),
    {
      id: 'acres',
      part: 'Your land',
      kind: 'choice',
      auto: true,
      title: text('How much land?'),
      sub: none,
      opts: () => [
        o('1', 'About an acre', 'a home, a garden, chickens'),
        o('5', 'About 5 acres', 'room for animals and woods'),
        o('15', '10 to 20 acres'),
        o('40', '40 acres or more'),
      ],
      get: (a) => String(a.acres),
      set: (a, v) => {
        a.acres = Number(v);
        a.hits = null;
      },
      when: asksLandSize,
    },
    {
      id: 'results',
      part: 'Your spot',
      kind: 'results',
      title: (a) =>
        a.hits === null
          ? 'Scoring every county…'
          : a.hits.length
            ? "Here's where we'd look."
            : 'No county matched.',
      sub: text('The best matches for your answers. Pick one to build there.'),
      when: isScoring,
    },
  ];
}

function newSteps(env: StepEnv): SurveyStep[] {
  return [
    {
      id: 'credit',
      part: 'Money',
      kind: 'choice',
      auto: true,
      skip: true,
      title: text("Roughly, what's your credit score?"),
      sub: (a) =>
        'Optional. ' +
        (a.where === 'have'
          ? 'A home built to stay, and solar, are'
          : 'Land, and a home built to stay, are') +
        " usually bought with a down payment and a loan, not all at once. Your score sets the rates we plan with. We don't check it or store it anywhere but this device.",
      opts: () => creditTiers().map((t) => o(t.id, t.label, t.sub)),
      get: (a) => a.credit,
      set: (a, v) => {
        a.credit = v;
      },
      when: isNew,
    },
    {
      id: 'home',
      part: 'Your home',
      kind: 'choice',
      auto: true,
      title: text('What kind of home?'),
      sub: none,
      opts: homeOptions,
      get: (a) => (a.homeUnsure ? 'unsure' : a.home),
      set: (a, v) => {
        a.homeUnsure = v === 'unsure';
        a.home = a.homeUnsure ? defaultHome(a) : v;
      },
      when: isNew,
    },
    {
      id: 'wantAnimals',
      part: 'Animals',
      kind: 'choice',
      auto: true,
      title: text('Do you want animals?'),
      sub: none,
      opts: () => [o('yes', 'Yes, a few'), o('no', 'Not yet')],
      get: (a) => a.wantAnimals,
      set: (a, v) => {
        a.wantAnimals = v === 'yes' ? 'yes' : 'no';
        if (a.wantAnimals === 'no') a.animals = [];
      },
      when: isNew,
    },
    animalStep('animals1', 'Which ones?', env.animals.filter(firstAnimals), true),
    animalStep(
      'animals2',
      'Any of these too?',
      env.animals.filter((x) => !firstAnimals(x)),
      false,
    ),
    {
      id: 'food',
      part: 'Food',
      kind: 'slider',
      title: text('How much of your food do you want to grow?'),
      sub: text('Most people start at 20 to 25 percent.'),
      get: (a) => String(a.food),
      set: (a, v) => {
        const n = Number(v);
        if (Number.isFinite(n)) a.food = Math.min(FOOD_MAX, Math.max(FOOD_MIN, n));
      },
      when: isNew,
    },
    {
      id: 'build',
      part: 'Building it',
      kind: 'choice',
      auto: true,
      title: text('Will you build it yourself?'),
      sub: none,
      opts: () => [
        o('diy', "I'll do it myself", 'save the most, take the longest'),
        o('mix', 'A mix', "pros for the wiring and the stove, I'll do the rest"),
        o('pro', 'Hire it out', 'faster, costs more'),
      ],
      get: (a) => a.build,
      set: (a, v) => {
        a.build = v === 'diy' || v === 'pro' ? v : 'mix';
      },
      when: isNew,
    },
  ];
}

function retrofitSteps(): SurveyStep[] {
  const owners = (a: SurveyAnswers) => a.retro.own === 'own';
  return [
    {
      id: 'r-where',
      part: 'Your home',
      kind: 'address',
      title: text("Where's the house?"),
      sub: text(
        'A town is enough. We keep only the county, for its sun, climate and power prices.',
      ),
      when: isRetrofit,
    },
    retroStep(
      'r-own',
      'own',
      'Your home',
      'Do you own it or rent?',
      [o('own', 'I own it'), o('rent', 'I rent', 'portable options only')],
      isRetrofit,
    ),
    retroStep(
      'r-home',
      'home',
      'Your home',
      'What kind of home is it?',
      [
        o('site', 'A house'),
        o('manufactured', 'A manufactured home'),
        o('cabin', 'A cabin'),
        o('apartment', 'An apartment or condo'),
      ],
      isOwner,
    ),
    moneyStep(
      'r-sqft',
      'Your home',
      'About how big is it?',
      none,
      [900, 1400, 2000, 2800],
      (a) => a.retro.sqft,
      (a, n) => {
        a.retro.sqft = n;
      },
      { unit: 'sq ft', max: SQFT_MAX, when: isOwner },
    ),
    retroStep(
      'r-roof',
      'roof',
      'What you have',
      "What's the roof made of?",
      [o('shingle', 'Asphalt shingle'), o('metal', 'Metal'), o('tile', 'Tile'), o('flat', 'Flat')],
      isOwner,
    ),
    {
      ...retroStep(
        'r-roofage',
        'roofAge',
        'What you have',
        'How old is the roof?',
        [o('3', 'Under 5 years'), o('10', '5 to 15 years'), o('20', 'Over 15 years')],
        isOwner,
      ),
      get: (a) => roofAgeChoice(a.retro.roofAge),
    },
    retroStep(
      'r-facing',
      'facing',
      'What you have',
      'Which way does the biggest roof face?',
      [o('S', 'South'), o('E', 'East or west'), o('N', 'North'), o('SE', "I'm not sure")],
      isOwner,
    ),
    retroStep(
      'r-heat',
      'heat',
      'What you have',
      'What heats it now?',
      [
        o('gas', 'Gas or propane'),
        o('electric', 'Electric'),
        o('heatpump', 'A heat pump'),
        o('wood', 'Wood'),
      ],
      isRetrofit,
    ),
    retroStep(
      'r-water',
      'water',
      'What you have',
      'Where does the water come from?',
      [o('city', 'City water'), o('well', 'A well')],
      isRetrofit,
    ),
    moneyStep(
      'r-bill',
      'What you have',
      "What's the electric bill in a typical month?",
      none,
      [80, 150, 250, 400],
      (a) => a.retro.bill,
      (a, n) => {
        a.retro.bill = n;
      },
      { when: isRetrofit },
    ),
    retroStep(
      'r-goal',
      'goal',
      'What to add',
      "What's the goal?",
      [
        o('backup', 'Backup power', 'ride out outages'),
        o('bills', 'Lower bills'),
        o('offgrid', 'Fully off the grid', 'where the town allows it'),
      ],
      isRetrofit,
    ),
    {
      id: 'r-want',
      part: 'What to add',
      kind: 'multi',
      title: text('What do you want to add?'),
      sub: none,
      opts: (a) => [
        o('power', owners(a) ? 'Solar and a battery' : 'A power station'),
        ...(owners(a) ? [o('heat', 'A heat pump')] : []),
        o('water', 'Rain tanks'),
        o('garden', 'A garden'),
      ],
      get: (a) => [...a.want],
      set: (a, v) => {
        if (v === 'power' || v === 'water' || v === 'garden' || v === 'heat')
          a.want = toggle<Want>(a.want, v);
      },
      when: isRetrofit,
    },
  ];
}

function readySteps(): SurveyStep[] {
  return [
    {
      id: 'ready',
      part: 'Ready',
      kind: 'ready',
      title: (a) => (isRetrofit(a) ? 'Ready for your upgrade plan.' : 'Ready to build it.'),
      sub: (a) =>
        isRetrofit(a)
          ? "We'll size the solar and battery, and put everything in order with what it costs and saves."
          : "We'll lay out your homestead, fit out the home, and work out how soon you can live there.",
    },
  ];
}

function animalStep(
  id: string,
  title: string,
  opts: readonly AnimalOption[],
  withSub: boolean,
): SurveyStep {
  return {
    id,
    part: 'Animals',
    kind: 'multi',
    title: text(title),
    sub: withSub ? text("Pick any. We'll add their housing, feed and predator protection.") : none,
    opts: () => opts.map(({ v, label, sub }) => o(v, label, sub)),
    get: (a) => [...a.animals],
    set: (a, v) => {
      if (opts.some((x) => x.v === v)) a.animals = toggle(a.animals, v);
    },
    when: (a) => isNew(a) && a.wantAnimals === 'yes',
  };
}

/** Longest name kept. */
export const NAME_MAX = 32;

/** A typed name: letters, combining marks, apostrophes, spaces, points and hyphens, at most 32. */
export function cleanName(v: string): string {
  return v
    .replace(/[^\p{L}\p{M}' .-]/gu, '')
    .slice(0, NAME_MAX)
    .trim();
}

/** The steps shown for the answers, in list order. */
export function visibleSteps(steps: readonly SurveyStep[], a: SurveyAnswers): SurveyStep[] {
  return steps.filter((s) => !s.when || s.when(a));
}
