// The tool kits a plan needs, with prices (or a day's rent) as the stores and rental shop list
// them, and who may use each tool.
import type { Ref } from './types';

export type ToolBadge = 'kid' | 'grownup-help' | 'grownup';

export const TOOL_BADGES: Readonly<Record<ToolBadge, string>> = {
  kid: 'kid-safe',
  'grownup-help': 'with a grown-up',
  grownup: 'grown-ups only',
};

export interface ToolDef {
  id: string;
  name: string;
  /** Price to buy, dollars; absent for tools rented by the day. */
  price?: number;
  /** Rent a day, dollars. */
  rent?: number;
  badge: ToolBadge;
}

export type KitId = 'garden' | 'build' | 'fence' | 'firewood';

export interface ToolKit {
  id: KitId;
  name: string;
  why: string;
  tools: readonly ToolDef[];
}

export const TOOL_KITS: readonly ToolKit[] = [
  {
    id: 'garden',
    name: 'Garden starter',
    why: 'for the beds',
    tools: [
      {
        id: 'broadfork',
        name: 'Broadfork (loosens soil without flipping it)',
        price: 124.99,
        badge: 'grownup-help',
      },
      { id: 'fork', name: 'Spading fork', price: 46.19, badge: 'grownup-help' },
      { id: 'hoe', name: 'Action (stirrup) hoe', price: 43.99, badge: 'kid' },
      { id: 'barrow', name: 'Wheelbarrow, 6 cu ft', price: 159.99, badge: 'kid' },
      {
        id: 'tiller',
        name: 'Rear-tine tiller (rent for breaking new ground once; tilling every year hurts the soil)',
        rent: 95,
        badge: 'grownup',
      },
    ],
  },
  {
    id: 'build',
    name: 'Basic building',
    why: 'for the home, shed and beds',
    tools: [
      { id: 'drill', name: 'Cordless drill/driver kit', price: 49.97, badge: 'grownup-help' },
      { id: 'saw', name: 'Circular saw', price: 79, badge: 'grownup' },
    ],
  },
  {
    id: 'fence',
    name: 'Fencing and posts',
    why: 'for the fence and pens',
    tools: [
      { id: 'driver', name: 'T-post driver', price: 44.99, badge: 'grownup' },
      { id: 'stretcher', name: 'Fence stretcher', price: 58.49, badge: 'grownup' },
      { id: 'fencetool', name: 'Fence pliers', price: 39.99, badge: 'grownup-help' },
      { id: 'bar', name: 'Tamping and digging bar', price: 66.99, badge: 'grownup-help' },
      { id: 'auger', name: 'One-person post hole auger (rent)', rent: 65, badge: 'grownup' },
    ],
  },
  {
    id: 'firewood',
    name: 'Firewood',
    why: 'for the stove',
    tools: [
      { id: 'maul', name: 'Splitting maul, 8 lb', price: 39.98, badge: 'grownup' },
      { id: 'chainsaw', name: 'Gas chainsaw, 16 in', price: 166.1, badge: 'grownup' },
      { id: 'chaps', name: 'Chainsaw chaps (always new)', price: 97.99, badge: 'grownup' },
      { id: 'splitter', name: 'Log splitter, 37 ton (rent or share)', rent: 100, badge: 'grownup' },
    ],
  },
];

/** Builders on the lot that call for each kit. */
export const KIT_BUILDERS: Readonly<Record<KitId, readonly string[]>> = {
  garden: ['bed', 'marketrow'],
  build: ['tinyhouse', 'cabin', 'vtcottage', 'modular', 'shed', 'coop', 'deck', 'bed'],
  fence: ['goats', 'pigs', 'coop'],
  firewood: ['woodstove', 'tinystove', 'rmh', 'firewood'],
};

export const RENTAL_SOURCE: Ref = { label: 'Luckey Farmers rental shop rates (Jan 2026)' };
export const TOOL_LIBRARIES: Ref = { label: 'Share Starter: tool libraries near you' };
