// The plan's headline figures (how far the move is, when, what is financed, what is paid up front
// and the monthly picture once there) and the plan card's words built from them.
import { RATE_SOURCES, type SourceLink } from './money/loan-table';
import { formatMoney as usd } from '../../lib/format';

/** A month of saving, in hundredths of a day: every day count is whole hundredths. */
const MONTH_CENTIDAYS = 3044;
const DAY_MS = 86_400_000;

export interface FiguresRoad {
  before: number;
  road: {
    steps: readonly { id: string; title: string; cost: number; critical: boolean; mark?: string }[];
    moveInMonth: number | null;
  };
  loans: readonly {
    stepId: string;
    def: { title: string };
    cost: number;
    down: number;
    rate: number;
    years: number;
    payment: number;
  }[];
  payoffMonth: number | null;
  payments: number;
}

export interface FinancedRow {
  what: string;
  cost: number;
  down: number;
  rate: number;
  years: number;
  payment: number;
}

export interface PlanFigures {
  days: number | null;
  date: string | null;
  upfront: number;
  financed: FinancedRow[];
  mustHaves: { what: string; cost: number }[];
  payments: number;
  monthly: number;
  savings: number;
  place: string;
  moveYears: number | null;
  paidYears: number | null;
  paying: string[];
  saving: number;
}

const FINANCED_WHAT: Readonly<Record<string, string>> = {
  land: 'The land',
  home: 'The home',
  power: 'Solar and batteries',
  garden: 'The garden',
  grid: 'Grid hookup',
};

const cents = (d: number) => Math.round(d * 100);
const oneDecimal = (n: number) => Math.round(n * 10) / 10;

/** The name of a financed thing as it reads inside a sentence. */
function payingName(what: string): string {
  return what
    .replace(/^The /, 'the ')
    .replace(/^Solar/, 'solar')
    .replace(/^Grid/, 'grid');
}

/**
 * The plan's figures from its financed road, the answers' money and the place text, dated from
 * `today`. Steps marked as had or bought cost nothing.
 */
export function planFigures(
  fin: FiguresRoad,
  inputs: { monthly: number; savings: number },
  place: string,
  today: Date = new Date(),
): PlanFigures {
  const open = fin.road.steps.filter((s) => s.critical && !s.mark);
  const upfront = open.reduce((sum, s) => sum + s.cost, 0);
  const financedIds = new Set(fin.loans.map((l) => l.stepId));
  const financed = fin.loans.map((l) => {
    const id = l.stepId.startsWith('s-') ? l.stepId.slice(2) : l.stepId;
    return {
      what: FINANCED_WHAT[id] ?? l.def.title,
      cost: l.cost,
      down: l.down,
      rate: l.rate,
      years: l.years,
      payment: l.payment,
    };
  });
  const mustHaves = open
    .filter((s) => !financedIds.has(s.id) && s.cost > 0)
    .map((s) => ({ what: s.title, cost: s.cost }));
  const saving = Math.max(0, inputs.monthly - fin.before);
  const short = cents(upfront - inputs.savings);
  let days: number | null =
    short <= 0
      ? 0
      : cents(saving) > 0
        ? Math.ceil((short * MONTH_CENTIDAYS) / (cents(saving) * 100))
        : null;
  const n = fin.road.moveInMonth;
  if (days !== null && n !== null && n > Math.ceil((days * 100) / MONTH_CENTIDAYS))
    days = Math.ceil((n * MONTH_CENTIDAYS) / 100);
  const date =
    days === null
      ? null
      : new Date(today.getTime() + days * DAY_MS).toLocaleDateString('en-US', {
          month: 'long',
          year: 'numeric',
        });
  const moveYears =
    days === null ? null : days === 0 ? 0 : Math.max(0.1, oneDecimal(days / 365.25));
  const m =
    fin.loans.length > 0 ? fin.payoffMonth : days === null ? null : (days * 100) / MONTH_CENTIDAYS;
  const paidYears =
    days === null || m === null || moveYears === null
      ? null
      : Math.max(moveYears, oneDecimal(m / 12));
  return {
    days,
    date,
    upfront,
    financed,
    mustHaves,
    payments: fin.payments,
    monthly: inputs.monthly,
    savings: inputs.savings,
    place: place || 'Your plan',
    moveYears,
    paidYears,
    paying: financed.map((f) => payingName(f.what)),
    saving,
  };
}

/** The place text of a county: its name and state, or "Your plan". */
export function placeText(
  place: { name?: string | null; state?: string | null } | null | undefined,
): string {
  return [place?.name, place?.state].filter((s): s is string => !!s).join(', ') || 'Your plan';
}

// ---- the plan card's words

/** A piece of a headline: text, a number that counts up, or a word in italics. */
export type Piece = { text: string } | { count: number; decimals: number } | { em: string };

export interface PlanCard {
  overBudget: boolean;
  kicker: string;
  headline: Piece[];
  second: Piece[] | null;
  text: string[];
  rows: { label: string; text: string }[];
  fine: string;
  sources: readonly SourceLink[];
}

export const SEE_HOMESTEAD = 'See your homestead';

const years = (n: number) => (n === 1 ? 'year' : 'years');
const pct = (n: number) => n.toLocaleString('en-US', { maximumFractionDigits: 3 });

/** Names joined by ", " with the last joined by " and ". */
export function joinNames(names: readonly string[]): string {
  if (names.length <= 1) return names[0] ?? '';
  return `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]}`;
}

function financedRows(f: PlanFigures) {
  return f.financed.map((r) => ({
    label: r.what,
    text: `${usd(r.down)} down on ${usd(r.cost)}, then ${usd(r.payment)} a month for ${r.years} ${years(r.years)} at ${pct(r.rate)}%`,
  }));
}

const FINE = 'A planning estimate, not financial advice.';
const RATES = ' Rates are typical published figures for your credit range: ';

/** The plan card for the figures, addressed to `name` when one is known. */
export function planCard(f: PlanFigures, name?: string | null): PlanCard {
  const who = name ? `${name}, ` : '';
  if (f.payments > 0 && f.payments >= f.monthly)
    return {
      overBudget: true,
      kicker: f.place,
      headline: [
        {
          text: `${who}${name ? 'the' : 'The'} loan payments come to more than you can set aside.`,
        },
      ],
      second: null,
      text: [
        `They'd be ${usd(f.payments)} a month against your ${usd(f.monthly)}. Fewer acres, a county where land costs less, a smaller home or more saved first ${f.days === null ? 'brings your date back' : 'brings them within reach'}. You can change any of it in your plan.`,
      ],
      rows: financedRows(f),
      fine: FINE + RATES,
      sources: RATE_SOURCES,
    };
  let headline: Piece[];
  if (f.days === 0)
    headline = [
      { text: `${name ? `${name}, you` : 'You'} could move in ` },
      { em: 'now' },
      { text: '.' },
    ];
  else if (f.days === null || f.moveYears === null)
    headline = [{ text: 'Add a monthly amount to see your date.' }];
  else
    headline = [
      { text: name ? `${name}, you are ` : 'You are ' },
      { count: f.moveYears, decimals: 1 },
      { text: ` ${years(f.moveYears)} from move-in.` },
    ];
  const text: string[] = [];
  let second: Piece[] | null = null;
  if (f.paidYears !== null && f.payments > 0) {
    second = [
      { text: 'And ' },
      { count: f.paidYears, decimals: f.paidYears < 10 ? 1 : 0 },
      { text: ' years from paid off.' },
    ];
    text.push(
      `An average of ${usd(f.payments)} a month pays off ${f.paying.length > 0 ? joinNames(f.paying) : 'the loans'} (not including property tax, insurance, food, fuel or the things you add later).`,
    );
  }
  if (f.days === 0)
    text.push(
      `Your ${usd(f.savings)} already covers the ${usd(f.upfront)} it takes to move in: the down payments and the things you need to live there. The rest gets paid off while you live on your land.`,
    );
  else if (f.days !== null && f.days > 0) {
    const monthly =
      f.saving > 0 && f.saving < f.monthly
        ? `the ${usd(f.saving)} a month left after ${usd(f.monthly - f.saving)} goes to loans`
        : 'your monthly amount';
    text.push(
      `Around ${f.date}: that's when ${usd(f.savings)} saved plus ${monthly} covers ${usd(f.upfront)}, the down payments and the things you need to live there. The rest gets paid off while you live on your land.`,
    );
  }
  const rows = financedRows(f);
  if (f.mustHaves.length > 0)
    rows.push({
      label: 'Paid up front',
      text: `${f.mustHaves.map((m) => m.what.replace(/: down payment$/, '').toLowerCase()).join(', ')}: ${usd(f.mustHaves.reduce((s, m) => s + m.cost, 0))}`,
    });
  rows.push({
    label: "Once you're there",
    text:
      f.payments > 0
        ? `${usd(f.payments)} a month in loan payments, from your ${usd(f.monthly)} a month`
        : `no loans: your ${usd(f.monthly)} a month goes to the rest of the plan`,
  });
  const financedAny = f.financed.length > 0;
  return {
    overBudget: false,
    kicker: f.place,
    headline,
    second,
    text,
    rows,
    fine: financedAny ? FINE + RATES : FINE,
    sources: financedAny ? RATE_SOURCES : [],
  };
}
