// The browser preview's help desk: three sample conversations, two staff members who are away,
// the AI help desk available, and its answer 2.2 s after each message. Nothing leaves the page.
import type { FeedbackClient, FeedbackMessage, FeedbackThread, StaffPresence } from './api';
import { kindText, type FeedbackKind } from './kinds';

const ANSWER_MS = 2200;
const DAY_MS = 24 * 60 * 60 * 1000;

const ANSWERS: Record<FeedbackKind, string> = {
  bug: "Thanks for the report. I've passed it on with your screenshot and the page you were on; Brannoc or Orlan will follow up here once they've looked.",
  feature:
    "Thanks for the idea. It's on our list for the next planning round; we'll note here when it's planned.",
  question:
    "Good question. This is the browser preview, so I can't look at your data, but Brannoc or Orlan will answer here in the desktop app.",
};

function sampleThreads(now: number): FeedbackThread[] {
  const at = (daysAgo: number) => new Date(now - daysAgo * DAY_MS).toISOString();
  const thread = (
    id: number,
    kind: FeedbackKind,
    title: string,
    status: string,
    label: string,
    open: boolean,
    days: number,
    messages: FeedbackMessage[],
  ): FeedbackThread => ({
    id,
    reference: `${kindText(kind).letter}-${id}`,
    kind,
    title,
    status,
    status_label: label,
    open,
    last_author: messages[messages.length - 1].author === 'user' ? 'user' : 'team',
    unread: false,
    created_at: at(days + 2),
    last_message_at: at(days),
    messages,
  });
  return [
    thread(3, 'feature', 'Compare two counties on the map', 'planned', 'Planned', true, 1, [
      {
        id: 'r3',
        author: 'user',
        body: 'Compare two counties on the map\nLet me pick two counties and see them side by side.',
        created_at: at(3),
      },
      { id: 31, author: 'status', body: 'Planned', created_at: at(1) },
    ]),
    thread(2, 'question', 'Can I use the guides offline?', 'answered', 'Answered', true, 4, [
      { id: 'r2', author: 'user', body: 'Can I use the guides offline?', created_at: at(6) },
      {
        id: 21,
        author: 'team',
        author_name: 'Orlan',
        body: 'Yes: a guide you saved is a PDF on your computer, and the data packs work without a connection.',
        created_at: at(4),
      },
    ]),
    thread(1, 'bug', 'Legend overlapped the map at small sizes', 'fixed', 'Fixed', false, 20, [
      {
        id: 'r1',
        author: 'user',
        body: 'Legend overlapped the map at small sizes',
        created_at: at(22),
      },
      {
        id: 11,
        author: 'team',
        author_name: 'Brannoc',
        body: 'Fixed in the next update. Thanks for the screenshot!',
        created_at: at(20),
      },
      { id: 12, author: 'status', body: 'Fixed', created_at: at(20) },
    ]),
  ];
}

export function createPreviewFeedback(
  now: () => number = Date.now,
  delay: (fn: () => void, ms: number) => void = (fn, ms) => void setTimeout(fn, ms),
): FeedbackClient {
  const threads = sampleThreads(now());
  let nextMessage = 100;
  const find = (id: number) => {
    const t = threads.find((x) => x.id === id);
    if (!t) throw new Error('Request failed (404)');
    return t;
  };
  const copy = <T>(v: T): T => structuredClone(v);
  const answerLater = (t: FeedbackThread) => {
    t.tavry_pending = true;
    delay(() => {
      t.messages?.push({
        id: nextMessage++,
        author: 'tavry',
        author_name: 'Brannoc',
        body: ANSWERS[t.kind],
        created_at: new Date(now()).toISOString(),
      });
      t.tavry_pending = false;
      t.last_author = 'tavry';
      t.last_message_at = new Date(now()).toISOString();
    }, ANSWER_MS);
  };
  const toTop = (t: FeedbackThread) => {
    threads.splice(threads.indexOf(t), 1);
    threads.unshift(t);
  };
  return {
    listFeedback: () =>
      Promise.resolve({
        unread: threads.filter((t) => t.unread).length,
        threads: threads.map(({ messages: _messages, ...rest }) => copy(rest)),
      }),
    getFeedbackThread: (id) => Promise.resolve().then(() => copy(find(id))),
    sendFeedback: (m) => {
      const id = Math.max(0, ...threads.map((t) => t.id)) + 1;
      const at = new Date(now()).toISOString();
      const t: FeedbackThread = {
        id,
        reference: `${kindText(m.kind).letter}-${id}`,
        kind: m.kind,
        title: m.title,
        status: 'received',
        status_label: 'Received',
        open: true,
        last_author: 'user',
        unread: false,
        created_at: at,
        last_message_at: at,
        messages: [
          { id: `r${id}`, author: 'user', body: m.body, created_at: at, screenshot: null },
        ],
      };
      threads.unshift(t);
      answerLater(t);
      return Promise.resolve(copy(t));
    },
    replyFeedback: (id, body) =>
      Promise.resolve().then(() => {
        const t = find(id);
        const message: FeedbackMessage = {
          id: nextMessage++,
          author: 'user',
          body,
          created_at: new Date(now()).toISOString(),
          screenshot: null,
        };
        t.messages?.push(message);
        t.last_author = 'user';
        toTop(t);
        answerLater(t);
        return { ...copy(message), tavry_pending: true };
      }),
    getFeedbackTeam: (): Promise<StaffPresence> =>
      Promise.resolve({
        team: [
          { name: 'Brannoc', online: false },
          { name: 'Orlan', online: false },
        ],
        tavry: true,
      }),
    loadFeedbackScreenshot: () => Promise.reject(new Error("Couldn't load that screenshot.")),
  };
}
