// What the animals on the lot eat: pounds a day per head, the bag or bale it comes in, what that
// costs a month, and the extension guide each figure comes from (links to the publishers' home
// pages and the stores').
import type { RuleSource } from '../rules/sources';
import { fmtUsd } from '../solvane';

interface Bag {
  name: string;
  price: number;
  store: string;
  lb: number;
  hay?: boolean;
}

const BAGS: Readonly<Record<'layer' | 'hog' | 'hay' | 'rabbit', Bag>> = {
  layer: {
    name: "Producer's Pride 16% Layer Pellets, 50 lb",
    price: 19.49,
    store: 'Tractor Supply',
    lb: 50,
  },
  hog: { name: 'DuMOR Hog Grower pellets, 50 lb', price: 26.99, store: 'Tractor Supply', lb: 50 },
  hay: {
    name: 'Grass hay, a small square bale (about 50 lb)',
    price: 12,
    store: 'a local hay grower ($8-15 a bale, FarmKeep from USDA reports, 2026)',
    lb: 50,
    hay: true,
  },
  rabbit: {
    name: "Producer's Pride 15% Rabbit Pellets, 50 lb",
    price: 26.99,
    store: 'Tractor Supply',
    lb: 50,
  },
};

const SOURCES: Readonly<Record<string, RuleSource>> = {
  hens: {
    label:
      'University of Kentucky ASC-191, how much will my chickens eat: a laying hen eats a quarter pound of feed a day',
    url: 'https://www.uky.edu/',
  },
  pigs: {
    label:
      'Utah State University Extension, pasture pig basics: on pasture, about half their energy from feed (1.75 lb a day for a 55-110 lb pig)',
    url: 'https://extension.usu.edu/',
  },
  goats: {
    label:
      'University of Arkansas FSA-9613, goat nutrition: about 2.8-3.4% of body weight in hay a day',
    url: 'https://www.uaex.uada.edu/',
  },
  ruminants: {
    label:
      'University of Arkansas FSA-9613: ruminants eat 2.5-3% of their body weight in dry matter a day (here a 160 lb ewe, a 900 lb Jersey cow)',
    url: 'https://www.uaex.uada.edu/',
  },
  rabbits: {
    label:
      'Oregon State University Extension, raising rabbits for meat: rabbits eat 3 to 9 oz of feed a day',
    url: 'https://extension.oregonstate.edu/',
  },
};

interface FeedRow {
  head: number;
  who: string;
  lbEach: number;
  bag: Bag;
  src: RuleSource;
}

export const FEED: Readonly<Record<string, FeedRow>> = {
  coop: { head: 6, who: 'hens', lbEach: 0.25, bag: BAGS.layer, src: SOURCES.hens },
  chickenTractor: { head: 8, who: 'hens', lbEach: 0.25, bag: BAGS.layer, src: SOURCES.hens },
  pigs: { head: 2, who: 'Kunekune pigs', lbEach: 1.75, bag: BAGS.hog, src: SOURCES.pigs },
  goats: { head: 2, who: 'Nigerian Dwarf goats', lbEach: 2.1, bag: BAGS.hay, src: SOURCES.goats },
  rabbitHutch: { head: 6, who: 'rabbits', lbEach: 0.375, bag: BAGS.rabbit, src: SOURCES.rabbits },
  sheep: { head: 2, who: 'ewes', lbEach: 4.5, bag: BAGS.hay, src: SOURCES.ruminants },
  dairyCow: { head: 1, who: 'Jersey cow', lbEach: 25, bag: BAGS.hay, src: SOURCES.ruminants },
};

const DAYS_A_MONTH = 30.4;

export interface Feed {
  head: number;
  who: string;
  lbDay: number;
  month: number;
  days: number;
  text: string;
  src: RuleSource;
}

const lbText = (lb: number): string =>
  lb < 10 ? String(Number(lb.toFixed(1))) : String(Math.round(lb));

/** One animal item's feed; its configured head count when positive, else the default. */
export function feedOf(builder: string, head?: number): Feed | null {
  const row = FEED[builder];
  if (!row) return null;
  const n = head && head > 0 ? head : row.head;
  const lbDay = n * row.lbEach;
  const month = (lbDay * DAYS_A_MONTH * row.bag.price) / row.bag.lb;
  const days = Math.max(1, Math.round(row.bag.lb / lbDay));
  const one = n === 1;
  const text = `${one ? 'A' : n} ${row.who} ${one ? 'eats' : 'eat'} about ${lbText(lbDay)} lb a day: a ${row.bag.lb} lb ${
    row.bag.hay ? 'bale of hay' : 'bag'
  } every ${days} days, about ${fmtUsd(month)} a month (${row.bag.name}, $${row.bag.price.toFixed(2)} at ${row.bag.store}).`;
  return { head: n, who: row.who, lbDay, month, days, text, src: row.src };
}

/** The monthly feed bill of every animal on the lot, or null with none. */
export function feedMonth(
  things: readonly { builder: string; head?: number }[],
): { month: number; what: string } | null {
  const feeds = things.flatMap((t) => feedOf(t.builder, t.head) ?? []);
  if (feeds.length === 0) return null;
  return {
    month: feeds.reduce((s, f) => s + f.month, 0),
    what: feeds.map((f) => `${f.head} ${f.who}`).join(', '),
  };
}
