// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { createApiClient, NETWORK_ERROR_TEXT } from './api';
import { DESIGN_GONE_TEXT, postProfileBanner, previewDesigns, serviceDesigns } from './designs';

interface Call {
  url: string;
  method: string;
  body: unknown;
}

function calls(answer: () => Response | Promise<Response>) {
  const seen: Call[] = [];
  const request = createApiClient({
    base: () => 'http://svc.test',
    fetch: async (url, init) => {
      seen.push({ url, method: String(init.method), body: init.body });
      return answer();
    },
  });
  return { designs: serviceDesigns(request), request, seen };
}

const json = (status: number, value: unknown) => () =>
  new Response(status === 204 ? null : JSON.stringify(value), { status });

const failure = async (p: Promise<unknown>): Promise<string> => {
  try {
    await p;
  } catch (e) {
    return (e as Error).message;
  }
  throw new Error('the call did not fail');
};

afterEach(() => localStorage.clear());

describe('account design calls', () => {
  it.each([
    [
      'a full account with its limit',
      422,
      { error: 'design_limit', limit: 2 },
      "Your account holds 2 designs and they're all in use. Delete one to make room.",
    ],
    [
      'a full account without one',
      422,
      { error: 'design_limit' },
      "Your account holds 12 designs and they're all in use. Delete one to make room.",
    ],
    [
      'details joined',
      422,
      { error: 'invalid', details: ["Name can't be blank", 'Layout must be an object'] },
      "Name can't be blank, Layout must be an object",
    ],
    ['the error text', 404, { error: 'Not found' }, 'Not found'],
    ['neither, from the server side', 500, { oops: 1 }, 'Request failed (500)'],
    ['neither', 409, { oops: 1 }, 'Request failed (409)'],
  ])('%s', async (_why, status, body, text) => {
    const { designs } = calls(json(status, body));
    expect(await failure(designs.save({ name: 'A', layout: {} }))).toBe(text);
    expect(await failure(designs.list())).toBe(text);
  });

  it('reads an unreachable service with the connection wording', async () => {
    const { designs } = calls(() => Promise.reject(new TypeError('Failed to fetch')));
    expect(await failure(designs.list())).toBe(NETWORK_ERROR_TEXT);
    expect(NETWORK_ERROR_TEXT).toBe(
      "Can't reach Tarnwick right now. Check your connection and try again.",
    );
  });

  it('patches with an id, posts with the client id without one, and deletes', async () => {
    const { designs, seen } = calls(json(200, { id: 7, name: 'A', layout: {} }));
    await designs.save({ id: 7, name: 'A', layout: { v: 1 } });
    await designs.save({ name: 'B', layout: { v: 1 }, client_id: 'l-1-abcdef' });
    await designs.get(7);
    expect(seen.map((c) => `${c.method} ${c.url.replace('http://svc.test/api/v1', '')}`)).toEqual([
      'PATCH /designs/7',
      'POST /designs',
      'GET /designs/7',
    ]);
    expect(JSON.parse(String(seen[0].body))).toEqual({ name: 'A', layout: { v: 1 } });
    expect(JSON.parse(String(seen[1].body))).toEqual({
      name: 'B',
      layout: { v: 1 },
      client_id: 'l-1-abcdef',
    });
    const del = calls(json(204, null));
    await expect(del.designs.remove(7)).resolves.toBeUndefined();
  });

  it('fills the limit when the list has none', async () => {
    const row = { id: 1, name: 'A', item_count: 3, acres: 1, updated_at: '2026-12-01T10:00:00Z' };
    const { designs } = calls(json(200, { designs: [row] }));
    expect(await designs.list()).toMatchObject({ limit: 12, designs: [{ id: 1 }] });
  });

  it('posts the banner as form data', async () => {
    const { request, seen } = calls(json(200, { ok: true }));
    await postProfileBanner(
      new Blob(['x'], { type: 'image/jpeg' }),
      'My homestead design',
      '1 acre · 2 people',
      request,
    );
    const form = seen[0].body as FormData;
    expect(seen[0].url).toBe('http://svc.test/api/v1/connect/me/banner');
    expect((form.get('image') as File).name).toBe('banner.jpg');
    expect([form.get('title'), form.get('summary')]).toEqual([
      'My homestead design',
      '1 acre · 2 people',
    ]);
  });
});

describe('the preview stand-in', () => {
  it('keeps designs in local storage, up to twelve', async () => {
    const a = await previewDesigns.save({ name: 'A', layout: { items: [1, 2], acres: 5 } });
    expect((await previewDesigns.list()).designs).toEqual([
      expect.objectContaining({ id: a.id, name: 'A', item_count: 2, acres: 5 }),
    ]);
    await previewDesigns.save({ id: a.id, name: 'A2', layout: {} });
    expect((await previewDesigns.get(a.id)).name).toBe('A2');
    await previewDesigns.remove(a.id);
    expect(await failure(previewDesigns.get(a.id))).toBe(DESIGN_GONE_TEXT);
    for (let i = 0; i < 12; i++) await previewDesigns.save({ name: `D${i}`, layout: {} });
    expect(await failure(previewDesigns.save({ name: 'one more', layout: {} }))).toMatch(
      /holds 12 designs/,
    );
  });
});
