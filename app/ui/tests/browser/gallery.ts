// The vocabulary gallery (a harness page, not shipped): score rings, settlement badges, a zoning
// rule row of every status, the Tennessee locator with Sevier County pinned and some county
// outlines, in the theme the page's `data-theme` names. `window.galleryReady` settles once the
// geometry has arrived and everything is drawn.
import '@fontsource-variable/source-serif-4/wght.css';
import '@fontsource/ibm-plex-sans-condensed/400.css';
import '@fontsource/ibm-plex-sans-condensed/600.css';
import '@fontsource/ibm-plex-mono/400.css';
import '../../src/frame/frame.css';
import { loadGeo } from '../../src/geo/geo';
import { miniOutline, stateLocatorSvg } from '../../src/geo/pictures';
import { el, htmlToElement } from '../../src/lib/dom';
import { estimateTag } from '../../src/lib/notes';
import type { ZoningRule } from '../../src/lib/types';
import { SETTLEMENT_TYPES, settlementBadge } from '../../src/map/settlement';
import { ScoreRing, chipList, scoreBar, statTile, tempRange } from '../../src/map/visuals';
import { zoningRuleRow } from '../../src/map/zoning';

const SEVIER = '47155';

function rule(extra: Partial<ZoningRule>): ZoningRule {
  return {
    jurisdiction: 'county:' + SEVIER,
    topic: 'thow',
    status: 'unknown',
    value_num: null,
    summary: null,
    quote: null,
    citation: null,
    source_url: null,
    confidence: null,
    verified_by: null,
    verified_at: null,
    ...extra,
  };
}

// Illustrative rows for the gallery only: every status once, with the parts a row can carry.
const RULES: ZoningRule[] = [
  rule({
    topic: 'thow',
    status: 'allowed',
    summary: 'Permitted on parcels of five acres or more.',
    citation: 'Zoning Resolution § 4.2',
    source_url: 'https://example.org/zoning',
    confidence: 0.86,
    verified_by: 'human',
    verified_at: '2026-03-04',
  }),
  rule({
    topic: 'rainwater',
    status: 'no_regulation',
    jurisdiction: 'state:TN',
    summary: 'No state rule limits collection.',
    confidence: 0.72,
    verified_by: 'ai',
    verified_at: '2026-01-15',
  }),
  rule({
    topic: 'septic',
    status: 'conditional',
    quote: 'A subsurface sewage disposal system is required unless…',
    citation: 'State rule 0400-48-01',
    verified_by: 'phone',
    verified_at: '2025-11-20',
  }),
  rule({
    topic: 'camping_own_land',
    status: 'prohibited',
    summary: 'Camping on one’s own parcel is limited to 14 days.',
  }),
  rule({ topic: 'min_sq_ft', status: 'unknown', value_num: 1000 }),
];

const OUTLINES: Array<[string, number | null]> = [
  [SEVIER, 6.4],
  ['47093', 5.1],
  ['09110', 4.2],
  ['50007', 7.8],
  ['35055', 3.1],
  ['02066', null],
];

function section(title: string, ...children: Array<Node | null>): HTMLElement {
  return el('section', { class: 'g-section' }, el('h2', null, title), ...children);
}

function render(root: HTMLElement): void {
  root.append(
    section(
      'Score rings',
      el(
        'div',
        { class: 'g-row' },
        ScoreRing(0),
        ScoreRing(5),
        ScoreRing(10),
        ScoreRing(null),
        ScoreRing(7.4, 64),
      ),
    ),
    section(
      'Score bars, tiles and ranges',
      el(
        'div',
        { class: 'g-col' },
        scoreBar('Land', 3.2),
        scoreBar('Water', 8.6),
        scoreBar('Solar', null),
      ),
      el(
        'div',
        { class: 'g-row' },
        statTile('Median rent', '$812'),
        el(
          'div',
          { class: 'stat' },
          el('div', { class: 'stat-label' }, 'Land / acre'),
          el('div', { class: 'stat-value' }, '$6.2k', estimateTag()),
        ),
        el('div', { class: 'g-wide' }, tempRange(24, 88)),
      ),
      chipList('wildfire, flood, tornado'),
    ),
    section(
      'Settlement badges',
      el(
        'div',
        { class: 'g-row' },
        ...SETTLEMENT_TYPES.map((t) => settlementBadge(t.id)),
        settlementBadge('city'),
      ),
      el(
        'div',
        { class: 'g-row' },
        ...SETTLEMENT_TYPES.map((t) => settlementBadge(t.label, { size: 'sm' })),
      ),
    ),
    section('Zoning rules', el('div', { class: 'g-rules' }, ...RULES.map(zoningRuleRow))),
    section(
      'Locator and outlines',
      el(
        'div',
        { class: 'g-row' },
        htmlToElement(
          `<div class="g-locator">${stateLocatorSvg('TN', SEVIER, { width: 320, pulse: false })}</div>`,
        ),
        ...OUTLINES.map(([code, score]) => miniOutline(code, 56, { score, title: code })),
        miniOutline('99999', 56),
      ),
    ),
  );
}

const STYLE = `
body { padding: 24px; height: auto; }
.g-section { margin: 0 0 22px; padding: 16px 18px; background: var(--panel); border: 1px solid var(--line); border-radius: 6px; }
.g-section h2 { margin: 0 0 12px; font-size: 18px; }
.g-row { display: flex; flex-wrap: wrap; align-items: center; gap: 14px; margin-bottom: 10px; }
.g-col { display: flex; flex-direction: column; gap: 8px; max-width: 420px; margin-bottom: 12px; }
.g-wide { width: 260px; }
.g-rules { max-width: 720px; }
`;

async function start(): Promise<void> {
  document.head.appendChild(el('style', null, STYLE));
  const root = el('main', { class: 'gallery' });
  document.body.appendChild(root);
  await loadGeo();
  render(root);
  await document.fonts.ready;
}

(window as unknown as { galleryReady: Promise<void> }).galleryReady = start();
