import { describe, expect, it } from 'vitest';
import { errorText, toError } from './errors';

describe('errorText', () => {
  it.each([
    ['a string as it stands', 'Command nope not found', 'Command nope not found'],
    ['an Error by its message', new TypeError('Failed to fetch'), 'Failed to fetch'],
    ['an object with a message', { message: 'No data pack is open' }, 'No data pack is open'],
    ['a message that is not text', { message: 42 }, '42'],
    ['nothing as empty text', null, ''],
    ['undefined as empty text', undefined, ''],
    ['a number', 404, '404'],
    ['a plain object as its JSON, not [object Object]', { code: 7 }, '{"code":7}'],
  ])('%s', (_why, error, want) => {
    expect(errorText(error)).toBe(want);
  });
});

describe('toError', () => {
  it('keeps an Error, with its class', () => {
    const e = new TypeError('Failed to fetch');
    expect(toError(e)).toBe(e);
  });

  it('wraps a rejection text in an Error with that message', () => {
    const e = toError("The pack isn't downloaded yet");
    expect(e).toBeInstanceOf(Error);
    expect(e.message).toBe("The pack isn't downloaded yet");
  });
});
