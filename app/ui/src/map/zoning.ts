// Zoning vocabulary: the topics in display order, the status labels and chips, one rule row, and
// the choice of one rule per topic from a county's and its state's rules.
import { el } from '../lib/dom';
import { formatInt } from '../lib/format';
import { iconElement } from '../lib/icons';
import { openExternal } from '../lib/bridge';
import type { ZoningRule } from '../lib/types';
import './vocab.css';

export interface ZoningTopic {
  label: string;
  hint: string;
}

/** Topic → label and hint, in display order. */
export const ZONING_TOPICS: Readonly<Record<string, ZoningTopic>> = {
  thow: {
    label: 'Live full-time in a tiny home on wheels',
    hint: 'THOW / park-model RV on private land',
  },
  tiny_foundation: { label: 'Tiny home on a foundation', hint: 'Small dwelling, IRC Appendix Q' },
  min_sq_ft: { label: 'Minimum dwelling size', hint: 'Smallest permitted home' },
  composting_toilet: { label: 'Composting toilet', hint: 'As the primary toilet, no septic' },
  septic: { label: 'Living without septic or sewer', hint: 'Even with a composting toilet' },
  greywater: { label: 'Greywater reuse', hint: 'Permit required?' },
  rainwater: { label: 'Rainwater harvesting', hint: 'Collect and use roof runoff' },
  offgrid_power: { label: 'Off-grid power', hint: 'Live without a grid connection' },
  camping_own_land: { label: 'Camp on your own land', hint: 'RV or tent while you build' },
  owner_builder: { label: 'Owner-builder', hint: 'Build without a licensed contractor' },
  building_permit: {
    label: 'Building permits',
    hint: 'Is a building code enforced outside towns?',
  },
  zoning_exists: { label: 'Countywide zoning', hint: 'Or is unincorporated land unzoned?' },
  adu: { label: 'Accessory dwellings', hint: 'A second small home on the lot' },
  livestock: { label: 'Chickens, goats, livestock', hint: 'On small rural parcels' },
};

const TOPIC_ORDER = Object.keys(ZONING_TOPICS);

/** Status labels of the topics whose statuses read differently from the general ones. */
const TOPIC_STATUS_LABELS: Readonly<Record<string, Readonly<Record<string, string>>>> = {
  septic: {
    allowed: 'Not required',
    conditional: 'Required, with exemptions',
    prohibited: 'Required',
    no_regulation: 'No state rule',
  },
  building_permit: {
    allowed: 'No permits',
    conditional: 'Limited permits',
    prohibited: 'Permits required',
    no_regulation: 'Left to localities',
  },
  zoning_exists: {
    conditional: 'Zoned, permissive',
    prohibited: 'Zoned, restrictive',
    no_regulation: 'No zoning',
  },
};

const GENERAL_STATUS_LABELS: Readonly<Record<string, string>> = {
  allowed: 'Allowed',
  no_regulation: 'No regulation',
  conditional: 'Conditional',
  sometimes: 'Conditional',
  prohibited: 'Not allowed',
};

const NOT_VERIFIED = 'Not yet verified';

type Status = string | null | undefined;

/** True for a status someone has settled: allowed, no regulation, conditional or prohibited. */
export function isVerifiedStatus(status: Status): boolean {
  return typeof status === 'string' && Object.hasOwn(GENERAL_STATUS_LABELS, status);
}

/** True for the statuses under which one can go ahead: all verified ones but "prohibited". */
export function isPermissiveStatus(status: Status): boolean {
  return (
    status === 'allowed' ||
    status === 'no_regulation' ||
    status === 'conditional' ||
    status === 'sometimes'
  );
}

/**
 * The topic's own label for the status where it has one, else the general label. The pack's
 * "sometimes" is read as "conditional" here too, so one rule never reads two ways.
 */
export function zoningStatusLabel(raw: Status, topic?: string | null): string {
  if (typeof raw !== 'string') return NOT_VERIFIED;
  const status = raw === 'sometimes' ? 'conditional' : raw;
  const own =
    topic && Object.hasOwn(TOPIC_STATUS_LABELS, topic) ? TOPIC_STATUS_LABELS[topic] : null;
  if (own && Object.hasOwn(own, status)) return own[status];
  return Object.hasOwn(GENERAL_STATUS_LABELS, status)
    ? GENERAL_STATUS_LABELS[status]
    : NOT_VERIFIED;
}

export type ChipClass = 'allowed' | 'sometimes' | 'prohibited' | 'unknown';

export function zoningChipClass(status: Status): ChipClass {
  switch (status) {
    case 'allowed':
    case 'no_regulation':
      return 'allowed';
    case 'conditional':
    case 'sometimes':
      return 'sometimes';
    case 'prohibited':
      return 'prohibited';
    default:
      return 'unknown';
  }
}

/** The status chip; an unverified status gets a hatched swatch in front. */
export function zoningChip(status: Status, topic?: string | null): HTMLSpanElement {
  return el(
    'span',
    { class: 'chip chip-' + zoningChipClass(status) },
    isVerifiedStatus(status) ? null : el('span', { class: 'chip-hatch', 'aria-hidden': 'true' }),
    zoningStatusLabel(status, topic),
  );
}

function topicInfo(topic: string): ZoningTopic {
  if (Object.hasOwn(ZONING_TOPICS, topic)) return ZONING_TOPICS[topic];
  return { label: topic.replace(/_/g, ' '), hint: '' };
}

const VERIFIED_BY: Readonly<Record<string, string>> = {
  human: 'Checked by a person',
  phone: 'Confirmed by phone',
};
const VERIFIED_BY_OTHER = 'Extracted by AI';
const STATE_RULE_TITLE = 'No county rule found; this is the state-wide rule.';
const monthYear = new Intl.DateTimeFormat('en-US', {
  month: 'short',
  year: 'numeric',
  timeZone: 'UTC',
});

/** "Verified Mar 2026", or null for a date that does not parse. */
function verifiedText(at: string): string | null {
  const t = Date.parse(at);
  return Number.isFinite(t) ? 'Verified ' + monthYear.format(new Date(t)) : null;
}

/** True for an absolute http: or https: URL, the only sources a rule row links to. */
export function isWebUrl(url: unknown): url is string {
  if (typeof url !== 'string') return false;
  try {
    const { protocol } = new URL(url);
    return protocol === 'http:' || protocol === 'https:';
  } catch {
    return false;
  }
}

function present(v: unknown): boolean {
  return v !== null && v !== undefined && v !== '';
}

function sourceLink(rule: ZoningRule): HTMLElement | null {
  const text = present(rule.citation) ? String(rule.citation) : 'Source';
  const url = rule.source_url;
  if (!isWebUrl(url)) return present(rule.citation) ? el('span', { class: 'zr-src' }, text) : null;
  return el(
    'a',
    {
      class: 'zr-src',
      href: url,
      rel: 'noopener',
      onclick: (e: Event) => {
        e.preventDefault();
        void openExternal(url);
      },
    },
    iconElement('external', 13),
    el('span', null, text),
  );
}

function confidenceParts(confidence: number): HTMLElement[] {
  const pct = Math.round(Math.min(1, Math.max(0, confidence)) * 100);
  return [
    el(
      'span',
      { class: 'zr-conf', title: `Extraction confidence ${pct}%` },
      el('span', { class: 'zr-conf-fill', style: { width: pct + '%' } }),
    ),
    el('span', { class: 'zr-conf-text' }, `${pct}% confidence`),
  ];
}

/** One rule: mark, topic and status, value, summary and quote, then its source and checks. */
export function zoningRuleRow(rule: ZoningRule): HTMLDivElement {
  const status = rule.status;
  const verified = isVerifiedStatus(status);
  const chipClass = zoningChipClass(status);
  const info = topicInfo(rule.topic);
  const mark = el(
    'span',
    { class: 'zr-mark zr-' + chipClass, 'aria-hidden': 'true' },
    !verified ? '?' : status === 'prohibited' ? iconElement('close', 14) : iconElement('check', 14),
  );

  let value: string | null = null;
  if (
    rule.topic === 'min_sq_ft' &&
    typeof rule.value_num === 'number' &&
    Number.isFinite(rule.value_num)
  ) {
    const size = formatInt(rule.value_num);
    value = verified ? `${size} sq ft minimum` : `Legacy default ${size} sq ft — unconfirmed`;
  }

  const foot: Array<HTMLElement | null> = [sourceLink(rule)];
  if (typeof rule.confidence === 'number' && Number.isFinite(rule.confidence))
    foot.push(...confidenceParts(rule.confidence));
  // Only a state rule that says something decides the row; an unresearched one decides nothing.
  if (verified && rule.jurisdiction.startsWith('state:')) {
    foot.push(
      el(
        'span',
        { class: 'zr-state', title: STATE_RULE_TITLE },
        'State law · ' + rule.jurisdiction.slice('state:'.length),
      ),
    );
  }
  if (present(rule.verified_by)) {
    const by = String(rule.verified_by);
    foot.push(
      el(
        'span',
        { class: 'zr-by' },
        Object.hasOwn(VERIFIED_BY, by) ? VERIFIED_BY[by] : VERIFIED_BY_OTHER,
      ),
    );
  }
  if (present(rule.verified_at)) {
    const when = verifiedText(String(rule.verified_at));
    if (when) foot.push(el('span', { class: 'zr-at' }, when));
  }

  return el(
    'div',
    { class: 'zr' },
    mark,
    el(
      'div',
      { class: 'zr-body' },
      el(
        'div',
        { class: 'zr-head' },
        el(
          'div',
          { class: 'zr-topic' },
          el('span', { class: 'zr-label' }, info.label),
          info.hint ? el('span', { class: 'zr-hint' }, info.hint) : null,
        ),
        zoningChip(status, rule.topic),
      ),
      value ? el('div', { class: 'zr-value' }, value) : null,
      present(rule.summary) ? el('p', { class: 'zr-summary' }, String(rule.summary)) : null,
      present(rule.quote)
        ? el('blockquote', { class: 'zr-quote' }, `“${String(rule.quote)}”`)
        : null,
      foot.some((x) => x) ? el('div', { class: 'zr-foot' }, foot) : null,
    ),
  );
}

/**
 * One rule per topic, topics in display order (unknown topics after, as first met). Per topic the
 * last county rule and the last state rule met compete: a verified county rule wins, then a
 * verified state rule, then whichever exists, the county's first.
 */
export function pickZoningRows(rules: readonly ZoningRule[]): ZoningRule[] {
  const byTopic = new Map<string, { county?: ZoningRule; state?: ZoningRule }>();
  for (const rule of rules) {
    let entry = byTopic.get(rule.topic);
    if (!entry) {
      entry = {};
      byTopic.set(rule.topic, entry);
    }
    // Another country's region rules ("region:") stand where a US state's would.
    if (rule.jurisdiction.startsWith('county:')) entry.county = rule;
    else entry.state = rule;
  }
  const rank = (topic: string) => {
    const i = TOPIC_ORDER.indexOf(topic);
    return i < 0 ? TOPIC_ORDER.length : i;
  };
  const topics = [...byTopic.keys()]
    .map((topic, seen) => ({ topic, seen }))
    .sort((a, b) => rank(a.topic) - rank(b.topic) || a.seen - b.seen);
  const out: ZoningRule[] = [];
  for (const { topic } of topics) {
    const { county, state } = byTopic.get(topic)!;
    const pick =
      county && isVerifiedStatus(county.status)
        ? county
        : state && isVerifiedStatus(state.status)
          ? state
          : (county ?? state);
    if (pick) out.push(pick);
  }
  return out;
}
