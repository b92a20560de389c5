// The interior editor as a part of the designer, and every fitted home drawn with its fit-out.
import { interiorHooks, type InteriorApp, type InteriorHooks } from './hooks';
import { detailedOf, facetDetail } from '../models/detailed';
import { InteriorFill } from './editor';
import { renderFitOut } from './render';
import './interior.css';

/** What the part uses of the designer. */
export type InteriorPartApp = InteriorApp & {
  readonly detailListeners: Set<(model: string) => void>;
};

export interface InteriorPart {
  fill: InteriorFill;
  /** What the editor asks of the designer, shared with smart fill (rack spots, sun data). */
  hooks: InteriorHooks;
  enter(uid: string): void;
  holdsKeys(): boolean;
  changed(): void;
  dispose(): void;
}

export function createInterior(app: InteriorPartApp): InteriorPart {
  const hooks = interiorHooks(app);
  const fill = new InteriorFill(hooks);
  const drawAll = (): void => {
    for (const p of app.state.items) {
      if (fill.active && fill.uid === p.uid) continue;
      const obj = app.objects.get(p.uid);
      if (!obj || (!p.interior && obj.userData.fitKey === undefined)) continue;
      renderFitOut(obj, detailedOf(obj) ?? facetDetail(obj), p.interior);
    }
  };
  app.detailListeners.add(drawAll);
  return {
    fill,
    hooks,
    enter: (uid) => fill.enter(uid),
    holdsKeys: () => fill.active,
    changed: drawAll,
    dispose: () => {
      app.detailListeners.delete(drawAll);
      fill.dispose();
    },
  };
}

/** The interior part of a designer, when present. */
export function interiorOf(app: { parts: ReadonlyMap<string, unknown> }): InteriorPart | undefined {
  return app.parts.get('interior') as InteriorPart | undefined;
}
