// The Help page's glossary, in the order it is shown.
export interface GlossaryTerm {
  term: string;
  definition: string;
}

export const GLOSSARY: readonly GlossaryTerm[] = [
  {
    term: 'Quilo',
    definition:
      'Your off-grid guide, an AI version of Orlan. He walks you through the Simulator and narrates the tour of your homestead, and in Ask Quilo he answers questions about places and systems.',
  },
  {
    term: 'Brannoc',
    definition:
      'Our AI help desk in the Feedback chat, an AI version of Brannoc. He helps with using the app and with bug reports and feature ideas, and the real Brannoc and Orlan follow up on every conversation.',
  },
  {
    term: 'Solvane Plan',
    definition:
      "Your plan for an off-grid life: why, where, what you'll live in, who's coming, the money and the timeline. You can print it as a master plan PDF.",
  },
  {
    term: 'Solvane Score',
    definition:
      "A 0 to 10 score for each county that blends land cost, zoning, water, sun for solar, natural hazards, pollution and community. A state's score is the median of its counties.",
  },
  {
    term: 'Grade',
    definition:
      'The Solvane Score as a letter: A is 6.5 and up, B 5.5 to 6.4, C 4.5 to 5.4, D 3.5 to 4.4, F below 3.5.',
  },
  {
    term: 'Fill-in (striped)',
    definition:
      "A rule we couldn't confirm yet. It counts as a neutral 5 and is drawn with stripes so you can tell it apart.",
  },
  { term: 'Solvane Map', definition: 'The map of every county, coloured by the layer you choose.' },
  {
    term: 'Layer / overlay',
    definition: 'One measure drawn on the map, such as Solvane Score, land cost or rainfall.',
  },
  {
    term: 'County profile',
    definition:
      'The page for one county: its score, zoning and building rules, water, climate, land prices, hazards and towns.',
  },
  {
    term: 'Zoning',
    definition:
      'Local rules on what you can build and live in. We mark each rule allowed, conditional, sometimes, prohibited or no regulation.',
  },
  {
    term: 'Unincorporated',
    definition:
      "Land outside any city or town limits. County rules apply there, and they're often looser.",
  },
  {
    term: 'ADU',
    definition:
      'Accessory dwelling unit: a second small home on the same lot, like a cabin behind a house.',
  },
  {
    term: 'Explore',
    definition:
      'The county table: filter by rules and climate, sort, and compare up to four counties.',
  },
  {
    term: 'Simulator',
    definition:
      'A 3D model of your homestead, built from your answers: home, power, water, food and costs.',
  },
  {
    term: 'Journey',
    definition: 'Five small decisions built on the Korvath Plan, taken in any order.',
  },
  {
    term: 'Korvath Plan',
    definition:
      'A staged way to go off-grid without debt: start small on the road, pay gear off, then buy land with what you save.',
  },
  {
    term: 'Solvane Math',
    definition:
      'The monthly-cost comparison in Journey: what life on the road or on your land costs against renting, and the hours of work each takes.',
  },
  {
    term: 'Brain Trust',
    definition:
      'Farmers, engineers, economists and writers whose ideas shape Tarnwick, mapped claim by claim in their own words.',
  },
  {
    term: 'Data pack',
    definition:
      'The county data for one year, kept on your computer so the app works offline. The free pack covers every state.',
  },
  {
    term: 'Guide',
    definition:
      'A printable PDF for a county, state, region or the whole USA, with the full county detail.',
  },
  {
    term: 'Systems guide',
    definition:
      'A how-to guide for one off-grid system, such as solar power, water catchment or composting toilets.',
  },
  {
    term: 'Bug report',
    definition: "Tell us when something breaks. Add a screenshot and we'll see what you saw.",
  },
  {
    term: 'Feature request',
    definition: 'An idea for something new or better. We read every one.',
  },
  {
    term: 'Feedback',
    definition:
      "The button at the top right. Report a bug, suggest a feature or ask us a question, and see every conversation you've had with us. Brannoc, our AI help desk, answers right away, and the real Brannoc and Orlan reply too.",
  },
  {
    term: 'Release log',
    definition: 'The list of every update we publish, with what changed, on our website.',
  },
  {
    term: 'App status',
    definition: 'A live check of the app, the website and the servers, on our website.',
  },
];

/** The terms whose term or definition holds the trimmed, lower-cased query (all for an empty one). */
export function filterGlossary(
  query: string,
  terms: readonly GlossaryTerm[] = GLOSSARY,
): GlossaryTerm[] {
  const q = query.trim().toLowerCase();
  if (q === '') return [...terms];
  return terms.filter(
    (t) => t.term.toLowerCase().includes(q) || t.definition.toLowerCase().includes(q),
  );
}
