// The flow graph of a design: placed things, people and outside sources joined
// by flow edges with quantities, unmet needs and surpluses marked as dangles,
// laid out in six columns for the flow diagram. The steps live in flowgraph/:
// the nodes, the allocation of each flow by its rule, the ports, the layout.
import type { FlowId } from './types';
import { climateOf, type WaterLevel } from './solvane';
import type {
  FlowNode,
  FlowTotal,
  FlowGraph,
  PlacedThing,
  FlowContext,
  Draft,
} from './flowgraph/types';
import { RULES } from './flowgraph/rules';
import { thingNodes, designHeat, personNodes, linkSunAndWind, addRain } from './flowgraph/nodes';
import { type Allocation, allocateFlow, addExtras } from './flowgraph/allocate';
import { attachPorts, pruneLoose, strip } from './flowgraph/ports';
import { layoutGraph } from './flowgraph/layout';

export type {
  DangleKind,
  FlowContext,
  FlowDangle,
  FlowEdge,
  FlowGraph,
  FlowNode,
  FlowPort,
  FlowTotal,
  NodeKind,
  PlacedThing,
} from './flowgraph/types';
export { nodeHeight } from './flowgraph/layout';

/** Builds the flow graph of the placed things and the household. */
export function buildFlowGraph(placed: readonly PlacedThing[], ctx: FlowContext): FlowGraph {
  const climate = climateOf(ctx.county);
  const psh = ctx.math.energy.psh;
  const level: WaterLevel = ctx.level ?? 'frugal';
  const d: Draft = { nodes: new Map(), edges: new Map(), dangles: [], psh };
  const hidden: string[] = [];

  const { things, personItems } = thingNodes(placed, psh, hidden);
  const household = Math.max(1, ctx.people ?? 0, personItems.length);
  const heatDesign = designHeat(placed, ctx, household, climate);
  const people = personNodes(personItems, household, level, heatDesign);
  for (const n of [...things, ...people]) d.nodes.set(n.id, n);

  linkSunAndWind(d, things);

  const cookers = things.filter(
    (n) =>
      n.item &&
      n.item.specs?.cooking &&
      (n.item.category === 'Heat & Cooking' || n.item.category === 'Shelter'),
  );
  const a: Allocation = {
    people,
    cookers,
    greyReceived: new Map(),
    ordered: [],
    producers: [],
    consumers: [],
    firm: [],
    soft: [],
    stores: [],
    parts: [],
    left: new Map(),
  };
  const totals: Partial<Record<FlowId, FlowTotal>> = {};
  for (const rule of RULES) {
    if (rule.flow === 'water') addRain(d, ctx);
    totals[rule.flow] = allocateFlow(d, a, rule);
  }

  addExtras(d, things, people);
  const edgeList = [...d.edges.values()];
  attachPorts(d, edgeList);
  pruneLoose(d, hidden);
  const kept = edgeList.filter((e) => d.nodes.has(e.from) && d.nodes.has(e.to));

  const out: FlowNode[] = [...d.nodes.values()].map(strip);
  const byNode = new Map(out.map((n) => [n.id, n]));
  const dangles = d.dangles.filter((x) => byNode.has(x.node));
  const layout = layoutGraph(out, kept, dangles);
  return {
    nodes: out,
    edges: kept,
    dangles,
    totals,
    people: out.filter((n) => n.kind === 'person'),
    hidden,
    cookers: cookers.length,
    climate,
    heatDesign,
    psh,
    bounds: layout.bounds,
    colX: layout.colX,
  };
}
