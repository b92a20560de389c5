// Test help for joins: catalog items by id, a join between two placed things and the context the
// join figures read.
import { createCatalog, type Catalog } from '../catalog';
import type { CatalogItem } from '../types';
import { partLine } from './parts';
import { joinId, type Join, type JoinContext, type JoinKind } from './types';

let catalog: Catalog | null = null;

/** The stock catalog's item; a missing id fails the test that asked for it. */
export function catalogItem(id: string): CatalogItem {
  catalog ??= createCatalog();
  const it = catalog.byId.get(id);
  if (!it) throw new Error(id);
  return it;
}

/** A 2 m join of `kind` from one placed thing to another, with one part. */
export function testJoin(kind: JoinKind, from: string, to: string): Join {
  return {
    id: joinId(kind, from, to),
    kind,
    from,
    to,
    lenM: 2,
    parts: [partLine('pv10', 1)],
    label: kind,
    hours: 0,
  };
}

/** The placed things by id and their joins, at 4.5 sun hours and 30 inches of rain. */
export function joinContext(items: Record<string, CatalogItem>, joins: Join[]): JoinContext {
  return { items: new Map(Object.entries(items)), joins, psh: 4.5, rainIn: 30 };
}
