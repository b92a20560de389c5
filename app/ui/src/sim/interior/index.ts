// The interior spaces as the model loader reads them: the built-in floor plans of models whose files
// carry none, and the scaling of an interior to a placed model.
import type { InteriorProvider } from '../models/detailed';
import { BUILTIN_INTERIORS } from './builtins';
import { parseInteriorSpec, scaleSpec } from './spec';

export const INTERIOR_PROVIDER: InteriorProvider = {
  builtin: (id) => (Object.hasOwn(BUILTIN_INTERIORS, id) ? BUILTIN_INTERIORS[id] : undefined),
  scale: (raw, sx, sy, sz) => {
    const spec = parseInteriorSpec(raw);
    return spec ? scaleSpec(spec, sx, sy, sz) : raw;
  },
};
