// An item's io lines with its system figures worked out for the site: the same functions Solvane
// Math and the flow graph count with, so the inspector, the math panel, the flow diagram and the
// plan never give two answers for one thing. The io table's own figures for these lines are
// written for a typical site; these take their place.
import type { CatalogItem, IoLine, ItemIo } from './types';
import { ioOf } from './catalog';
import { flowLabel, flowUnit } from './flows';
import { itemGenWh, rainCatchGalYr, waterGal, type SiteFigures } from './solvane';

const DAYS_PER_YEAR = 365;
/** The note of a power draw the daily load leaves out. */
export const UNCOUNTED_DRAW = 'not in the daily power total';
/** Food from a bed or greenhouse whose io line gives no daily figure, kcal a day. */
const GROWER_KCAL: Record<string, number> = { bed: 25, greenhouse: 90 };

/** The labels of the lines that carry generated power. */
const GEN_LABELS = new Set(['Solar power', 'Wind power', 'Hydro power']);

/** The food a Food item gives, kcal a day, or undefined when it has no daily figure. */
export function foodKcalDay(item: CatalogItem, line: IoLine | undefined): number | undefined {
  if (item.category !== 'Food') return undefined;
  if (item.specs?.kcalDay !== undefined) return item.specs.kcalDay;
  if (line && flowUnit(line) === 'kcal/day' && line.perDay !== undefined) return line.perDay;
  return Object.hasOwn(GROWER_KCAL, item.builder) ? GROWER_KCAL[item.builder] : undefined;
}

/** Rain an item's roof catches a day at the site, gallons. */
export function roofCatchGalDay(roofM2: number, rainfall: number): number {
  return rainCatchGalYr(roofM2, rainfall) / DAYS_PER_YEAR;
}

const isGenLine = (l: IoLine): boolean =>
  l.flow === 'electricity' && flowUnit(l) === 'Wh/day' && GEN_LABELS.has(flowLabel(l));
const isRainLine = (l: IoLine): boolean => l.flow === 'water' && flowLabel(l) === 'Rain catchment';
const isStoreLine = (l: IoLine, unit: string): boolean =>
  flowUnit(l) === unit && l.perDay !== undefined;

function outputs(item: CatalogItem, lines: readonly IoLine[], site: SiteFigures): IoLine[] {
  const s = item.specs ?? {};
  const gen = itemGenWh(item, site.psh);
  const out: IoLine[] = [];
  let heatSet = false;
  let foodSet = false;
  for (const l of lines) {
    if (isGenLine(l)) {
      // A thing without a generating figure generates nothing, whatever its line says.
      if (gen > 0) out.push({ ...l, perDay: gen });
    } else if (isRainLine(l)) {
      if (s.roofM2)
        out.push({
          ...l,
          perDay: roofCatchGalDay(s.roofM2, site.rainfall),
          note: `at ${site.rainfall} in/yr rain`,
        });
    } else if (l.flow === 'electricity' && isStoreLine(l, 'Wh stored') && s.wh) {
      out.push({ ...l, perDay: s.wh });
    } else if (l.flow === 'water' && isStoreLine(l, 'gal stored') && s.gallons) {
      out.push({ ...l, perDay: waterGal(item) });
    } else if (l.flow === 'heat' && s.btu && !heatSet && l.perDay !== undefined) {
      // Its rated heat output, the figure the heat check counts.
      out.push({ ...l, perDay: s.btu });
      heatSet = true;
    } else if (l.flow === 'food' && !foodSet && foodKcalDay(item, l) !== undefined) {
      out.push({ ...l, perDay: foodKcalDay(item, l), unit: 'kcal/day' });
      foodSet = true;
    } else out.push(l);
  }
  // What the math counts shows even where the io table has no line for it.
  if (gen > 0 && !out.some(isGenLine))
    out.push({ flow: 'electricity', perDay: gen, unit: 'Wh/day', label: 'Solar power' });
  if (s.wh && !out.some((l) => isStoreLine(l, 'Wh stored')))
    out.push({ flow: 'electricity', perDay: s.wh, unit: 'Wh stored', label: 'Battery' });
  if (waterGal(item) > 0 && !out.some((l) => l.flow === 'water' && isStoreLine(l, 'gal stored')))
    out.push({ flow: 'water', perDay: waterGal(item), unit: 'gal stored', label: 'Tank' });
  if (s.btu && !heatSet) out.push({ flow: 'heat', perDay: s.btu, unit: 'BTU/h', label: 'Heat' });
  if (s.roofM2 && !out.some(isRainLine))
    out.push({
      flow: 'water',
      perDay: roofCatchGalDay(s.roofM2, site.rainfall),
      unit: 'gal/day',
      label: 'Rain catchment',
      note: `at ${site.rainfall} in/yr rain`,
    });
  return out;
}

function inputs(item: CatalogItem, lines: readonly IoLine[], site: SiteFigures): IoLine[] {
  const s = item.specs ?? {};
  const out: IoLine[] = [];
  let loadSet = false;
  for (const l of lines) {
    if (l.flow === 'sunlight' && (l.perDay !== undefined || s.watts))
      out.push({ ...l, perDay: site.psh, unit: 'peak sun h' });
    else if (l.flow === 'electricity' && flowUnit(l) === 'Wh/day' && s.loadWhDay && !loadSet) {
      out.push({ ...l, perDay: s.loadWhDay });
      loadSet = true;
    } else if (l.flow === 'electricity' && flowUnit(l) === 'Wh/day') {
      // A draw the item's entry gives no daily load for (an optional element) is left out of the
      // power check: its line says so instead of showing a figure no total counts.
      out.push({ ...l, perDay: undefined, note: UNCOUNTED_DRAW });
    } else out.push(l);
  }
  if (s.loadWhDay && !loadSet)
    out.push({ flow: 'electricity', perDay: s.loadWhDay, unit: 'Wh/day', label: 'Power' });
  return out;
}

/** The item's io lines with its generation, catch, storage, load, heat and food for the site. */
export function siteIo(item: CatalogItem, site: SiteFigures): ItemIo {
  const io = ioOf(item);
  return { inputs: inputs(item, io.inputs, site), outputs: outputs(item, io.outputs, site) };
}
