// Predator guards a coop, a chicken tractor or a rabbit hutch can take: the kits, what each holds
// and where it is sold (links to the store's home page).

export type GuardKind = 'coopdoor' | 'hcloth' | 'netting';

export interface GuardPart {
  name: string;
  price: number;
  store: string;
  url: string;
}

export interface GuardKit {
  kind: GuardKind;
  label: string;
  parts: readonly GuardPart[];
}

const TRACTOR_SUPPLY = 'https://www.tractorsupply.com/';
const HOME_DEPOT = 'https://www.homedepot.com/';
const PREMIER1 = 'https://www.premier1supplies.com/';

export const GUARD_KITS: Readonly<Record<GuardKind, GuardKit>> = {
  coopdoor: {
    kind: 'coopdoor',
    label: 'An automatic coop door',
    parts: [
      {
        name: 'Coop Defender automatic coop door opener (battery, timer and light sensor; for a sliding pop door)',
        price: 139.99,
        store: 'Tractor Supply',
        url: TRACTOR_SUPPLY,
      },
    ],
  },
  hcloth: {
    kind: 'hcloth',
    label: 'Hardware cloth on the run',
    parts: [
      {
        name: "Hardware cloth, 1/2 in, 19-gauge, 3 x 25 ft (Fencer Wire), 2 rolls: the run's walls and a buried skirt",
        price: 89.98,
        store: 'Home Depot',
        url: HOME_DEPOT,
      },
    ],
  },
  netting: {
    kind: 'netting',
    label: 'Electric netting for free-range',
    parts: [
      {
        name: 'Premier 1 PoultryNet 12/48/3, 164 ft with posts',
        price: 198,
        store: 'Premier 1 Supplies',
        url: PREMIER1,
      },
      {
        name: 'Premier 1 IntelliShock 10 battery energizer kit with ground rod (12 V battery extra)',
        price: 171,
        store: 'Premier 1 Supplies',
        url: PREMIER1,
      },
    ],
  },
};

/** The kits each animal house can take, in the order the card offers them. */
export const GUARDS_BY_BUILDER: Readonly<Record<string, readonly GuardKind[]>> = {
  coop: ['coopdoor', 'hcloth', 'netting'],
  chickenTractor: ['hcloth'],
  rabbitHutch: ['hcloth'],
};

export function kitCost(kit: GuardKit): number {
  return kit.parts.reduce((sum, p) => sum + p.price, 0);
}
