// Joins as a part of the designer: the shapes of the placed things' models, the snap spots
// offered while placing or carrying, and the label that names a join beside the pointer.
import './joins.css';
import type { DesignLayout } from '../design/types';
import type { Catalog } from '../catalog';
import { itemInMode } from '../pricemode';
import type { CatalogItem } from '../types';
import { ShapeCache } from './shapes';
import { snapSpot, SNAP_REACH_M, type PanelSize, type Placed, type SnapSpot } from './snap';

/** The label follows the pointer this far right of and below it (px). */
const DOCK_DX = 16;
const DOCK_DY = 18;

/** What the joins use of the designer. */
export interface JoinsApp {
  readonly catalog: Catalog;
  readonly root: HTMLElement;
  readonly doc: { state: DesignLayout };
  /** Models whose detailed form has just arrived are told here. */
  readonly detailListeners: Set<(model: string) => void>;
  /** A roof-mounted panel's size on a roof, when the item mounts on roofs. */
  roofPanel?(item: CatalogItem): PanelSize | null | undefined;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
}

export class Joins {
  readonly shapes = new ShapeCache();
  private readonly dock: HTMLElement;
  private readonly onDetail = (model: string): void => this.shapes.drop(model);

  constructor(private readonly app: JoinsApp) {
    this.dock = app.q('.sim-dock-label');
    app.detailListeners.add(this.onDetail);
  }

  /** The placed things with their effective catalog items. */
  jplaced(): Placed[] {
    return this.app.doc.state.items.flatMap((p) => {
      const item = itemInMode(this.app.catalog, p.id);
      return item ? [{ uid: p.uid, item, x: p.x, z: p.z, rot: p.rot }] : [];
    });
  }

  /** Where a thing being placed (uid null) or carried would join a neighbour near (x, z). */
  snap(moving: { uid: string | null; id: string }, x: number, z: number): SnapSpot | null {
    const item = itemInMode(this.app.catalog, moving.id);
    if (!item) return null;
    const carried = new Set<string>(moving.uid ? [moving.uid] : []);
    // things riding on the carried one move with it: they are no neighbours
    for (const p of this.app.doc.state.items)
      if (p.mount && carried.has(p.mount.on)) carried.add(p.uid);
    const others = this.jplaced().filter((p) => !carried.has(p.uid));
    return snapSpot(
      { uid: moving.uid, item },
      others,
      this.shapes.shapeOf,
      x,
      z,
      SNAP_REACH_M,
      (it) => this.app.roofPanel?.(it),
    );
  }

  /** Shows a label by the pointer; an empty text hides it. */
  showDock(text: string, x = 0, y = 0): void {
    if (!text) {
      this.dock.hidden = true;
      return;
    }
    const r = this.app.root.getBoundingClientRect();
    this.dock.textContent = text;
    this.dock.style.left = `${x - r.left + DOCK_DX}px`;
    this.dock.style.top = `${y - r.top + DOCK_DY}px`;
    this.dock.hidden = false;
  }

  dispose(): void {
    this.app.detailListeners.delete(this.onDetail);
    this.dock.hidden = true;
  }
}

/** The joins part of a designer. */
export function createJoins(app: JoinsApp): { joins: Joins; dispose(): void } {
  const joins = new Joins(app);
  return { joins, dispose: () => joins.dispose() };
}

/** The joins of a designer, when that part is present. */
export function joinsOf(app: { parts: ReadonlyMap<string, unknown> }): Joins | undefined {
  return (app.parts.get('joins') as { joins?: Joins } | undefined)?.joins;
}
