#!/usr/bin/env node
// Draws the Brain Trust's thinker portraits: a plain figure before a disc in the thinker's theme
// colour, with a small emblem of their work. They are illustrations, not likenesses: every
// thinker gets the same figure, and nothing is drawn from a photograph or painting.
//
//   node tools/portraits/thinkers.mjs app/ui/public/braintrust/portraits
//
// The thinkers and their first themes come from the Brain Trust's authored content.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { C, S } from '../../tw-guides/templates/systems/palette.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const CONTENT = join(here, '../braintrust/content');

/** The disc behind the figure, by the thinker's first theme. */
const THEME_FILL = {
  energy: C.gold,
  economy: C.clay,
  complexity: C.marker,
  ecology: C.moss,
  food: C.leafsoft,
  society: C.purple,
  technology: C.water,
  household: C.green,
  community: C.slate,
  family: C.pink,
  meaning: C.hill,
};

/** Emblems, drawn in a 40-unit box whose centre is (0, 0). */
const EMBLEMS = {
  cabin: `<path d="M-14 2 L0 -12 L14 2 V14 H-14 Z" fill="${C.brown}" ${S}/><path d="M-4 14 V5 H4 V14" fill="${C.dark}" ${S}/>`,
  book: `<path d="M-15 -10 H-1 V13 H-15 Z" fill="${C.cream}" ${S}/><path d="M1 -10 H15 V13 H1 Z" fill="${C.cream}" ${S}/><path d="M-11 -4 H-5 M-11 2 H-5 M5 -4 H11 M5 2 H11" stroke="${C.ink}" stroke-width="2"/>`,
  people: `<circle cx="-9" cy="-3" r="5" fill="${C.sand}" ${S}/><circle cx="9" cy="-3" r="5" fill="${C.sand}" ${S}/><circle cx="0" cy="-7" r="5" fill="${C.sand}" ${S}/><path d="M-16 14 Q0 -2 16 14 Z" fill="${C.grey}" ${S}/>`,
  scales: `<path d="M0 -14 V12 M-12 -8 H12 M-8 14 H8" stroke="${C.ink}" stroke-width="3" fill="none"/><path d="M-17 2 L-12 -8 L-7 2 Z M7 2 L12 -8 L17 2 Z" fill="${C.gold}" ${S}/>`,
  rings: `<circle cx="-6" cy="0" r="10" fill="none" stroke="${C.ink}" stroke-width="3"/><circle cx="6" cy="0" r="10" fill="none" stroke="${C.ink}" stroke-width="3"/>`,
  coin: `<circle r="13" fill="${C.yellow}" ${S}/><circle r="7" fill="none" stroke="${C.ink}" stroke-width="2"/>`,
  leaf: `<path d="M-12 12 C-12 -6 2 -14 14 -14 C14 2 4 12 -12 12 Z" fill="${C.leafsoft}" ${S}/><path d="M-12 12 L6 -6" stroke="${C.ink}" stroke-width="2"/>`,
  wheat: `<path d="M0 15 V-14" stroke="${C.ink}" stroke-width="2.5"/><path d="M0 -10 l-6 -4 M0 -10 l6 -4 M0 -3 l-7 -4 M0 -3 l7 -4 M0 4 l-7 -4 M0 4 l7 -4" stroke="${C.gold}" stroke-width="4" stroke-linecap="round"/>`,
  tree: `<circle cx="0" cy="-5" r="11" fill="${C.green}" ${S}/><path d="M0 6 V15" stroke="${C.brown}" stroke-width="4"/>`,
  town: `<circle r="14" fill="${C.leafsoft}" ${S}/><circle r="8" fill="${C.cream}" ${S}/><circle r="3" fill="${C.marker}"/>`,
  plot: `<path d="M-14 -14 H14 V14 H-14 Z" fill="${C.sand}" ${S}/><path d="M-14 0 H14 M0 -14 V14" stroke="${C.ink}" stroke-width="2"/>`,
  home: `<path d="M-14 0 L0 -13 L14 0 V14 H-14 Z" fill="${C.pink}" ${S}/><circle cx="0" cy="5" r="4" fill="${C.cream}" ${S}/>`,
  gear: `<circle r="9" fill="${C.grey}" ${S}/><circle r="3.5" fill="${C.cream}"/><path d="M0 -15 V-9 M0 9 V15 M-15 0 H-9 M9 0 H15 M-10.6 -10.6 L-6.4 -6.4 M6.4 6.4 L10.6 10.6 M-10.6 10.6 L-6.4 6.4 M6.4 -6.4 L10.6 -10.6" stroke="${C.ink}" stroke-width="4"/>`,
};

/** Each thinker's emblem: something of their best-known work. */
export const THINKER_EMBLEMS = {
  thoreau: 'cabin',
  emerson: 'book',
  malthus: 'people',
  mill: 'scales',
  kropotkin: 'rings',
  ruskin: 'coin',
  morris: 'leaf',
  king: 'wheat',
  bailey: 'tree',
  howard: 'town',
  george: 'plot',
  gilman: 'home',
  jevons: 'gear',
};

/** One portrait: figure, disc and emblem on paper, 200 units square. */
export function portraitSvg(id, theme) {
  const emblem = EMBLEMS[THINKER_EMBLEMS[id]];
  if (!emblem) throw new Error(`portrait ${id}: no emblem`);
  const disc = THEME_FILL[theme] ?? C.sage;
  return (
    '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 200" width="200" height="200">' +
    `<rect width="200" height="200" fill="${C.card}"/>` +
    `<circle cx="100" cy="92" r="70" fill="${disc}"/>` +
    `<path d="M44 200 C44 150 66 132 100 132 C134 132 156 150 156 200 Z" fill="${C.forest}" ${S}/>` +
    `<circle cx="100" cy="92" r="30" fill="${C.paperdk}" ${S}/>` +
    `<g transform="translate(160 160)"><circle r="24" fill="${C.cream}" ${S}/>${emblem}</g>` +
    '</svg>\n'
  );
}

function firstTheme(file) {
  const walk = (cs) => cs.flatMap((c) => [c, ...walk(c.children ?? [])]);
  return walk(file.claims ?? []).find((c) => c.theme)?.theme;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const out = process.argv[2];
  if (!out) throw new Error('usage: thinkers.mjs OUT_DIR');
  mkdirSync(out, { recursive: true });
  const { order } = JSON.parse(readFileSync(join(CONTENT, 'index.json'), 'utf8'));
  for (const id of order) {
    const file = JSON.parse(readFileSync(join(CONTENT, 'thinkers', id + '.json'), 'utf8'));
    writeFileSync(join(out, id + '.svg'), portraitSvg(id, firstTheme(file)));
  }
  console.log(`portraits: ${order.length} thinkers in ${out}`);
}
