// The designer's garden display: a garden plan drawn growing on the lot on a chosen day, in the
// placed beds and market rows, else in strips and grow bags beside the main home.
import type { Object3D } from 'three';
import { GardenGrow } from '../garden/grow';
import type { GardenPlan } from '../garden/plan';
import type { GroundLayer } from '../terrain/layer';
import { mainHomeOf, type HomeLot } from './main-home';

/** What the garden display reads of the designer (named here, so the designer imports no circle). */
export interface GrowHost extends HomeLot {
  readonly world: { readonly items: Object3D; readonly half: number };
  readonly ground: Pick<GroundLayer, 'groundY'>;
  later(ms: number, fn: () => void): unknown;
  requestRender(): void;
}

/** Redraws wait this long so a run of scene syncs draws once. */
export const GROW_REFRESH_MS = 60;
const ROW_PAST_BEDS_M = 2.2;
const ROW_BEFORE_HOME_M = 6.5;
const BAGS_BEFORE_HOME_M = 1.6;
const DEFAULT_HALF_DEPTH_M = 3;
const STRIP_EDGE_M = 6;
const STRIP_MIN_M = 6;

/** The garden display as a part of the designer: redrawn shortly after every change while shown. */
export class GrowShow {
  plan: GardenPlan | null = null;
  day: number | null = null;
  display: GardenGrow | null = null;
  private waiting = false;

  constructor(private readonly app: GrowHost) {}

  /** Shows a plan on a day at once (no day hides it). */
  showGrow(plan: GardenPlan | null, day: number | null): void {
    this.plan = plan;
    this.day = day;
    this.drawGrow();
  }

  /** Redraws shortly (after every scene sync while a day is shown). */
  refreshGrow(): void {
    if (this.waiting || this.day === null) return;
    this.waiting = true;
    this.app.later(GROW_REFRESH_MS, () => {
      this.waiting = false;
      this.drawGrow();
    });
  }

  /** Draws the display now; answers the number of pieces. */
  drawGrow(): number {
    const app = this.app;
    if (!this.plan || this.day === null) {
      this.display?.clear();
      app.requestRender();
      return 0;
    }
    const parent = app.world.items.parent ?? app.world.items;
    this.display ??= new GardenGrow(parent, (x, z) => app.ground.groundY(x, z));
    const beds: Object3D[] = [];
    const rows: Object3D[] = [];
    for (const p of app.state.items) {
      const obj = app.objects.get(p.uid);
      if (!obj) continue;
      if (p.id === 'marketrow') rows.push(obj);
      else if (app.catalog.byId.get(p.id)?.builder === 'bed') beds.push(obj);
    }
    const home = mainHomeOf(app);
    const homeObj = home ? app.objects.get(home.uid) : undefined;
    const homeX = homeObj?.position.x ?? 0;
    const front = (homeObj?.position.z ?? 0) + (home ? home.halfD : DEFAULT_HALF_DEPTH_M);
    const rowSpot =
      beds.length > 0
        ? {
            x: beds.reduce((s, b) => s + b.position.x, 0) / beds.length,
            z: Math.max(...beds.map((b) => b.position.z)) + ROW_PAST_BEDS_M,
          }
        : { x: homeX, z: front + ROW_BEFORE_HOME_M };
    const bagSpot = { x: homeX, z: front + BAGS_BEFORE_HOME_M };
    const strip = Math.max(STRIP_MIN_M, 2 * app.world.half - STRIP_EDGE_M);
    const pieces = this.display.show(this.plan, this.day, beds, rows, rowSpot, bagSpot, strip);
    app.requestRender();
    return pieces;
  }

  changed(): void {
    this.refreshGrow();
  }

  dispose(): void {
    this.display?.dispose();
    this.display = null;
  }
}
