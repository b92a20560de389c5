import { describe, expect, it, vi } from 'vitest';
import { onePerKey } from './one-per-key';

describe('onePerKey', () => {
  it('shares one load per key, keeps an answer and forgets a failure after logging it once', async () => {
    const log = vi.fn();
    const once = onePerKey<string>({ log }, 'failed');
    const load = vi.fn((v: string) => Promise.resolve(v));
    const [a, b] = await Promise.all([once('k', () => load('a')), once('k', () => load('b'))]);
    expect([a, b, await once('k', () => load('c'))]).toEqual(['a', 'a', 'a']);
    expect(await once('other', () => load('d'))).toBe('d');
    expect(load).toHaveBeenCalledTimes(2);

    const boom = new Error('down');
    const failing = () => Promise.reject(boom);
    expect(await Promise.all([once('x', failing), once('x', failing)])).toEqual([null, null]);
    expect(log.mock.calls).toEqual([['failed', boom]]);
    expect(await once('x', () => load('back'))).toBe('back');
  });
});
