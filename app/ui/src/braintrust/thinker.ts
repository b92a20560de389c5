// A thinker's page: the portrait and facts at the side; the root claim, the claims as a map or an
// outline, and the further resources.
import { accentText, el, figureLabel, htmlToElement, iconElement, storage } from '../lib';
import { backToList } from './links';
import { ClaimMap } from './claim-map';
import { brainTrustIcon } from './icon';
import { isMapped } from './listing';
import { walkClaims } from './load';
import { ClaimOutline } from './outline';
import { outsideLink, QuoteCard } from './quote';
import { thinkerThumb } from './thumb';
import type { BrainTrustIndex, Quote, Fact, Sources, ThinkerFile, ThinkerRow } from './types';

export const VIEW_KEY = 'tarnwick.braintrust.view.v1';
export const NARROW_PX = 760;
export type MapMode = 'map' | 'outline';
const two = (n: number) => String(n).padStart(2, '0');

/** The stored mode, else the outline on a narrow window and the map otherwise. */
export function mapMode(windowWidth: number): MapMode {
  const stored = storage.get<unknown>(VIEW_KEY, null);
  if (stored === 'map' || stored === 'outline') return stored;
  return windowWidth < NARROW_PX ? 'outline' : 'map';
}

/** The resource columns in order: kind, heading. A resource without a kind is a site. */
const RESOURCE_COLUMNS: readonly [string, string][] = [
  ['video', 'Watch'],
  ['podcast', 'Listen'],
  ['article', 'Read'],
  ['book', 'Books'],
  ['paper', 'Papers'],
  ['site', 'Sites'],
];

const RESOURCE_ICONS: Readonly<Record<string, string>> = {
  video: 'video',
  book: 'library',
  podcast: 'thread',
};

/** The sources of the root quotes and of every claim's quotes and facts, in order of first use. */
export function usedSources(file: ThinkerFile): string[] {
  const seen = new Set<string>();
  const add = (items: readonly (Quote | Fact)[]) => items.forEach((q) => seen.add(q.source));
  add(file.root.quotes);
  for (const top of file.claims)
    for (const { claim } of walkClaims(top)) {
      add(claim.quotes);
      add(claim.facts);
    }
  return [...seen];
}

function credit(row: ThinkerRow | undefined): HTMLElement {
  const p = row?.portrait;
  if (!p) return el('p', { class: 'bt-credit' }, 'Illustrated monogram');
  if (p.kind === 'illustration') return el('p', { class: 'bt-credit' }, 'Illustration by Tarnwick');
  return el(
    'p',
    { class: 'bt-credit' },
    'Photo: ',
    p.source ? outsideLink(p.source, {}, p.author) : p.author,
    ' · ',
    p.licenseUrl ? outsideLink(p.licenseUrl, {}, p.license) : p.license,
    ' · Wikimedia Commons',
  );
}

function linkList(links: ThinkerFile['links'], iconFor: (label: string) => string): HTMLElement {
  return el(
    'ul',
    { class: 'bt-links' },
    links.map((l) =>
      el(
        'li',
        null,
        outsideLink(l.url, { class: 'bt-link' }, iconElement(iconFor(l.label), 14), l.label),
      ),
    ),
  );
}

function side(file: ThinkerFile, row: ThinkerRow | undefined, sources: Sources): HTMLElement {
  const used = usedSources(file);
  const v = file.verified;
  return el(
    'aside',
    { class: 'bt-side' },
    thinkerThumb(
      { id: file.id, name: file.name, portrait: row?.portrait ?? null },
      360,
      'bt-side-face',
    ),
    credit(row),
    el('div', { class: 'bt-kicker' }, ['No. ' + two(file.rank), ...file.category].join(' · ')),
    el('h1', { class: 'bt-name' }, file.name),
    file.role || file.dates
      ? el('p', { class: 'bt-role' }, [file.role, file.dates].filter(Boolean).join(' · '))
      : null,
    el('p', { class: 'bt-bio' }, file.bio),
    el('h4', { class: 'bt-sub' }, 'Key work'),
    el('p', null, file.work),
    file.channels.length
      ? [el('h4', { class: 'bt-sub' }, 'Data sources'), linkList(file.channels, () => 'external')]
      : null,
    file.links.length
      ? [
          el('h4', { class: 'bt-sub' }, 'Links'),
          linkList(file.links, (label) => (/wikipedia/i.test(label) ? 'wikipedia' : 'external')),
        ]
      : null,
    v
      ? el(
          'p',
          { class: 'bt-verified', title: 'Checked ' + v.checked },
          iconElement(v.ok === v.quotes ? 'check' : 'alert', 15),
          `${v.ok} of ${v.quotes} quotes verified word for word`,
        )
      : null,
    el('h4', { class: 'bt-sub' }, `Transcribed & quoted (${used.length})`),
    el(
      'ul',
      { class: 'bt-sources' },
      used.map((id) => {
        const rec = sources[id];
        if (!rec) return el('li', null, iconElement('guides', 14), id);
        const where = rec.kind === 'youtube' ? rec.channel : rec.site;
        const year = rec.date ? ' · ' + rec.date.slice(0, 4) : '';
        return el(
          'li',
          null,
          iconElement(rec.kind === 'youtube' ? 'play' : 'guides', 14),
          outsideLink(rec.url, {}, rec.title),
          el('span', { class: 'bt-muted' }, ' ' + where + year),
        );
      }),
    ),
  );
}

function notMapped(file: ThinkerFile): HTMLElement[] {
  return [
    el('h3', { class: 'bt-sub' }, 'In one line'),
    el('p', { class: 'bt-root-claim' }, file.root.claim),
    el(
      'div',
      { class: 'panel bt-unmapped' },
      htmlToElement(brainTrustIcon),
      el('b', null, 'Not mapped yet'),
      el(
        'p',
        null,
        `${file.name} is in the research queue. Their writings will be read from a public-domain text we hold, and their root claim and five to seven primary claims mapped here in their own words.`,
      ),
    ),
  ];
}

function resources(file: ThinkerFile): HTMLElement | null {
  if (!file.resources.length) return null;
  const kinds = new Set(RESOURCE_COLUMNS.map(([k]) => k));
  const kindOf = (k: string | undefined) => (k && kinds.has(k) ? k : 'site');
  return el(
    'section',
    { class: 'bt-resources' },
    el('div', { class: 'bt-kicker' }, `${file.resources.length} resources`),
    el('h2', null, accentText('Watch, listen *and read*')),
    el(
      'div',
      { class: 'bt-res-cols' },
      RESOURCE_COLUMNS.map(([kind, heading]) => {
        const items = file.resources.filter((r) => kindOf(r.kind) === kind);
        if (!items.length) return null;
        return el(
          'div',
          { class: 'bt-res-col' },
          el('h4', { class: 'bt-sub' }, heading),
          items.map((r) =>
            outsideLink(
              r.url,
              { class: 'bt-res' },
              iconElement(RESOURCE_ICONS[kind] ?? 'guides', 15),
              el('b', null, r.title),
              el('span', { class: 'bt-muted' }, [r.source, r.date].filter(Boolean).join(' · ')),
              r.note ? el('span', { class: 'bt-res-note' }, r.note) : null,
            ),
          ),
        );
      }),
    ),
  );
}

export interface ThinkerPageDeps {
  windowWidth: number;
  replaceAddress: (path: string) => void;
}

/** The page of one thinker, over its loaded file, the sources and the index. */
export function thinkerPage(
  file: ThinkerFile,
  sources: Sources,
  index: BrainTrustIndex,
  claimId: string | undefined,
  deps: ThinkerPageDeps,
): HTMLElement {
  const rows = index.thinkers;
  const at = rows.findIndex((r) => r.id === file.id);
  const row = at >= 0 ? rows[at] : undefined;
  const prev = at > 0 ? rows[at - 1] : null;
  const next = at >= 0 && at < rows.length - 1 ? rows[at + 1] : null;
  const step = (r: ThinkerRow, cls: string, label: string) =>
    el(
      'a',
      {
        class: 'bt-step ' + cls,
        href: '#/brain-trust/' + r.id,
        'aria-label': label + ': ' + r.name,
      },
      r.name,
    );
  const mapped = (row ? isMapped(row) : file.status === 'researched') && file.claims.length > 0;
  const main = el('div', { class: 'bt-main' });
  if (!mapped) main.append(...notMapped(file));
  else {
    let mode = mapMode(deps.windowWidth);
    const body = el('div', { class: 'bt-claims-body' });
    const tab = (m: MapMode, label: string) =>
      el(
        'button',
        {
          type: 'button',
          role: 'tab',
          class: 'bt-tab',
          dataset: { mode: m },
          onclick: () => {
            mode = m;
            storage.set(VIEW_KEY, m);
            drawClaims();
          },
        },
        label,
      );
    const tabs = [tab('map', 'Claim map'), tab('outline', 'Outline')];
    const drawClaims = () => {
      for (const t of tabs) t.setAttribute('aria-selected', String(t.dataset.mode === mode));
      body.replaceChildren(
        mode === 'map'
          ? ClaimMap(file, sources, claimId, { replaceAddress: deps.replaceAddress })
          : ClaimOutline(file, sources),
      );
    };
    main.append(
      el(
        'section',
        { class: 'bt-root' },
        el('h3', { class: 'bt-sub' }, 'Root claim'),
        el('p', { class: 'bt-root-claim' }, file.root.claim),
        file.root.quotes.map((q) => QuoteCard(file, q, sources)),
      ),
      el(
        'section',
        { class: 'bt-claims' },
        el('div', { class: 'bt-kicker' }, `${file.claims.length} primary claims`),
        el('h2', null, accentText('How the argument *holds together*')),
        el('div', { class: 'bt-tabs', role: 'tablist', 'aria-label': 'Claims as' }, tabs),
        body,
      ),
    );
    drawClaims();
    const more = resources(file);
    if (more) main.append(more);
  }
  return el(
    'div',
    { class: 'page bt-page bt-thinker' },
    el(
      'nav',
      { class: 'bt-nav' },
      backToList(),
      el(
        'span',
        { class: 'bt-steps' },
        prev ? step(prev, 'prev', 'Previous') : null,
        next ? step(next, 'next', 'Next') : null,
      ),
    ),
    figureLabel('❦', 'Brain Trust'),
    el('div', { class: 'bt-thinker-cols' }, side(file, row, sources), main),
  );
}
