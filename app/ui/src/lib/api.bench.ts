// The service client's own cost: 200 GETs through apiRequest against the same 200 GETs with a
// bare fetch, both to the loopback stand-in of the service, interleaved in one run so that both
// sides see the same machine. Prints the medians and their ratio (the client should stay within
// 1.2× of fetch); the bench entry gives the client's throughput alone.
import { afterAll, beforeAll, bench, describe } from 'vitest';
import type { Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { createApiClient, type ApiRequest } from './api';
import { median } from './bench';

const ROUNDS = 200;
const AIM = 1.2;
// A shaped route with an account-sized JSON answer.
const PATH = '/bench/account';
const ANSWER = {
  id: 'acct-1001',
  name: 'Wren',
  email: 'wren@example.test',
  avatars: Array.from({ length: 20 }, (_, i) => ({ key: `a${i}`, emoji: '🐝' })),
  velko: {
    plan_label: 'Homesteader',
    used: 37,
    monthly_limit: 300,
    bonus_messages: 20,
    remaining: 283,
  },
};
const MOCK = new URL('../../../../tools/mock-service/server.mjs', import.meta.url).href;

let server: Server;
let base = '';
let request: ApiRequest;

async function startMock(): Promise<void> {
  const mod = (await import(/* @vite-ignore */ MOCK)) as { createMockService: () => Server };
  server = mod.createMockService();
  await new Promise<void>((r) => server.listen(0, '127.0.0.1', r));
  base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  request = createApiClient({ base: () => base });
  await fetch(base + '/__mock/routes', {
    method: 'POST',
    body: JSON.stringify({ method: 'GET', path: '/api/v1' + PATH, json: ANSWER }),
  });
}

async function timed(run: () => Promise<unknown>): Promise<number> {
  const t = performance.now();
  await run();
  return performance.now() - t;
}

beforeAll(startMock);
afterAll(async () => {
  // One interleaved run of both sides for the printed ratio.
  const viaClient: number[] = [];
  const viaFetch: number[] = [];
  const url = base + '/api/v1' + PATH;
  for (let i = 0; i < ROUNDS; i += 1) {
    viaFetch.push(
      await timed(
        async () =>
          JSON.parse(
            await (await fetch(url, { headers: { Accept: 'application/json' } })).text(),
          ) as unknown,
      ),
    );
    viaClient.push(await timed(() => request('GET', PATH)));
  }
  const [c, f] = [median(viaClient), median(viaFetch)];
  const ratio = c / f;
  // One line for the closing table of `make bench` (tools/bench.sh), written past the test
  // runner's console so that it starts its line.
  process.stdout.write(
    `AIM\tapiRequest GET, median of ${ROUNDS}\t${c.toFixed(3)}\tbare fetch GET\t${f.toFixed(3)}\t` +
      `${ratio.toFixed(2)}\t<= ${AIM.toFixed(2)}\t${ratio <= AIM ? 'met' : 'MISSED'}\n`,
  );
  server.closeAllConnections();
  server.close();
});

describe('service client over loopback', () => {
  bench(
    'apiRequest GET',
    async () => {
      await request('GET', PATH);
    },
    { time: 500 },
  );
});
