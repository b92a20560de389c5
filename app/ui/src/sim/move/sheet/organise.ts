// How the card's sections are organised: each a collapsible block with a summary line, grouped
// under the plan view's tabs; open blocks are remembered by title.
import { html, type Html } from '../../panels/html';

export type SectionTab = 'overview' | 'land' | 'food' | 'home' | 'money' | 'life';
export type PlanTab = 'money' | 'home' | 'food' | 'life';

export interface Section {
  title: string;
  body: Html;
  /** The summary line when shut; the table's text unless the section gives its own. */
  summary?: string;
}

/** Each known section's tab and its summary text (absent: the section gives it). */
export const SECTION_TABLE: Readonly<Record<string, { tab: SectionTab; summary?: string }>> = {
  Roadmap: { tab: 'overview' },
  'Will it work here?': { tab: 'overview' },
  'What fits, in order': { tab: 'overview' },
  'What the county allows': { tab: 'land' },
  'Before you buy: the land checklist': { tab: 'land' },
  'Wildlife seen nearby': {
    tab: 'land',
    summary: 'Predators, garden raiders and venomous species seen near you',
  },
  'Food plan': { tab: 'food' },
  'Soil: know it, then fix it': {
    tab: 'food',
    summary: 'Your soil, a real soil test and what to add',
  },
  'Home types side by side': { tab: 'home', summary: 'The same plan around three different homes' },
  'Design that heats and cools itself': { tab: 'home' },
  'Waste and drinking water': { tab: 'home' },
  'Security during the build': {
    tab: 'home',
    summary: 'Keeping panels, batteries and tools safe on empty land',
  },
  'Money map': { tab: 'money', summary: 'Who puts in what, and who pays for what' },
  'Pay over time': { tab: 'money', summary: 'Loans for the big steps, and what they cost' },
  'Delivered to your door': { tab: 'money', summary: 'Shipping, tax and fees are in every total' },
  'Buying used': { tab: 'money', summary: 'Used options and what to check before you buy' },
  'Savings finder': { tab: 'money' },
  'Tools: buy, rent or borrow': {
    tab: 'money',
    summary: 'Tick what you have; rent or borrow the big ones',
  },
  'Monthly costs after move-in': { tab: 'money' },
  'My vehicles': {
    tab: 'life',
    summary: 'What you drive decides how many trips the pickups take',
  },
  'Chores and roles': { tab: 'life', summary: 'What keeps each system running, shared out' },
  'Earn from the land': {
    tab: 'life',
    summary: 'Ways the land can pay you back, and the hours they take',
  },
};

export const PLAN_TABS: readonly { id: PlanTab; label: string }[] = [
  { id: 'money', label: 'Money' },
  { id: 'home', label: 'Home' },
  { id: 'food', label: 'Food' },
  { id: 'life', label: 'Life' },
];

/** The sections the location view keeps, in its order. */
export const LOCATION_SECTIONS = [
  'Will it work here?',
  'What the county allows',
  'Before you buy: the land checklist',
  'Wildlife seen nearby',
];

/** The block a section's title opens: its text before a colon, unless the whole title is known. */
export function blockTitle(title: string): string {
  if (Object.hasOwn(SECTION_TABLE, title)) return title;
  const i = title.indexOf(':');
  return i > 0 ? title.slice(0, i) : title;
}

/** The plan tab a section falls under: overview and land go under Money. */
export function planTabOf(title: string): PlanTab {
  const tab = SECTION_TABLE[blockTitle(title)]?.tab ?? 'money';
  return tab === 'overview' || tab === 'land' ? 'money' : tab;
}

/** A section as a collapsible block, open when remembered so. */
export function block(s: Section, open: ReadonlySet<string>): Html {
  const title = blockTitle(s.title);
  const summary = s.summary ?? SECTION_TABLE[title]?.summary ?? '';
  return html`<details class="dp-block" data-block="${title}"${open.has(title) ? html` open` : ''}><summary><b>${s.title}</b><span class="dp-sum">${summary}</span></summary><div class="dp-block-body">${s.body}</div></details>`;
}

/** A plan-view section not built yet: the block it fills and how to build it. */
export type SectionMaker =
  | { title: string; sure: true; make: () => Section }
  | { title: string; sure: false; make: () => Section | null };

/** A section that is always there. */
export const sure = (title: string, make: () => Section): SectionMaker => ({
  title,
  sure: true,
  make,
});

/** A section that may be left out (its builder answers null). */
export const maybe = (title: string, make: () => Section | null): SectionMaker => ({
  title,
  sure: false,
  make,
});

/** The plan view's tabs that have blocks, the one shown and its sections. */
export interface ShownTab {
  present: PlanTab[];
  shown: PlanTab;
  sections: Section[];
}

/**
 * Builds only what the chosen tab shows: a tab is there when one of its sections is sure to be,
 * or else when one of them builds; the chosen tab is shown when it is there, else the first.
 */
export function shownTab(makers: readonly SectionMaker[], tab: PlanTab): ShownTab {
  const built = new Map<SectionMaker, Section | null>();
  const build = (m: SectionMaker) => {
    if (!built.has(m)) built.set(m, m.make());
    return built.get(m) ?? null;
  };
  const of = (t: PlanTab) => makers.filter((m) => planTabOf(m.title) === t);
  const present = PLAN_TABS.map((t) => t.id).filter((t) => {
    const mine = of(t);
    return mine.some((m) => m.sure) || mine.some((m) => build(m) !== null);
  });
  const shown = present.includes(tab) ? tab : (present[0] ?? 'money');
  const sections = of(shown)
    .map(build)
    .filter((s): s is Section => s !== null);
  return { present, shown, sections };
}

/** The plan view's tab buttons: only tabs with blocks, the shown one pressed. */
export function planTabButtons(t: Pick<ShownTab, 'present' | 'shown'>): Html {
  return html`<div class="dp-ptabs" role="tablist" aria-label="Plan sections">${PLAN_TABS.filter(
    (x) => t.present.includes(x.id),
  ).map(
    (x) =>
      html`<button type="button" role="tab" class="dp-ptab${x.id === t.shown ? ' is-on' : ''}" aria-selected="${String(x.id === t.shown)}" data-a="tab" data-v="${x.id}">${x.label}</button>`,
  )}</div>`;
}
