// @vitest-environment jsdom
// A chat of 2,000 messages taking one poll's answer that brings one new message, and the circles
// map drawing 500 circles beside a bare d3 join of the same pins.
import { select } from 'd3';
import * as v from 'valibot';
import { bench, describe } from 'vitest';
import { MessageList } from './chat';
import { drawPins, placePins, dotRadius } from './circle-map';
import { CATALOG, ME, type ChatMessage, type CircleRow } from './records';
import { ServicePictures, type ConnectEnv, type Cx } from './ui';

const catalog = v.parse(CATALOG, {
  avatars: [{ key: 'bee', emoji: '🐝' }],
  max_heading_to: 3,
  max_interests: 20,
});
const env = {
  now: () => Date.parse('2026-12-17T12:00:00Z'),
  base: () => null,
} as unknown as ConnectEnv;
const cx: Cx = {
  env,
  catalog,
  me: v.parse(ME, { id: 1, profile: null }),
  alive: () => true,
  onLeave: () => undefined,
  redraw: () => undefined,
  pictures: new ServicePictures(env),
};
const chat = {
  id: 1,
  kind: 'direct' as const,
  name: null,
  members: [],
  last_message: null,
  unread: 0,
  my_status: 'active',
  open: true,
  starter: false,
  circle: null,
};
const message = (id: number): ChatMessage => ({
  id,
  mine: id % 2 === 0,
  author: { name: 'Ada', avatar_key: 'bee' },
  body: 'Message number ' + id + ': how are the goats?',
  photo_urls: [],
  design: null,
  created_at: '2026-12-17T11:00:00Z',
  held: false,
});
const HISTORY = Array.from({ length: 2000 }, (_, i) => message(i + 1));

/** A shown chat of 2,000 messages, and the mutations a poll makes to nodes already there. */
function shownChat(): { list: MessageList; changed: () => number } {
  const list = new MessageList(cx, chat);
  list.append(HISTORY);
  document.body.replaceChildren(list.node);
  let changed = 0;
  const observer = new MutationObserver((records) => {
    for (const r of records) {
      // The one allowed change: the new message appended to the list itself.
      if (r.type === 'childList' && r.target === list.node && r.removedNodes.length === 0) continue;
      changed += 1;
    }
  });
  observer.observe(list.node, {
    subtree: true,
    childList: true,
    attributes: true,
    characterData: true,
  });
  return { list, changed: () => (observer.takeRecords().length, changed) };
}

let next = 2001;
let current = shownChat();
describe('chat of 2,000 messages', () => {
  bench(
    'poll answer with one new message, drawn',
    () => {
      // The service answers the latest page: the 30 newest shown ones and the new one.
      const page = [...HISTORY.slice(-29), message(next)];
      next += 1;
      current.list.append(page);
    },
    {
      time: 1000,
      setup: () => {
        current = shownChat();
        next = 2001;
      },
      teardown: () => {
        if (current.changed() !== 0) throw new Error('a poll changed messages already shown');
      },
    },
  );
});

const circles: CircleRow[] = Array.from({ length: 500 }, (_, i) => ({
  id: i + 1,
  name: 'Circle ' + (i + 1),
  icon: '🌱',
  about: null,
  summary: null,
  member_count: 3 + (i % 10),
  capacity: 12,
  full: i % 10 === 9,
  listed: true,
  point: { lat: 30 + ((i * 7) % 180) / 10, lng: -120 + ((i * 13) % 500) / 10 },
  area_name: null,
  region: null,
  distance: null,
  area: null,
  items: [],
  interests: [],
  my_status: 'none',
  host: false,
  waiting: [],
  members: null,
}));
const SVG_NS = 'http://www.w3.org/2000/svg';
const layer = () => document.createElementNS(SVG_NS, 'g');

describe('circles map of 500 circles', () => {
  bench('drawPins', () => {
    drawPins(layer(), circles);
  });
  // The same pins (halo, dot, count, title) by a bare d3 data join, without classes.
  bench('bare d3 join', () => {
    const pins = placePins(circles);
    const g = select(layer())
      .selectAll('g')
      .data(pins)
      .join('g')
      .attr('transform', (p) => `translate(${p.x},${p.y})`);
    g.append('title').text((p) => p.circle.name);
    g.append('circle').attr('r', (p) => dotRadius(p.circle.member_count) + 7);
    g.append('circle').attr('r', (p) => dotRadius(p.circle.member_count));
    g.append('text').text((p) => String(p.circle.member_count));
  });
});
