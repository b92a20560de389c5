// The lot's hooks for putting things down on the ground: where a placed thing rests, the mark
// under what is carried or placed, the glow on what it would push aside, and the push itself
// with its shove, all inside the placing or carrying step's one undo step.
import type { Object3D } from 'three';
import type { DesignLayout } from '../design/types';
import type { Catalog } from '../catalog';
import type { CatalogItem } from '../types';
import type { LotHost } from '../interact/host';
import { EDGE_M } from '../interact/lot';
import { itemInMode } from '../pricemode';
import { undoKeys } from '../ui/template';
import { isMacPlatform } from '../../lib/shortcuts';
import { LotPush, shoveAt, shoveLength, type ModelBox, type PushMove } from '../terrain/lot-push';
import { PushGlow } from '../terrain/push-glow';
import type { GroundLayer } from '../terrain/layer';
import { modelBox } from '../terrain/model-base';
import type { GroundHintPaint } from '../world/world';
import type { FrameClock } from './loop';

/** What the ground hooks use of the designer. */
export interface PushHooksApp {
  readonly catalog: Catalog;
  readonly doc: { readonly state: DesignLayout };
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly ground: GroundLayer;
  readonly world: {
    readonly half: number;
    readonly items: Object3D;
    hintGround?(h: GroundHintPaint | null): void;
  };
  readonly deps: {
    readonly clock: FrameClock;
  };
  sync(): void;
  requestRender(): void;
}

export type PushHooks = Required<
  Pick<LotHost, 'restYFor' | 'groundHint' | 'planPush' | 'applyPush' | 'setPushGlow'>
> & { dispose(): void };

/** The unturned box of an item's model at its size. */
function modelBoxes(app: PushHooksApp): (id: string) => ModelBox | null {
  return (id) => {
    const item: CatalogItem | undefined = itemInMode(app.catalog, id);
    return item ? modelBox(item) : null;
  };
}

/** The ground hooks of a designer's lot. */
export function pushHooksOf(app: PushHooksApp): PushHooks {
  const boxOf = modelBoxes(app);
  const push = new LotPush({
    items: () => app.doc.state.items,
    itemOf: (id) => itemInMode(app.catalog, id),
    boxOf,
    half: () => app.world.half,
    limit: () => Math.max(0, app.world.half - EDGE_M),
  });
  const glow = new PushGlow();
  (app.world.items.parent ?? app.world.items).add(glow.group);
  let shoving: number | null = null;

  const setPushGlow = (uids: readonly string[]): void => {
    const changed = glow.set(uids, (uid) => {
      const obj = app.objects.get(uid);
      const p = app.doc.state.items.find((t) => t.uid === uid);
      const box = p && boxOf(p.id);
      return obj && box ? { obj, r: Math.hypot(box.hw, box.hd) } : null;
    });
    if (changed) app.requestRender();
  };

  /** Eases every moved thing from where it stood to where the push put it, then settles the scene. */
  const play = (moves: readonly PushMove[]): void => {
    if (shoving !== null) app.deps.clock.cancel(shoving);
    const objs = moves.flatMap((m) => {
      const o = app.objects.get(m.uid);
      return o ? [{ m, o }] : [];
    });
    const end = shoveLength(moves);
    let start: number | null = null;
    const frame = (ms: number): void => {
      start ??= ms;
      const t = (ms - start) / 1000;
      for (const { m, o } of objs) {
        const at = shoveAt(m, t);
        o.position.x = at.x;
        o.position.z = at.z;
      }
      app.requestRender();
      if (t < end) shoving = app.deps.clock.request(frame);
      else {
        shoving = null;
        app.sync();
      }
    };
    for (const { m, o } of objs) {
      o.position.x = m.fromX;
      o.position.z = m.fromZ;
    }
    shoving = app.deps.clock.request(frame);
  };

  return {
    restYFor: (id, x, z, rot) => app.ground.restYFor(id, boxOf(id), x, z, rot),
    planPush: (movers, ignore) => push.plan(movers, ignore),
    groundHint: (movers, ignore) => {
      if (!movers || movers.length === 0) {
        app.world.hintGround?.(null);
        setPushGlow([]);
        return;
      }
      const plan = push.plan(movers, ignore);
      app.world.hintGround?.(push.hint(movers, plan));
      setPushGlow(LotPush.glowing(plan));
    },
    applyPush: (uids, ignore) => {
      setPushGlow([]);
      const done = push.apply(app.doc.state.items, uids, ignore, undoKeys(isMacPlatform()).undo);
      return done && { toast: done.toast, play: () => play(done.moves) };
    },
    setPushGlow,
    dispose: () => {
      if (shoving !== null) app.deps.clock.cancel(shoving);
      glow.dispose();
    },
  };
}
