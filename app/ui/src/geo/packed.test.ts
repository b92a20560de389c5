// The decoded form the atlas build writes beside a boundary file: read back equal to decoding the
// topology, and taken only when readable (else the topology is fetched and decoded as before).
import { describe, expect, it, vi } from 'vitest';
import { fetchAndDecode } from './boundary-file';
import { decodeTopology, usGeoOptions, type AreaTopology } from './decode';
import { gridCells } from './grid';
import { decodePacked, packTopology } from './packed';
import { twoSquares } from './testing';

const topology = () => twoSquares() as unknown as AreaTopology;
const decoded = () => decodeTopology(topology(), usGeoOptions());

describe('the decoded form of a boundary file', () => {
  it('reads back what decoding the topology gives, with the hit grid of its areas', () => {
    const back = decodePacked(packTopology(topology(), usGeoOptions()).slice().buffer);
    const geo = decoded();
    expect(back).toEqual({ ...geo, grid: gridCells(geo.areas.map((a) => a.bbox)) });
    // The squares span x 0–10 and 10–20: both lie in the first 16-unit cell, only the second in
    // the next one.
    const grid = back.grid ?? { starts: new Uint32Array(), items: new Uint32Array() };
    const cell = (c: number) => Array.from(grid.items.subarray(grid.starts[c], grid.starts[c + 1]));
    expect([cell(0), cell(1), cell(2)]).toEqual([[0, 1], [1], []]);
  });

  it('is taken when readable; missing or unreadable, the topology is fetched and decoded', async () => {
    const good = packTopology(topology(), usGeoOptions());
    const otherVersion = good.slice();
    new DataView(otherVersion.buffer).setUint32(4, 99, true);
    const cases: Array<[string, () => Response, string[]]> = [
      ['readable', () => new Response(good.slice()), ['/p.bin']],
      ['missing', () => new Response('', { status: 404 }), ['/p.bin', '/t.json']],
      ['not one', () => new Response('{"type":"Topology"}'), ['/p.bin', '/t.json']],
      ['another version', () => new Response(otherVersion), ['/p.bin', '/t.json']],
      ['cut short', () => new Response(good.slice(0, good.length - 8)), ['/p.bin', '/t.json']],
    ];
    for (const [why, packedReply, asked] of cases) {
      const fetchFile = vi.fn((url: string) =>
        Promise.resolve(
          url === '/p.bin' ? packedReply() : new Response(JSON.stringify(topology())),
        ),
      );
      const request = { url: '/t.json', kind: { kind: 'us' } as const, packed: '/p.bin' };
      const reply = await fetchAndDecode(request, fetchFile as unknown as typeof fetch);
      expect(
        fetchFile.mock.calls.map(([u]) => u),
        why,
      ).toEqual(asked);
      if (!reply.ok) throw new Error(why + ': ' + reply.status);
      const { grid, ...geo } = reply.geo;
      expect(geo, why).toEqual(decoded());
      expect(grid !== undefined, why).toBe(why === 'readable');
    }
  });
});
