import { describe, expect, it } from 'vitest';
import { DETAILED_NAMES, MODEL_BUILDERS, PROPS } from '../models';
import { galleryOptions, modelNames } from './gallery';

describe('model gallery options', () => {
  it('lists every model name, stand-ins included, each once', () => {
    const names = modelNames();
    expect(new Set(names).size).toBe(names.length);
    for (const id of [...Object.keys(MODEL_BUILDERS), ...Object.keys(PROPS)])
      expect(names).toContain(id);
    // every detailed model is either a builder or a stand-in, so the gallery can show it
    for (const id of DETAILED_NAMES) expect(names).toContain(id);
    expect(galleryOptions(new URLSearchParams('gallery')).ids).toEqual(names);
  });

  it.each([
    ['gallery&only=vegSaguaro,cabin,nosuch', ['vegSaguaro', 'cabin'], 180, ['dark', 'light']],
    ['gallery&only=beehive&size=64&bg=dark', ['beehive'], 64, ['dark']],
  ])('%s', (query, ids, size, tiles) => {
    expect(galleryOptions(new URLSearchParams(query))).toEqual({ ids, size, tiles });
  });

  it('makes a contact sheet of the stand-ins alone, small, on light tiles', () => {
    const o = galleryOptions(new URLSearchParams('gallery&sheet'));
    expect(o.ids).toEqual(Object.keys(PROPS).filter((id) => !Object.hasOwn(MODEL_BUILDERS, id)));
    expect(o.ids).toContain('vegSaguaro');
    expect([o.size, o.tiles]).toEqual([96, ['light']]);
  });
});
