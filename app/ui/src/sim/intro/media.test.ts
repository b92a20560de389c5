import { describe, expect, it, vi } from 'vitest';
import { MediaAddresses, type MediaAddressDeps } from './media';

/** Deps on a page of `protocol` whose fetch answers from `bodies` (a missing path is a 404). */
function deps(protocol: string, bodies: Record<string, string>) {
  let made = 0;
  const d: MediaAddressDeps = {
    protocol,
    fetch: vi.fn((path: RequestInfo | URL) => {
      const body = bodies[String(path)];
      return Promise.resolve(
        body === undefined ? new Response('', { status: 404 }) : new Response(body),
      );
    }),
    objectUrl: vi.fn(() => `blob:reel/${(made += 1)}`),
    revoke: vi.fn(),
  };
  return d;
}

const settle = () => new Promise((done) => setTimeout(done, 0));

describe('media addresses', () => {
  it.each([
    ['http:', true],
    ['https:', true],
    ['tarnwick:', false],
    ['file:', false],
  ])('a page on %s streams the path itself: %s', (protocol, streamed) => {
    expect(new MediaAddresses(deps(protocol, {})).streamed()).toBe(streamed);
  });

  it('over http an element gets the path and nothing is read', () => {
    const d = deps('http:', { '/a.mp3': 'x' });
    const el = { src: '' };
    new MediaAddresses(d).assign(el, '/a.mp3');
    expect(el.src).toBe('/a.mp3');
    expect(d.fetch).not.toHaveBeenCalled();
  });

  it("on the app's own scheme a file is read once and its object address shared", async () => {
    const d = deps('tarnwick:', { '/a.mp3': 'x' });
    const media = new MediaAddresses(d);
    const one = { src: '' };
    const two = { src: '' };
    media.assign(one, '/a.mp3');
    media.assign(two, '/a.mp3');
    await settle();
    expect(one.src).toBe('blob:reel/1');
    expect(two.src).toBe('blob:reel/1');
    expect(d.fetch).toHaveBeenCalledTimes(1);
    media.release();
    await settle();
    expect(d.revoke).toHaveBeenCalledWith('blob:reel/1');
  });

  it('a file that cannot be read leaves the element alone and is asked again next time', async () => {
    const bodies: Record<string, string> = {};
    const d = deps('tarnwick:', bodies);
    const media = new MediaAddresses(d);
    const el = { src: '' };
    media.assign(el, '/a.mp3');
    await settle();
    expect(el.src).toBe('');
    bodies['/a.mp3'] = 'x';
    media.assign(el, '/a.mp3');
    await settle();
    expect(el.src).toBe('blob:reel/1');
    expect(d.fetch).toHaveBeenCalledTimes(2);
  });
});
