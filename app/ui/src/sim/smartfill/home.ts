// The home smart fill and the move plan work on: the selected dwelling, else the household's own
// home (a home kind no family owns), else the first home kind, else the first dwelling.
import type { Catalog } from '../catalog';
import type { DesignLayout } from '../design/types';
import { mainHomeIds } from '../land/homes';
import { isClass } from '../rules/classes';
import type { CatalogItem } from '../types';

/** A dwelling: a home of the rules' home class. */
export const isDwelling = (item: CatalogItem | undefined): boolean =>
  !!item && isClass(item, 'home');

/** The home smart fill works on: the selected dwelling, else the household's own home, else any. */
export function mainHomeUid(
  state: DesignLayout,
  catalog: Pick<Catalog, 'byId'>,
  selected: string | null,
): string | null {
  const itemOf = (id: string) => catalog.byId.get(id);
  const sel = selected ? state.items.find((p) => p.uid === selected) : undefined;
  if (sel && isDwelling(itemOf(sel.id))) return sel.uid;
  const dwellings = state.items.filter((p) => isDwelling(itemOf(p.id)));
  const kinds = mainHomeIds();
  const kind = dwellings.filter((p) => kinds.has(p.id));
  return (kind.find((p) => !p.owner) ?? kind[0] ?? dwellings[0])?.uid ?? null;
}
