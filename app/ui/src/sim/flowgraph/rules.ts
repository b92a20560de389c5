// How each flow is allocated: its unit, whether the market makes up a shortfall, and what
// becomes of a leftover.
import type { FlowId } from '../types';

/** The unit quantities of each flow are allocated in. */
export const ALLOC_UNIT: Record<FlowId, string> = {
  electricity: 'Wh/day',
  water: 'gal/day',
  sunlight: 'peak sun h',
  wind: 'mph',
  heat: 'BTU/h',
  gas: 'lb/day',
  fuel: 'lb/day',
  food: 'kcal/day',
  compost: 'lb/day',
  greywater: 'gal/day',
  blackwater: 'lb/day',
  shelter: 'beds',
  labor: 'h/day',
};

type MarketRule = 'never' | 'store' | 'always';
type Leftover = 'spare' | 'unrouted' | 'none' | 'pile' | 'unroutedShort';

/**
 * How one flow is allocated, in allocation order: whether the market makes up a
 * shortfall (`store`: only through stores; `always`: to each consumer), what
 * becomes of a producer's leftover, and the dangle texts (`{q}` is the quantity).
 */
export interface FlowRule {
  flow: FlowId;
  market: MarketRule;
  marketLabel: string;
  leftover: Leftover;
  shortText: string | null;
  spareText: string | null;
}

export const RULES: readonly FlowRule[] = [
  {
    flow: 'electricity',
    market: 'never',
    marketLabel: '',
    leftover: 'spare',
    shortText: '{q} short',
    spareText: '+{q} spare',
  },
  {
    flow: 'greywater',
    market: 'never',
    marketLabel: '',
    leftover: 'unrouted',
    shortText: null,
    spareText: '{q} unrouted',
  },
  {
    flow: 'water',
    market: 'store',
    marketLabel: 'hauled',
    leftover: 'spare',
    shortText: '{q} short',
    spareText: '+{q} spare',
  },
  {
    flow: 'gas',
    market: 'store',
    marketLabel: 'refills',
    leftover: 'spare',
    shortText: '{q} short',
    spareText: '+{q} spare',
  },
  {
    flow: 'fuel',
    market: 'store',
    marketLabel: 'cut / delivered',
    leftover: 'none',
    shortText: '{q} short',
    spareText: null,
  },
  {
    flow: 'food',
    market: 'always',
    marketLabel: 'groceries',
    leftover: 'none',
    shortText: null,
    spareText: null,
  },
  {
    flow: 'heat',
    market: 'never',
    marketLabel: '',
    leftover: 'none',
    shortText: '{q} short',
    spareText: null,
  },
  {
    flow: 'shelter',
    market: 'never',
    marketLabel: '',
    leftover: 'spare',
    shortText: 'No bed',
    spareText: '{q} spare',
  },
  {
    flow: 'blackwater',
    market: 'never',
    marketLabel: '',
    leftover: 'unroutedShort',
    shortText: null,
    spareText: '{q} · no toilet',
  },
  {
    flow: 'compost',
    market: 'never',
    marketLabel: '',
    leftover: 'pile',
    shortText: null,
    spareText: null,
  },
  {
    flow: 'labor',
    market: 'never',
    marketLabel: '',
    leftover: 'spare',
    shortText: '{q} short',
    spareText: '{q} free',
  },
];
