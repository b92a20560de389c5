// The drawn paths, fences and drip lines as cost items for the move-plan sheet: each line of a
// drawing's take-off becomes one item; a drawing of work alone becomes one item of hours.
import type { CatalogItem } from '../types';
import type { DrawnBuild } from '../design/types';

/** One line of a drawing's take-off: what to buy for it. */
export interface TakeoffLine {
  name: string;
  qty: number;
  unit: string;
  price: number;
  url?: string;
  /** A word on the line ("$20-70 by town"). */
  note?: string;
}

/** What the drawing tools work out for one drawing. */
export interface DrawingTakeoff {
  /** "<path type name> path", the fence type's name, or "Drip irrigation". */
  title: string;
  /** Drip lines and garden fences count as Food, the rest as Landscape. */
  food: boolean;
  lines: TakeoffLine[];
  hours: number;
}

/** The cost items of the drawings; a drawing the take-off cannot read gives none. */
export function buildItems(
  builds: readonly DrawnBuild[],
  takeoff: (build: DrawnBuild) => DrawingTakeoff | null,
): { item: CatalogItem }[] {
  const out: { item: CatalogItem }[] = [];
  for (const b of builds) {
    const t = takeoff(b);
    if (!t) continue;
    const id = typeof b.id === 'string' || typeof b.id === 'number' ? String(b.id) : '';
    const base = {
      category: t.food ? ('Food' as const) : ('Landscape' as const),
      builder: 'crate',
      specs: {},
      inputs: [],
      outputs: [],
      io: { inputs: [], outputs: [] },
      source: 'build',
    };
    t.lines.forEach((line, n) => {
      const item: CatalogItem = {
        ...base,
        id: `build:${id}:${n}`,
        name: `${t.title}: ${line.name} (${line.qty} ${line.unit})`,
        price: line.price,
        diyHours: n === 0 ? t.hours : 0,
      };
      if (line.url) item.affiliate_url = line.url;
      out.push({ item });
    });
    if (t.lines.length === 0 && t.hours > 0) {
      out.push({
        item: {
          ...base,
          id: `build:${id}:labor`,
          name: `${t.title} (work only)`,
          price: 0,
          diyHours: t.hours,
        },
      });
    }
  }
  return out;
}
