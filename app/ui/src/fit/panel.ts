// The fit sections of the county profile: off-grid systems, crops and livestock in three groups
// each (works well, possible, won't work well), with the rules' pictures.
import { el } from '../lib/dom';
import { cropsFit, livestockFit, systemsFit, type FitRecord, type FitResult } from './fit';
import './fit.css';

export const FIT_PICTURES_BASE = '/img/fit/';
export const FIT_FINE_PRINT =
  "Sun is estimated from latitude and rainfall, and wind from terrain, until measured data is in the pack. A ram pump also needs a year-round creek with a few feet of fall. Crop fits use frost months and summer heat; microclimates, irrigation and season-extenders change what's possible.";

/** Where a rule's picture comes from: the guides' flat drawing of its model. */
export function fitPictureUrl(model: string): string {
  return FIT_PICTURES_BASE + encodeURIComponent(model) + '.svg';
}

interface FitSection {
  title: string;
  subtitle: string;
  results: (record: FitRecord) => FitResult[];
}

const SECTIONS: readonly FitSection[] = [
  { title: 'Off-grid systems', subtitle: 'From climate, soil and terrain', results: systemsFit },
  { title: 'What grows here', subtitle: 'Crops and fruit for this climate', results: cropsFit },
  { title: 'Livestock', subtitle: 'Animals that suit this county', results: livestockFit },
];

interface FitGroup {
  label: string;
  tone: 'good' | 'mid' | 'bad';
  levels: readonly string[];
  wide: boolean;
}

const GROUPS: readonly FitGroup[] = [
  { label: 'Works well here', tone: 'good', levels: ['great', 'good'], wide: true },
  { label: 'Possible with care', tone: 'mid', levels: ['possible'], wide: false },
  { label: "Won't work well", tone: 'bad', levels: ['poor'], wide: false },
];

function fitTile(result: FitResult): HTMLElement {
  const rule = result.system;
  const picture = el('img', {
    class: 'fit-pic',
    alt: '',
    src: fitPictureUrl(rule.model),
    loading: 'lazy',
    decoding: 'async',
  });
  picture.addEventListener('error', () => picture.classList.add('fit-pic-none'));
  return el(
    'div',
    {
      class: 'fit-tile fit-' + (result.level ?? 'none'),
      title: rule.what,
      dataset: { rule: rule.id },
    },
    el('div', { class: 'fit-pic-box' }, picture),
    el('div', { class: 'fit-label' }, rule.label),
    el('span', { class: 'fit-plate' }, result.levelLabel),
    el('div', { class: 'fit-why' }, result.reasons.join(' · ')),
  );
}

function fitGroups(results: readonly FitResult[]): HTMLElement[] {
  return GROUPS.flatMap((group) => {
    const members = results.filter((r) => r.level !== null && group.levels.includes(r.level));
    if (members.length === 0) return [];
    return [
      el(
        'div',
        { class: 'fit-group' + (group.wide ? ' fit-group-wide' : '') },
        el(
          'div',
          { class: 'fit-group-head' },
          el('span', { class: 'fit-swatch fit-swatch-' + group.tone }),
          el('span', null, group.label),
          el('span', { class: 'fit-count' }, String(members.length)),
        ),
        el('div', { class: 'fit-tiles' }, members.map(fitTile)),
      ),
    ];
  });
}

/** The three fit sections and their fine print, for one county's row. */
export function fitPanel(county: FitRecord): HTMLElement[] {
  const sections = SECTIONS.map((s) =>
    el(
      'section',
      { class: 'dr-section fit-section' },
      el('h3', { class: 'dr-head' }, s.title),
      el('p', { class: 'dr-sub muted' }, s.subtitle),
      fitGroups(s.results(county)),
    ),
  );
  return [...sections, el('p', { class: 'fine' }, FIT_FINE_PRINT)];
}
