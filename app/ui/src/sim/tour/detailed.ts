// Waiting for the detailed models of everything placed, at most a time limit.
import type { Object3D } from 'three';

/** The wait the walk gives the detailed models by default (ms). */
export const DETAIL_WAIT_MS = 15_000;

/** What the wait reads of the designer. */
export interface DetailedApp {
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly world: { readonly quality: string };
  readonly deps: {
    readonly models: {
      attachDetailed(obj: Object3D, id: string, q: 'low' | 'medium' | 'high'): Promise<boolean>;
    };
    readonly timers: { set(fn: () => void, ms: number): number };
  };
  requestRender(): void;
}

/**
 * Loads the detailed version of every placed object that has one and is not yet shown, at the
 * current quality (failures ignored); resolves when all are in or at the limit, and redraws.
 */
export async function whenDetailed(app: DetailedApp, limitMs = DETAIL_WAIT_MS): Promise<void> {
  const q = app.world.quality;
  const quality = q === 'low' || q === 'high' ? q : 'medium';
  const loads = [...app.objects.values()].map((obj) => {
    const model = (obj.userData as { simModel?: string }).simModel;
    if (!model) return Promise.resolve(false);
    return app.deps.models.attachDetailed(obj, model, quality).catch(() => false);
  });
  const limit = new Promise<void>((done) => app.deps.timers.set(done, limitMs));
  await Promise.race([Promise.all(loads), limit]);
  app.requestRender();
}
