// The interior editor as a part of the designer, and every fitted home drawn with its fit-out.
import { interiorHooks, type InteriorApp } from './hooks';
import { detailedOf, facetDetail } from '../models/detailed';
import { InteriorFill } from './editor';
import { renderFitOut } from './render';
import './interior.css';

/** What the part uses of the designer. */
export type InteriorPartApp = InteriorApp & {
  readonly detailListeners: Set<(model: string) => void>;
};

export function createInterior(app: InteriorPartApp): {
  fill: InteriorFill;
  enter(uid: string): void;
  holdsKeys(): boolean;
  changed(): void;
  dispose(): void;
} {
  const fill = new InteriorFill(interiorHooks(app));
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
    enter: (uid) => fill.enter(uid),
    holdsKeys: () => fill.active,
    changed: drawAll,
    dispose: () => {
      app.detailListeners.delete(drawAll);
      fill.dispose();
    },
  };
}
