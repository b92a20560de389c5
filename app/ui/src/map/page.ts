// The map page around the canvas: its stage with the head, country select, metric picker, scale,
// region focus, legend, tooltip, zoom panel and note, built before the shapes load.
import { accentText, el, figureLabel, isBrowser, loadingIndicator } from '../lib';
import { listCountries, type Country } from './intl';
import { legendPanel } from './legend';
import { showCountry, type MapMode } from './settings';
import { StageTooltip, TOOLTIP_GUESS } from './tooltip';
import { mapIconButton, zoomPanel } from './zoom-panel';

const HEADING_US = 'Where could you *live freely?*';
const PREVIEW_NOTE = 'Sample data · preview of the 2026 pack';
export const WORDS = { region: 'state', regions: 'states', areas: 'counties' };
export const WORLD = 'world';

/** The country select: the US, the whole world and, once the index loads, the other countries. */
export function countrySelect(
  current: string,
  countries: () => Promise<readonly { code: string; name: string }[]> = listCountries,
): HTMLSelectElement {
  const select = el(
    'select',
    {
      class: 'select country-select',
      'aria-label': 'Country',
      onchange: (e: Event) => showCountry((e.target as HTMLSelectElement).value),
    },
    el('option', { value: 'us' }, 'United States'),
    el('option', { value: WORLD }, 'Whole world'),
  );
  select.value = current;
  countries().then(
    (list) => {
      if (list.length === 0) return;
      select.append(
        el(
          'optgroup',
          { label: 'More countries' },
          list.map((c) => el('option', { value: c.code }, c.name)),
        ),
      );
      select.value = current;
    },
    () => undefined,
  );
  return select;
}

/** "Where could you *live freely* in the United Kingdom?" */
export function countryHeading(name: string): string {
  return (
    'Where could you *live freely* in ' + (name === 'United Kingdom' ? 'the ' : '') + name + '?'
  );
}

/** What the map page's controls ask of the view. */
/** The stage a map view draws on, showing its loader until the first paint. */
export function mapStage(loader: HTMLElement): HTMLElement {
  return el('div', { class: 'map-stage is-loading', dataset: { view: 'SolvaneMap' } }, loader);
}

/** The map's head: the figure label, the heading (its accent marked) and the tool bar. */
export function mapHead(heading: string, toolbar: HTMLElement): HTMLElement {
  return el(
    'header',
    { class: 'map-head' },
    el(
      'div',
      { class: 'map-titles' },
      figureLabel(3, 'Solvane Map'),
      el('h1', { class: 'map-title' }, accentText(heading)),
    ),
    toolbar,
  );
}

export interface MapPageActions {
  setMode(mode: MapMode): void;
  setFocus(code: string): void;
  zoomBy(factor: number): void;
}

/** The words a country's map uses for its regions and areas. */
export type MapWords = typeof WORDS;

/** The map page's parts. */
export type MapPage = ReturnType<typeof mapPage>;

/** The map page: its stage with the head, metric picker, scale, focus, legend, zoom and note. */
export function mapPage(
  country: Country | null,
  words: MapWords,
  countryCode: string,
  actions: MapPageActions,
) {
  const loader = loadingIndicator('Loading the map');
  const stage = mapStage(loader);
  const metricButton = el('button', {
    type: 'button',
    class: 'map-btn metric-btn',
    'aria-haspopup': 'listbox',
    'aria-expanded': 'false',
  });
  const metricList = el('div', {
    class: 'metric-list',
    role: 'listbox',
    'aria-label': 'Metric',
    hidden: true,
  });
  const picker = el('div', { class: 'metric-picker' }, metricButton, metricList);
  const modeButtons = (['linear', 'quantile'] as const).map((mode) =>
    el(
      'button',
      {
        type: 'button',
        role: 'radio',
        class: 'seg-btn',
        dataset: { mode },
        onclick: () => actions.setMode(mode),
      },
      mode === 'linear' ? 'Linear' : 'Quantile',
    ),
  );
  const scaleControl = el(
    'div',
    { class: 'seg scale-control', role: 'radiogroup', 'aria-label': 'Scale' },
    modeButtons,
  );
  const focusLabel = country ? 'Focus ' + words.region : 'Focus state';
  const focusSelect = el('select', {
    class: 'select focus-select',
    'aria-label': focusLabel,
    onchange: () => actions.setFocus(focusSelect.value),
  });
  const toolbar = el(
    'div',
    { class: 'map-toolbar' },
    countrySelect(countryCode),
    picker,
    scaleControl,
    focusSelect,
  );
  const header = mapHead(country ? countryHeading(country.name) : HEADING_US, toolbar);
  const legendBox = legendPanel();
  const legend = legendBox.element;
  const tooltip = new StageTooltip(stage, TOOLTIP_GUESS);
  const zoom = zoomPanel(
    (factor) => actions.zoomBy(factor),
    () => actions.setFocus(''),
    mapIconButton('Zoom out to the world', 'globe', () => showCountry(WORLD)),
  );
  const credits = el('span', { class: 'map-credits' });
  const noteText = country
    ? country.name + ' · 2026 guide data · ' + words.region + ' averages'
    : isBrowser
      ? PREVIEW_NOTE
      : null;
  const note = el(
    'div',
    { class: 'map-note' },
    noteText ? el('span', { class: 'map-note-text' }, noteText) : null,
    credits,
  );
  // Says where the keyboard is on the map.
  const announcer = el('p', { class: 'sr-only', 'aria-live': 'polite' });
  stage.append(header, legend, zoom, note, tooltip.element, announcer);
  return {
    loader,
    stage,
    metricButton,
    metricList,
    picker,
    modeButtons,
    scaleControl,
    focusSelect,
    header,
    legend,
    showLegend: legendBox.show,
    tooltip,
    zoom,
    credits,
    note,
    announcer,
  };
}
