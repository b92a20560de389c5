// What the card's own choices add to the roadmap: the startup of each land income picked and the
// tools not yet had. They go in as priced things beside the lot's, so every figure drawn from the
// roadmap (cash to move in, the money summary, a village's shares) counts them.
import type { CatalogItem } from '../../types';
import { INCOME_OPTIONS } from '../helpers/income-table';
import { toolKits, toolsToGet } from '../helpers/tools';
import type { ToolKit } from '../helpers/tools-table';
import type { PlacedForRoad } from '../roadmap';
import type { MoveInputs } from '../types';
import type { DeployHost } from './host';

/** A priced thing of the card's choices; no builder, so no model, chores or shipping group. */
function choiceItem(
  id: string,
  name: string,
  price: number,
  category: CatalogItem['category'],
): PlacedForRoad {
  return {
    item: {
      id,
      name,
      price: Math.round(price),
      category,
      builder: '',
      specs: {},
      inputs: [],
      outputs: [],
      source: 'plan',
    },
  };
}

/** The kits the things on the lot (and a drawn fence) call for. */
export function kitsOf(placed: readonly PlacedForRoad[], fenceDrawn: boolean): ToolKit[] {
  return toolKits(new Set(placed.map((p) => p.item.builder)), fenceDrawn);
}

/** The income startups picked and the tools still to get, as roadmap things. */
export function planExtras(
  placed: readonly PlacedForRoad[],
  inputs: Pick<MoveInputs, 'income' | 'myTools' | 'mode'>,
  fenceDrawn: boolean,
): PlacedForRoad[] {
  if (inputs.mode === 'retrofit') return [];
  const out: PlacedForRoad[] = [];
  for (const pick of inputs.income ?? []) {
    const def = INCOME_OPTIONS.find((d) => d.id === pick.id);
    const startup = def ? def.startup * pick.units : 0;
    if (def && startup > 0)
      out.push(
        choiceItem(
          `income:${def.id}`,
          `${def.name}: startup for ${pick.units} ${def.unit}`,
          startup,
          'Food',
        ),
      );
  }
  for (const t of toolsToGet(kitsOf(placed, fenceDrawn), inputs.myTools))
    out.push(choiceItem(t.id, t.name, t.price, 'Landscape'));
  return out;
}

/** The designer's host with the card's choices added to the things it prices. */
export function withPlanExtras(host: DeployHost, inputs: () => MoveInputs): DeployHost {
  const wrapped = Object.create(host) as DeployHost;
  wrapped.scene = () => {
    const placed = host.scene();
    return [...placed, ...planExtras(placed, inputs(), host.fenceDrawn?.() ?? false)];
  };
  return wrapped;
}
