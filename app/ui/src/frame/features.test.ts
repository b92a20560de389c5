// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { computeFeatures } from './features';

const KEY = 'tarnwick.feature.velko.off';

describe('feature flags', () => {
  beforeEach(() => localStorage.clear());

  it('is on by default and off when storage holds "1"', () => {
    expect(computeFeatures('', localStorage).velko).toBe(true);
    localStorage.setItem(KEY, '1');
    expect(computeFeatures('', localStorage).velko).toBe(false);
    localStorage.setItem(KEY, 'true');
    expect(computeFeatures('', localStorage).velko).toBe(true);
  });

  it('is switched by the page query and remembered', () => {
    expect(computeFeatures('?velko=0', localStorage).velko).toBe(false);
    expect(localStorage.getItem(KEY)).toBe('1');
    expect(computeFeatures('', localStorage).velko).toBe(false);
    expect(computeFeatures('?a=b&velko=1', localStorage).velko).toBe(true);
    expect(localStorage.getItem(KEY)).toBeNull();
    expect(computeFeatures('?velko=maybe', localStorage).velko).toBe(true);
  });

  it('counts storage errors as on', () => {
    const broken = {
      getItem() {
        throw new Error('blocked');
      },
      setItem() {
        throw new Error('blocked');
      },
      removeItem() {
        throw new Error('blocked');
      },
    } as unknown as Storage;
    expect(computeFeatures('?velko=0', broken).velko).toBe(true);
    expect(computeFeatures('', null).velko).toBe(true);
  });
});
