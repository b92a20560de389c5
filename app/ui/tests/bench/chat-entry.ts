// The chat benchmark's page: the Ask Quilo page opening a chat of 40 answers, 20 of them holding a
// model figure, against the same chat without media; and the WebGL contexts the figures create,
// counted while the chat is opened and then scrolled through from the end to the start.
import '../../src/frame/frame.css';
import { BoxGeometry, Mesh, MeshStandardMaterial } from 'three';
import { setSession } from '../../src/lib/session';
import type { VelkoChat, VelkoClient, VelkoMessage } from '../../src/velko/api';
import { Velko } from '../../src/velko/page';
import { spread } from '../../src/lib/bench';

const ANSWERS = 40;
/** Every other answer holds a figure. */
const FIGURE_EVERY = 2;
const WARM_UP = 3;
/** Long enough for a figure in view to be observed, its loader to answer and its renderer made. */
const SETTLE_MS = 400;
const AT = '2026-12-01T12:00:00.000Z';
const QUESTION = 'How far from the well should three compost bays sit, and how big should each be?';
const ANSWER = [
  'Keep the bays **at least 50 ft** from a private well and downhill of it where the lot allows.',
  '',
  '- Each bay about 4 ft × 4 ft × 4 ft: big enough to heat, small enough to turn by hand',
  '- Slatted fronts that lift out, so the pile can be turned from one bay into the next',
  '- A lid or tarp over the finished bay so rain does not wash it out',
  '',
  'Check the county’s setback table before you dig: some want more than the state’s minimum.',
].join('\n');
const PLAIN = 'plain';
const MEDIA = 'media';

function message(chat: string, i: number, media: boolean): VelkoMessage[] {
  return [
    { id: `${chat}-u${i}`, role: 'user', content: QUESTION, created_at: AT },
    {
      id: `${chat}-a${i}`,
      role: 'assistant',
      content: ANSWER,
      sources: [{ title: 'Tarnwick guides', url: 'https://tarnwick.app/guides/' }],
      media:
        media && i % FIGURE_EVERY === 0
          ? [{ type: 'model', id: 'compostbays', title: 'Three-bay compost' }]
          : [],
      created_at: AT,
    },
  ];
}

function makeChat(id: string, media: boolean): VelkoChat {
  const messages: VelkoMessage[] = [];
  for (let i = 0; i < ANSWERS; i++) messages.push(...message(id, i, media));
  return { id, title: `Compost bays (${id})`, updated_at: AT, messages };
}

function benchClient(): VelkoClient {
  const chats = new Map([PLAIN, MEDIA].map((id) => [id, makeChat(id, id === MEDIA)]));
  return {
    getVelkoUsage: () =>
      Promise.resolve({
        plan_label: 'Free',
        used: 0,
        monthly_limit: 15,
        bonus_messages: 0,
        remaining: 15,
        resets_at: AT,
      }),
    listVelkoChats: () =>
      Promise.resolve(
        [...chats.values()].map(({ id, title, updated_at }) => ({ id, title, updated_at })),
      ),
    getVelkoChat: (id) => Promise.resolve(structuredClone(chats.get(String(id))!)),
    deleteVelkoChat: () => Promise.reject(new Error('not in the bench')),
    sendVelkoMessage: () => Promise.reject(new Error('not in the bench')),
  };
}

/** Counts the WebGL contexts asked of any canvas on the page. */
function countWebGl(): { count: () => number } {
  let n = 0;
  const proto = HTMLCanvasElement.prototype as unknown as {
    getContext: (this: HTMLCanvasElement, type: string, ...rest: unknown[]) => unknown;
  };
  const original = proto.getContext;
  proto.getContext = function (type, ...rest) {
    if (type === 'webgl' || type === 'webgl2') n++;
    return original.call(this, type, ...rest);
  };
  return { count: () => n };
}

const sleep = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));

function chatButton(host: HTMLElement, id: string): HTMLButtonElement {
  const b = [...host.querySelectorAll<HTMLButtonElement>('.vk-chat')].find((x) =>
    x.textContent?.includes(`(${id})`),
  );
  if (!b) throw new Error(`no chat ${id} in the list`);
  return b;
}

/** Opens a chat from the list; answers the ms until its messages are in the log and laid out. */
async function openTimed(host: HTMLElement, log: HTMLElement, id: string): Promise<number> {
  const done = new Promise<void>((resolve) => {
    const watch = new MutationObserver(() => {
      if (log.querySelectorAll('.vk-msg').length !== 2 * ANSWERS) return;
      watch.disconnect();
      resolve();
    });
    watch.observe(log, { childList: true });
  });
  const button = chatButton(host, id);
  const t0 = performance.now();
  button.click();
  await done;
  void log.offsetHeight;
  return performance.now() - t0;
}

/** The figures in the log's visible box now (edges touching count, as they do for an observer). */
function figuresInView(log: HTMLElement): Element[] {
  const box = log.getBoundingClientRect();
  return [...log.querySelectorAll('figure.mv')].filter((f) => {
    const r = f.getBoundingClientRect();
    return r.bottom >= box.top && r.top <= box.bottom;
  });
}

async function mount(): Promise<{ host: HTMLElement; log: HTMLElement }> {
  setSession({ token: 'bench', user: { id: 1, name: 'Bench' } });
  const host = document.createElement('div');
  host.className = 'view';
  document.body.append(host);
  Velko(
    host,
    { params: [], query: {} },
    {
      client: benchClient(),
      loadModel: () =>
        Promise.resolve(new Mesh(new BoxGeometry(3, 1.2, 1.2), new MeshStandardMaterial())),
    },
  );
  const log = host.querySelector<HTMLElement>('.vk-log')!;
  // the chat list arrives after the first answers of the client
  for (let i = 0; i < 50 && !host.querySelector('.vk-chat-row'); i++) await sleep(10);
  return { host, log };
}

async function contextsBench(host: HTMLElement, log: HTMLElement, webgl: { count: () => number }) {
  const before = webgl.count();
  await openTimed(host, log, MEDIA);
  await sleep(SETTLE_MS);
  const seen = new Set(figuresInView(log));
  const opened = { contexts: webgl.count() - before, inView: seen.size };
  let early = Math.max(0, opened.contexts - seen.size);
  // scrolled back to the start half a view at a time
  while (log.scrollTop > 0) {
    log.scrollTop = Math.max(0, log.scrollTop - log.clientHeight / 2);
    await sleep(SETTLE_MS);
    for (const f of figuresInView(log)) seen.add(f);
    early = Math.max(early, webgl.count() - before - seen.size);
  }
  const figures = log.querySelectorAll('figure.mv').length;
  return {
    figures,
    opened,
    scrolled: { contexts: webgl.count() - before, seen: seen.size },
    early,
  };
}

async function timingBench(host: HTMLElement, log: HTMLElement, rounds: number) {
  const plain: number[] = [];
  const media: number[] = [];
  for (let i = 0; i < rounds + WARM_UP; i++) {
    // the order alternates so a drift of the machine falls on both alike
    for (const id of i % 2 === 0 ? [PLAIN, MEDIA] : [MEDIA, PLAIN]) {
      host.querySelector<HTMLButtonElement>('.vk-new')!.click();
      await sleep(50);
      const ms = await openTimed(host, log, id);
      if (i >= WARM_UP) (id === MEDIA ? media : plain).push(ms);
      // the figures in view make their renderers now, apart from the next timed opening
      await sleep(SETTLE_MS);
    }
  }
  return { plain: spread(plain), media: spread(media) };
}

declare global {
  interface Window {
    runChatBench(rounds: number): Promise<{
      contexts: Awaited<ReturnType<typeof contextsBench>>;
      timing: Awaited<ReturnType<typeof timingBench>>;
    }>;
  }
}

window.runChatBench = async (rounds) => {
  const webgl = countWebGl();
  const { host, log } = await mount();
  const contexts = await contextsBench(host, log, webgl);
  const timing = await timingBench(host, log, rounds);
  return { contexts, timing };
};
