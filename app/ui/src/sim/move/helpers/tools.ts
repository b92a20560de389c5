// Which tool kits a plan needs, and the tools still to get as roadmap items.
import { KIT_BUILDERS, TOOL_KITS, type ToolDef, type ToolKit } from './tools-table';

/**
 * The kits the lot calls for: garden for beds or market rows, building for homes, sheds, coops,
 * decks and beds, fencing for a drawn fence or animals that need one, firewood for wood heat.
 */
export function toolKits(builders: ReadonlySet<string>, fenceDrawn: boolean): ToolKit[] {
  return TOOL_KITS.filter(
    (kit) =>
      (kit.id === 'fence' && fenceDrawn) || KIT_BUILDERS[kit.id].some((b) => builders.has(b)),
  );
}

/** A tool to get as a roadmap item: bought at its price, or rented for a day. */
export interface ToolItem {
  id: string;
  name: string;
  price: number;
}

/** The roadmap item for a tool not had. */
export function toolItem(t: ToolDef): ToolItem {
  return t.price !== undefined
    ? { id: `tool:${t.id}`, name: `Tool: ${t.name}`, price: t.price }
    : { id: `tool:${t.id}`, name: `Rent: ${t.name}, 1 day`, price: t.rent ?? 0 };
}

/** The tools of the kits not ticked as had, as roadmap items. */
export function toolsToGet(kits: readonly ToolKit[], have: readonly string[] = []): ToolItem[] {
  return kits.flatMap((k) => k.tools.filter((t) => !have.includes(t.id)).map(toolItem));
}
