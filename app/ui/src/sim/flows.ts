// The flow vocabulary: the thirteen flows, io line helpers, the text-to-flow
// fallback for items without io lines, and the quantity texts.
import type { FlowId, IoLine, ItemIo } from './types';
import { FLOW_ICON_PATHS } from './icons';

/** Flow ids in port and legend order. */
export const FLOW_IDS: readonly FlowId[] = [
  'electricity',
  'water',
  'sunlight',
  'wind',
  'heat',
  'gas',
  'fuel',
  'food',
  'compost',
  'greywater',
  'blackwater',
  'shelter',
  'labor',
];

export interface FlowInfo {
  label: string;
  unit: string;
  color: string;
  /** SVG path data of the flow's 24 × 24 line icon. */
  icon: string;
}

const BASE: Record<FlowId, Omit<FlowInfo, 'icon'>> = {
  electricity: { label: 'Electricity', unit: 'Wh/day', color: '#E8B64C' },
  water: { label: 'Water', unit: 'gal/day', color: '#6FA9C9' },
  sunlight: { label: 'Sunlight', unit: 'peak sun h', color: '#F2C46B' },
  wind: { label: 'Wind', unit: 'mph', color: '#9DCFE0' },
  heat: { label: 'Heat', unit: 'BTU/h', color: '#E8843A' },
  gas: { label: 'Gas', unit: 'lb/day', color: '#E07B39' },
  fuel: { label: 'Wood / fuel', unit: 'lb/day', color: '#C49A6C' },
  food: { label: 'Food', unit: 'kcal/day', color: '#7DB45A' },
  compost: { label: 'Compost', unit: 'lb/day', color: '#A0794F' },
  greywater: { label: 'Greywater', unit: 'gal/day', color: '#9BA29E' },
  blackwater: { label: 'Humanure', unit: 'lb/day', color: '#9A8F80' },
  shelter: { label: 'Shelter', unit: 'people', color: '#D98A64' },
  labor: { label: 'Labor', unit: 'h/day', color: '#E3D6B8' },
};

export const FLOWS = Object.fromEntries(
  (Object.keys(BASE) as FlowId[]).map((id) => [id, { ...BASE[id], icon: FLOW_ICON_PATHS[id] }]),
) as Record<FlowId, FlowInfo>;

/** Solar panels of W watts: about three watt-hours a day per watt. */
export function solarLine(watts: number): IoLine {
  return { flow: 'electricity', perDay: 3 * watts, unit: 'Wh/day', label: 'Solar power' };
}

/** Rain off A square metres of roof at 40 in a year. */
export function rainLine(m2: number): IoLine {
  return {
    flow: 'water',
    perDay: Math.round(m2 * 0.59),
    unit: 'gal/day',
    label: 'Rain catchment',
    note: 'at 40 in/yr rain',
  };
}

/** Ordered text-to-flow rules; the first match wins. */
export const TEXT_FLOW_RULES: readonly [RegExp, FlowId][] = [
  [/grey ?water|gray ?water/i, 'greywater'],
  [/black ?water|humanure|sewage|waste ?water|urine/i, 'blackwater'],
  [/electric|power|battery|\bdc\b|\bac\b/i, 'electricity'],
  [/solar|sun/i, 'sunlight'],
  [/wind/i, 'wind'],
  [/propane|butane|biogas|cooking gas|natural gas|\bgas\b|lpg/i, 'gas'],
  [/wood|firewood|fuel|diesel|gasoline|pellet|charcoal|biomass|tree/i, 'fuel'],
  [/heat|warmth|thermal|btu/i, 'heat'],
  [/water|rain|well|spring|catchment|refill|irrigation/i, 'water'],
  [/compost|fertili[sz]er|manure|scraps|peat|cover material|organic|mulch|soil/i, 'compost'],
  [/food|veg|egg|meal|fruit|meat|milk|honey|feed|herb|crop|cold storage|produce|mushroom/i, 'food'],
  [/shelter|living|sleep|storage|shade|windbreak|space/i, 'shelter'],
  [/labor|labour|work|maintenance|time/i, 'labor'],
];

/** The flow a plain word names, or undefined. */
export function flowOfText(text: string): FlowId | undefined {
  const t = text.toLowerCase().replace(/[-_]/g, ' ');
  for (const [re, flow] of TEXT_FLOW_RULES) if (re.test(t)) return flow;
  return undefined;
}

function linesOfTexts(texts: readonly string[]): IoLine[] {
  const out: IoLine[] = [];
  const seen = new Set<string>();
  for (const raw of texts) {
    const flow = flowOfText(String(raw));
    if (!flow) continue;
    const spaced = String(raw).replace(/[-_]/g, ' ');
    const label = spaced.charAt(0).toUpperCase() + spaced.slice(1);
    const key = flow + '\u0000' + label.toLowerCase();
    if (seen.has(key)) continue;
    seen.add(key);
    out.push(label === FLOWS[flow].label ? { flow } : { flow, label });
  }
  return out;
}

/** Io lines guessed from an item's plain input and output words. */
export function ioFromText(inputs: readonly string[], outputs: readonly string[]): ItemIo {
  return { inputs: linesOfTexts(inputs), outputs: linesOfTexts(outputs) };
}

export function flowLabel(line: IoLine): string {
  return line.label ?? FLOWS[line.flow].label;
}

export function flowUnit(line: IoLine): string {
  return line.unit ?? FLOWS[line.flow].unit;
}

const usd0 = new Intl.NumberFormat('en-US', { maximumFractionDigits: 0 });

/** A number as quantity text: whole numbers with separators from 100 on, one decimal below. */
export function qtyNumber(value: number): string {
  if (Math.abs(value) >= 100) return usd0.format(Math.round(value));
  const r = Math.round(value * 10) / 10;
  return String(Object.is(r, -0) ? 0 : r);
}

/** Value and unit joined by a blank; "beds" becomes "bed" for exactly 1. */
export function qtyText(value: number, unit: string): string {
  const n = qtyNumber(value);
  if (!unit) return n;
  return n + ' ' + (unit === 'beds' && n === '1' ? 'bed' : unit);
}

/** The quantity text of a line, empty when its amount is unknown. */
export function flowQty(line: IoLine): string {
  if (line.perDay === undefined) return '';
  return qtyText(line.perDay, flowUnit(line));
}

/** A mini chip's quantity: the quantity text without "/day". */
export function flowQtyShort(line: IoLine): string {
  return flowQty(line).replace('/day', '');
}

/** A flow chip's tooltip: flow label, line label when different, quantity and note, joined by " · ". */
export function flowTip(line: IoLine): string {
  const flow = FLOWS[line.flow].label;
  const label = flowLabel(line);
  return [flow, label !== flow ? label : '', flowQty(line), line.note ?? '']
    .filter(Boolean)
    .join(' · ');
}
