// The guide's small words: numbers spelled out, plurals, money, how long the water lasts and when
// the move can happen.
import { joinNames } from '../move/figures';

const NUMBER_WORDS = [
  'zero',
  'one',
  'two',
  'three',
  'four',
  'five',
  'six',
  'seven',
  'eight',
  'nine',
  'ten',
  'eleven',
  'twelve',
];

/** Money from this rounded amount reads in whole thousands. */
const THOUSANDS_FROM = 10_000;
const DAYS_A_YEAR = 365.25;
const DAYS_A_MONTH = 30.44;
/** Under this many days the move is "in a few weeks". */
const FEW_WEEKS_DAYS = 21;
/** Gallons a person uses a day for the water beat's duration. */
const GALLONS_A_PERSON_DAY = 10;

export const listed = joinNames;

/** 0 to 12 as words, other numbers as en-US digits. */
export function numberWord(n: number): string {
  return Number.isInteger(n) && n >= 0 && n < NUMBER_WORDS.length
    ? NUMBER_WORDS[n]
    : n.toLocaleString('en-US', { maximumFractionDigits: 2 });
}

export const plural = (n: number) => (n === 1 ? '' : 's');

/** "<number word> <noun>s", the noun without "s" for one. */
export const countOf = (n: number, noun: string) => `${numberWord(n)} ${noun}${plural(n)}`;

/** A count of time units in speech: "a day" for one, else "three days". */
const spanOf = (n: number, unit: string) => (n === 1 ? `a ${unit}` : countOf(n, unit));

export const capitalised = (s: string) => s.charAt(0).toUpperCase() + s.slice(1);

/** "$950" below ten thousand, else whole thousands: "$13,000"; decided on the rounded amount. */
export function moneyPhrase(amount: number): string {
  const whole = Math.round(amount);
  if (whole < THOUSANDS_FROM) return '$' + whole.toLocaleString('en-US');
  return '$' + Math.round(amount / 1000).toLocaleString('en-US') + ',000';
}

/** When the household could move in, from the plan's days to go (null: unknown). */
export function moveText(days: number | null): string {
  if (days === null || !Number.isFinite(days))
    return 'Your plan shows what to change to get you here sooner.';
  if (days <= 0) return 'You could move in right away.';
  return `You could be living here ${moveWhen(days)}, and the rest gets paid off while you're here.`;
}

function moveWhen(days: number): string {
  if (days < DAYS_A_YEAR) {
    if (days < FEW_WEEKS_DAYS) return 'in a few weeks';
    return 'in about ' + spanOf(Math.max(1, Math.round(days / DAYS_A_MONTH)), 'month');
  }
  const years = Math.round((days / DAYS_A_YEAR) * 10) / 10;
  return years === 1 ? 'in about a year' : `in about ${years.toLocaleString('en-US')} years`;
}

/** How long stored water lasts a household at ten gallons a person a day. */
export function waterDuration(gallons: number, household: number): string {
  const t = gallons / (GALLONS_A_PERSON_DAY * Math.max(1, household));
  if (t < 10) return 'about ' + spanOf(Math.max(1, Math.round(t)), 'day');
  if (t < 25) return 'about ' + spanOf(Math.round(t / 7), 'week');
  if (t < 36) return 'close to a month';
  if (t < 75) return 'about ' + spanOf(Math.round(t / 30), 'month');
  return 'a few months';
}

/** Panel power in speech; null when the watts are unknown. */
export function powerPhrase(watts: number | null): string | null {
  if (watts === null || !(watts > 0)) return null;
  if (watts < 1000) return `${Math.round(watts / 10) * 10} watts`;
  const kw = Math.round(watts / 100) / 10;
  return kw === 1 ? 'one kilowatt' : `${kw.toLocaleString('en-US')} kilowatts`;
}
