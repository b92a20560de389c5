// The procedural model registry: model id to builder, in the order the designer lists them.
import type { ModelBuilder } from './types';
import { DWELLINGS } from './builders/dwellings';
import { LAND } from './builders/land';
import { SYSTEMS } from './builders/systems';

/** Model id to builder. The maker showcase adds its product models to this map. */
export const MODEL_BUILDERS: Record<string, ModelBuilder> = { ...DWELLINGS, ...LAND, ...SYSTEMS };
