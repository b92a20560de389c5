// The interior spaces as the model loader reads them: the built-in floor plans of models whose files
// carry none, and the scaling of an interior to a placed model; and the floor plan of a placed home
// as it is drawn.
import type { Object3D } from 'three';
import { detailedOf, type InteriorProvider } from '../models/detailed';
import { BUILTIN_INTERIORS } from './builtins';
import { parseInteriorSpec, scaleSpec, type InteriorSpec } from './spec';

export const INTERIOR_PROVIDER: InteriorProvider = {
  builtin: (id) => (Object.hasOwn(BUILTIN_INTERIORS, id) ? BUILTIN_INTERIORS[id] : undefined),
  scale: (raw, sx, sy, sz) => {
    const spec = parseInteriorSpec(raw);
    return spec ? scaleSpec(spec, sx, sy, sz) : raw;
  },
};

/** A model's built-in plan scaled as its object is drawn: stretched across and deep, or scaled whole. */
export function scaledBuiltin(builder: string, obj: Object3D): InteriorSpec | undefined {
  if (!Object.hasOwn(BUILTIN_INTERIORS, builder)) return undefined;
  const base = parseInteriorSpec(BUILTIN_INTERIORS[builder]);
  if (!base) return undefined;
  const d = obj.userData as { stretch?: [number, number]; scale?: number };
  if (d.stretch) return scaleSpec(base, d.stretch[0], d.stretch[1], 1);
  const k = d.scale ?? 1;
  return k === 1 ? base : scaleSpec(base, k);
}

/** A placed home's floor plan: its loaded detailed model's, else its built-in one as drawn. */
export function drawnPlan(builder: string, obj: Object3D): InteriorSpec | undefined {
  return parseInteriorSpec(detailedOf(obj)?.interior) ?? scaledBuiltin(builder, obj);
}
