// The six settlement classes of a county, their icons and badge, and the map of every county's
// class read from the pack.
import { bus } from '../lib/bus';
import { escapeHtml, htmlToElement } from '../lib/dom';
import { NO_VALUE } from '../lib/format';
import { categoricalValues } from './fields';
import './vocab.css';

export type SettlementId = 'megacity' | 'urban' | 'suburban' | 'peri_urban' | 'rural' | 'remote';

export interface SettlementType {
  id: SettlementId;
  label: string;
  hint: string;
  /** Custom-property reference of the class colour. */
  color: string;
  /** Inner markup of the class's 20 × 20 line drawing. */
  icon: string;
}

// 20 × 20 line drawings, stroked in the current colour.
const ICON_TOWERS =
  '<path d="M2.5 18h15"/><path d="M4 18V7h4v11"/><path d="M8 18V3h4.5v15"/><path d="M12.5 18V9.5H16V18"/>' +
  '<path d="M9.8 6v.1M9.8 9v.1M9.8 12v.1M5.8 10v.1M5.8 13v.1M14.2 12.5v.1"/>';
const ICON_BLOCKS =
  '<path d="M2 18h16"/><path d="M3.5 18v-7h5v7"/><path d="M8.5 18V7.5h5V18"/><path d="M13.5 18v-5h3v5"/>' +
  '<path d="M5.5 13.5h1M10.5 10h1M10.5 13h1"/>';
const ICON_HOUSES_TREE =
  '<path d="M1.5 18h17"/><path d="M3 18v-5l3-2.5 3 2.5v5"/><path d="M9 18v-4l2.5-2 2.5 2v4"/>' +
  '<circle cx="16.2" cy="10.5" r="2.2"/><path d="M16.2 12.7V18"/>';
const ICON_HOUSE_FIELDS =
  '<path d="M1.5 18h17"/><path d="M3 18v-5.5L6.5 9l3.5 3.5V18"/><path d="M11 16h7M11 13.5h7"/>' +
  '<path d="M12.5 13.5v4.5M15 13.5v4.5M17.5 13.5v4.5"/><path d="M11 10.5c2-1.5 5-1.5 7 0"/>';
const ICON_BARN_SILO =
  '<path d="M1.5 18h17"/><path d="M2.5 18v-7l4.5-4 4.5 4v7"/><path d="M5.5 18v-4h3v4"/><path d="M5.5 14l3 4M8.5 14l-3 4"/>' +
  '<path d="M13.5 18V7.5a2 2 0 0 1 4 0V18"/><path d="M13.5 11h4"/>';
const ICON_MOUNTAINS_PINE =
  '<path d="M1.5 18h17"/><path d="M2 18l5-9 3 5"/><path d="M7.5 18L12 9.5l4.5 8.5"/>' +
  '<path d="M16 6.5l-2 3.5h4z"/><path d="M16 9l-2.5 4h5z"/><path d="M16 13v2"/>';
const ICON_UNKNOWN =
  '<path d="M2 17h16" stroke-dasharray="2 2"/><circle cx="10" cy="9" r="4.5" stroke-dasharray="2 2"/>';

/** The classes from the densest to the emptiest. */
export const SETTLEMENT_TYPES: readonly SettlementType[] = [
  {
    id: 'megacity',
    label: 'Megacity',
    hint: '2 million+ people or 2,500+ per sq mi — the big-city core',
    color: 'var(--st-megacity)',
    icon: ICON_TOWERS,
  },
  {
    id: 'urban',
    label: 'Urban',
    hint: '800+ people per sq mi — a city with neighbourhoods and transit',
    color: 'var(--st-urban)',
    icon: ICON_BLOCKS,
  },
  {
    id: 'suburban',
    label: 'Suburban',
    hint: '200–800 people per sq mi — houses, yards and commutes',
    color: 'var(--st-suburban)',
    icon: ICON_HOUSES_TREE,
  },
  {
    id: 'peri_urban',
    label: 'Peri-urban',
    hint: '40–200 people per sq mi — where town gives way to fields',
    color: 'var(--st-peri_urban)',
    icon: ICON_HOUSE_FIELDS,
  },
  {
    id: 'rural',
    label: 'Rural',
    hint: '6–40 people per sq mi — farms, small towns, room to breathe',
    color: 'var(--st-rural)',
    icon: ICON_BARN_SILO,
  },
  {
    id: 'remote',
    label: 'Remote',
    hint: 'Under 6 people per sq mi — true off-grid country',
    color: 'var(--st-remote)',
    icon: ICON_MOUNTAINS_PINE,
  },
];

const NO_SETTLEMENT_TITLE = 'Settlement type not in this pack yet';

/** The class id of a raw value ("Peri-urban", " RURAL "), or null when it names none. */
export function settlementCode(raw: unknown): SettlementId | null {
  if (typeof raw !== 'string') return null;
  const text = raw
    .trim()
    .toLowerCase()
    .replace(/[\s-]+/g, '_');
  return SETTLEMENT_TYPES.find((t) => t.id === text)?.id ?? null;
}

export function settlementTypeOf(raw: unknown): SettlementType | null {
  const code = settlementCode(raw);
  return SETTLEMENT_TYPES.find((t) => t.id === code) ?? null;
}

/** The class's icon as SVG text; the dashed unknown icon for anything else. */
export function settlementIconSvg(raw: unknown, size = 18): string {
  const type = settlementTypeOf(raw);
  const px = Number(size) || 18;
  return (
    `<svg class="st-icon" width="${px}" height="${px}" viewBox="0 0 20 20" fill="none" stroke="currentColor" ` +
    `stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true" focusable="false">` +
    `${type ? type.icon : ICON_UNKNOWN}</svg>`
  );
}

export interface BadgeOptions {
  size?: 'sm' | 'md';
  /** Show the class's label and hint on hover (default true). */
  title?: boolean;
}

/** The badge of a class: icon and label in the class colour; "—" for an unknown class. */
export function settlementBadgeHtml(raw: unknown, options: BadgeOptions = {}): string {
  const size = options.size === 'sm' ? 'sm' : 'md';
  const iconPx = size === 'sm' ? 14 : 16;
  const type = settlementTypeOf(raw);
  if (!type) {
    return (
      `<span class="st-badge st-none st-${size}" title="${escapeHtml(NO_SETTLEMENT_TITLE)}">` +
      `${settlementIconSvg(null, iconPx)}<span class="st-label">${NO_VALUE}</span></span>`
    );
  }
  const title =
    options.title === false ? '' : ` title="${escapeHtml(type.label + ': ' + type.hint)}"`;
  return (
    `<span class="st-badge st-${size}" style="--st:${type.color}"${title}>` +
    `${settlementIconSvg(type.id, iconPx)}<span class="st-label">${escapeHtml(type.label)}</span></span>`
  );
}

export function settlementBadge(raw: unknown, options: BadgeOptions = {}): HTMLSpanElement {
  return htmlToElement<HTMLSpanElement>(settlementBadgeHtml(raw, options));
}

let settlementTypes: Promise<Map<string, SettlementId>> | null = null;
let dropOnLibrary: (() => void) | null = null;

/**
 * Every county's class, read once and shared; dropped after a failure and whenever the library
 * changes packs, so that the next call reads again.
 */
export function loadSettlementTypes(): Promise<Map<string, SettlementId>> {
  dropOnLibrary ??= bus.on('library', () => {
    settlementTypes = null;
  });
  if (!settlementTypes) {
    const pending = categoricalValues('settlement').then(({ values }) => {
      const out = new Map<string, SettlementId>();
      for (const [code, raw] of Object.entries(values)) {
        const id = settlementCode(raw);
        if (id) out.set(code, id);
      }
      return out;
    });
    settlementTypes = pending;
    pending.catch(() => {
      if (settlementTypes === pending) settlementTypes = null;
    });
  }
  return settlementTypes;
}
