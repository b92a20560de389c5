// The flow graph's types: what the graph holds, and the node and draft it is built from.
import type { CatalogItem, CountyClimate, FlowId } from '../types';
import type { ClimateSummary, PersonNeeds, SolvaneMathResult, WaterLevel } from '../solvane';

export type NodeKind = 'item' | 'person' | 'env' | 'market' | 'sink';
export type DangleKind = 'short' | 'spare' | 'unrouted';

export interface FlowPort {
  flow: FlowId;
  side: 'in' | 'out';
  label: string;
  qty?: number;
  unit: string;
  status?: DangleKind;
}

export interface FlowNode {
  id: string;
  uid?: string;
  itemId?: string;
  builder?: string;
  kind: NodeKind;
  name: string;
  sub: string;
  col: number;
  glyph: FlowId | 'person' | 'market';
  person?: PersonNeeds;
  ghost?: boolean;
  ins: FlowPort[];
  outs: FlowPort[];
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface FlowEdge {
  id: string;
  from: string;
  to: string;
  flow: FlowId;
  qty?: number;
  unit: string;
  hauled?: boolean;
  label?: string;
  back?: boolean;
  lane?: number;
}

export interface FlowDangle {
  node: string;
  side: 'in' | 'out';
  flow: FlowId;
  qty: number;
  unit: string;
  kind: DangleKind;
  text: string;
}

export interface FlowTotal {
  flow: FlowId;
  unit: string;
  produced: number;
  market: number;
  demand: number;
  short: number;
  spare: number;
  storage: number;
  storageUnit: string;
  consumers: number;
}

export interface FlowGraph {
  nodes: FlowNode[];
  edges: FlowEdge[];
  dangles: FlowDangle[];
  totals: Partial<Record<FlowId, FlowTotal>>;
  people: FlowNode[];
  hidden: string[];
  cookers: number;
  climate: ClimateSummary;
  heatDesign: number;
  psh: number;
  bounds: { x0: number; y0: number; x1: number; y1: number };
  colX: (number | null)[];
}

export const COLUMNS = [
  'Sources',
  'Harvest',
  'Store & convert',
  'Shelter',
  'People',
  'Cycle',
] as const;

export interface PlacedThing {
  uid: string;
  item: CatalogItem;
}

export interface FlowContext {
  county?: CountyClimate | null;
  level?: WaterLevel;
  people?: number;
  math: SolvaneMathResult;
}

/** How close two amounts may be and still count as equal. */
export const EPS = 0.000001;

export interface Amount {
  qty: number;
  unit: string;
  label: string;
  soft?: boolean;
}
interface MarketEntry {
  qty?: number;
  unit: string;
  label: string;
  qtyKnown: boolean;
}

/** A node while the graph is built. */
export interface Work extends FlowNode {
  item?: CatalogItem;
  give: Map<FlowId, Amount>;
  take: Map<FlowId, Amount>;
  store: Map<FlowId, Amount>;
  market: Map<FlowId, MarketEntry>;
  serves?: number;
}

/** The graph while it is built: nodes and edges by id, and the dangles. */
export interface Draft {
  nodes: Map<string, Work>;
  edges: Map<string, FlowEdge>;
  dangles: FlowDangle[];
  psh: number;
}
