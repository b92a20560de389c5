// The position web: a force-directed SVG graph that grows from the root as nodes are clicked,
// with a camera that frames the selection, lens tabs, a trail and a side panel. Frames, timers,
// randomness and the size watch are injected so that tests can drive it step by step.
import { select } from 'd3-selection';
import { zoom, zoomIdentity, type ZoomBehavior } from 'd3-zoom';
import { appendChildren, el, iconElement, svgEl, type Child } from '../lib';
import { monogramSvg } from '../views/pioneers';
import { CLAIM_KINDS, themeClass, themeShort } from './themes';
import { thinkerThumb } from './thumb';
import type { Fact, Profile, Quote, ThinkerFile, ThinkerRow } from './types';
import {
  closeNode,
  COOL_BELOW,
  createWeb,
  frameTarget,
  hasChildren,
  LABEL_WIDTH,
  linkPath,
  oneDecimal,
  openNode,
  stepForces,
  type Camera,
  type Lens,
  type WebNode,
  wrapLabel,
} from './web-model';

const FALLBACK_MS = 50;
const FRAME_DELAY_MS = 380;
const FRAME_MS = 800;
const ROOT_FRAME_MS = 900;
const WATCH_AFTER_MS = 450;
const CAMERA_SLACK_MS = 120;
const ZOOM_EXTENT: [number, number] = [0.2, 4];
const MONOGRAM_SIZE = 200;
const PANEL_FACE = 64;
const MAX_PANEL_QUOTES = 3;

export const LENS_NOTES: Readonly<Record<Lens, string>> = {
  positions:
    'Each branch is one of our positions. Open one to see the thinkers who stand behind it, then open a face to read their claims in their own words.',
  buckets:
    "Each branch is a bucket of the thinkers' claims: energy, agriculture, politics, family and gender dynamics and more. Open a bucket to see whose claims fall in it.",
};
export const WEB_HINT = 'Click a node to grow it · drag to pan · scroll to zoom';

export interface WebClock {
  frame(cb: () => void): number;
  cancelFrame(id: number): void;
  setTimer(cb: () => void, ms: number): number;
  clearTimer(id: number): void;
  now(): number;
}

export interface WebDeps {
  random?: () => number;
  clock?: WebClock;
  /** Starts watching the drawing's size; answers the stop function. */
  watchSize?: (target: Element, onResize: () => void) => () => void;
  /** The drawing's size (tests give their own; the page measures the element). */
  size?: () => { width: number; height: number };
  narrow?: () => boolean;
}

export interface WebInput {
  profile: Profile;
  rows: readonly ThinkerRow[];
  files: ReadonlyMap<string, ThinkerFile>;
  quoteCard: (thinker: { name: string }, item: Quote | Fact, isFact?: boolean) => HTMLElement;
}

export interface PositionWebHandle {
  element: HTMLElement;
  /** Stops frames, timers and the size watch. */
  destroy(): void;
  /** For tests: the live nodes, and activating one as a click does. */
  live(): readonly WebNode[];
  activate(node: WebNode): void;
  setLens(lens: Lens): void;
  running(): boolean;
}

const pageClock: WebClock = {
  frame: (cb) => requestAnimationFrame(cb),
  cancelFrame: (id) => cancelAnimationFrame(id),
  setTimer: (cb, ms) => window.setTimeout(cb, ms),
  clearTimer: (id) => window.clearTimeout(id),
  now: () => performance.now(),
};

function pageWatch(target: Element, onResize: () => void): () => void {
  const watch = new ResizeObserver(() => onResize());
  watch.observe(target);
  return () => watch.disconnect();
}

const ease = (t: number) => 1 - (1 - t) ** 3;

function faceUrl(row: ThinkerRow): string {
  if (row.portrait) return '/' + row.portrait.file;
  return 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(monogramSvg(row, MONOGRAM_SIZE));
}

/** The simulation's chain of frames: one at a time, a timer standing in when no frame comes. */
function createLoop(clock: WebClock, step: (heat: number) => number) {
  let heat = 0;
  let frameId: number | null = null;
  let fallbackId: number | null = null;
  const cancel = () => {
    if (frameId !== null) clock.cancelFrame(frameId);
    if (fallbackId !== null) clock.clearTimer(fallbackId);
    frameId = null;
    fallbackId = null;
  };
  const tick = () => {
    cancel();
    heat = step(heat);
    if (heat > COOL_BELOW) schedule();
  };
  const schedule = () => {
    frameId = clock.frame(tick);
    fallbackId = clock.setTimer(tick, FALLBACK_MS);
  };
  return {
    /** Raises the heat (never lowers it) and starts the chain unless one runs. */
    warm(h: number): void {
      heat = Math.max(heat, h);
      if (frameId === null && fallbackId === null) schedule();
    },
    stop: cancel,
    running: () => frameId !== null || fallbackId !== null,
  };
}

/** Moves the camera to a target over a time with an ease-out, finishing by timer if frames stop. */
function createCamera(clock: WebClock, apply: (c: Camera) => void, current: () => Camera) {
  let run: { frame: number | null; done: number } | null = null;
  const stop = () => {
    if (!run) return;
    if (run.frame !== null) clock.cancelFrame(run.frame);
    clock.clearTimer(run.done);
    run = null;
  };
  return {
    move(target: Camera, ms: number): void {
      stop();
      if (ms <= 0) return apply(target);
      const from = current();
      const start = clock.now();
      const mine: { frame: number | null; done: number } = { frame: null, done: 0 };
      const finish = () => {
        if (run === mine) stop();
        apply(target);
      };
      const step = () => {
        const t = Math.min(1, (clock.now() - start) / ms);
        if (t >= 1) return finish();
        const e = ease(t);
        apply({
          x: from.x + (target.x - from.x) * e,
          y: from.y + (target.y - from.y) * e,
          k: from.k + (target.k - from.k) * e,
        });
        mine.frame = clock.frame(step);
      };
      mine.done = clock.setTimer(finish, ms + CAMERA_SLACK_MS);
      mine.frame = clock.frame(step);
      run = mine;
    },
    stop,
  };
}

/** A node's group: halo, disc or face, the root's mark or the glyph, label and "+" badge. */
function nodeElement(
  n: WebNode,
  fill: (row: ThinkerRow) => string,
  onActivate: () => void,
): SVGGElement {
  const g = svgEl('g', {
    tabindex: '0',
    role: 'button',
    'aria-label': n.kind === 'root' ? 'Tarnwick' : n.label,
  });
  g.append(
    svgEl('circle', { class: 'bw-halo', r: String(n.kind === 'root' ? n.r + 10 : n.r + 5) }),
  );
  if (n.kind === 'thinker' && n.row)
    g.append(svgEl('circle', { class: 'bw-face', r: String(n.r), fill: fill(n.row) }));
  else g.append(svgEl('circle', { class: 'bw-disc', r: String(n.r) }));
  if (n.kind === 'root') {
    g.append(
      svgEl('path', { class: 'bw-mark', d: 'M0 -22 L19 11 L-19 11 Z' }),
      svgEl('circle', { class: 'bw-mark', r: '27' }),
    );
  } else if (n.glyph) {
    const t = svgEl('text', {
      class: 'bw-glyph',
      y: oneDecimal(0.36 * n.r),
      'text-anchor': 'middle',
    });
    t.textContent = n.glyph;
    g.append(t);
  }
  if (n.kind !== 'root') {
    const first = n.kind === 'claim' ? n.r + 13 : n.r + 16;
    const label = svgEl('text', { class: 'bw-label', 'text-anchor': 'middle', y: String(first) });
    wrapLabel(n.label, LABEL_WIDTH[n.kind]).forEach((line, i) => {
      const span = svgEl('tspan', { x: '0', dy: i === 0 ? '0' : '1.15em' });
      span.textContent = line; // DOM text: nothing here is read as markup
      label.append(span);
    });
    g.append(label);
  }
  if (hasChildren(n)) {
    const at = `translate(${oneDecimal(0.72 * n.r)},${oneDecimal(-0.72 * n.r)})`;
    const badge = svgEl('g', { class: 'bw-plus', transform: at });
    badge.append(svgEl('circle', { r: '8' }), svgEl('path', { d: 'M-4 0H4M0 -4V4' }));
    g.append(badge);
  }
  g.addEventListener('click', onActivate);
  g.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') onActivate();
  });
  return g;
}

function kindTag(kind: string | undefined): HTMLElement | null {
  return kind && kind in CLAIM_KINDS
    ? el('span', { class: 'bt-kind k-' + kind }, CLAIM_KINDS[kind as keyof typeof CLAIM_KINDS])
    : null;
}

function themeTag(theme: string): HTMLElement {
  return el(
    'span',
    { class: 'bt-theme' },
    el('span', { class: 'bt-dot ' + themeClass(theme) }),
    themeShort(theme),
  );
}

const LIST_HEADINGS: Readonly<Record<NodeKindWithList, string>> = {
  position: 'Inside this position',
  bucket: 'Thinkers in this bucket',
  thinker: 'Their claims here',
  claim: 'Supported by',
};
type NodeKindWithList = 'position' | 'bucket' | 'thinker' | 'claim';

function childList(n: WebNode, activate: (c: WebNode) => void): HTMLElement | null {
  if (!n.open || !n.children?.length || n.kind === 'root') return null;
  return el(
    'div',
    { class: 'bw-kids' },
    el('h4', { class: 'bt-sub' }, LIST_HEADINGS[n.kind]),
    n.children.map((c) =>
      el(
        'button',
        { type: 'button', class: 'bw-kid', onclick: () => activate(c) },
        c.kind === 'thinker' && c.row
          ? thinkerThumb(c.row, 24)
          : el('span', { class: 'bt-dot ' + themeClass(c.theme) }),
        c.label,
      ),
    ),
  );
}

/** What the side panel shows for the selection. */
export function panelParts(
  n: WebNode | null,
  input: WebInput,
  lens: Lens,
  activate: (c: WebNode) => void,
): Child[] {
  if (!n || n.kind === 'root') {
    return [
      el('div', { class: 'bt-kicker' }, 'The Tarnwick position'),
      el('h3', null, input.profile.root.title.replace(/\*/g, '')),
      el('p', null, input.profile.root.statement),
      el('p', { class: 'bw-note' }, LENS_NOTES[lens]),
    ];
  }
  if (n.kind === 'position' && n.position) {
    return [
      el('div', { class: 'bt-tags' }, kindTag(n.position.kind), themeTag(n.theme)),
      el('h3', null, n.position.title),
      el('p', null, n.position.statement),
      childList(n, activate) ?? el('p', { class: 'bw-note' }, 'Click the node again to close it.'),
    ];
  }
  if (n.kind === 'bucket' && n.bucket) {
    return [
      el('div', { class: 'bt-kicker' }, 'Bucket'),
      el('h3', null, n.bucket.label),
      el('p', null, n.bucket.blurb),
      childList(n, activate),
    ];
  }
  if (n.kind === 'thinker' && n.row) {
    const file = n.file;
    const first = file?.root.quotes[0];
    return [
      thinkerThumb(n.row, PANEL_FACE),
      el('h3', null, n.row.name),
      el('p', { class: 'bt-muted' }, n.row.role || n.row.work),
      el('p', null, el('i', null, file ? file.root.claim : n.row.root)),
      first && file ? input.quoteCard(file, first) : null,
      childList(n, activate),
      el(
        'a',
        { class: 'btn btn-sm', href: '#/brain-trust/' + n.row.id },
        `Open ${n.row.name.split(' ')[0]}'s full map`,
      ),
    ];
  }
  if (n.kind === 'claim' && n.claim && n.file) {
    const owner = n.file;
    return [
      el(
        'div',
        { class: 'bt-tags' },
        kindTag(n.claim.kind),
        el('span', { class: 'bt-muted' }, owner.name),
      ),
      el('h3', null, n.claim.title),
      el('p', null, n.claim.claim),
      n.claim.quotes.slice(0, MAX_PANEL_QUOTES).map((q) => input.quoteCard(owner, q)),
      childList(n, activate),
      el(
        'a',
        {
          class: 'btn btn-sm',
          href: `#/brain-trust/${owner.id}?claim=${encodeURIComponent(n.claim.id)}`,
        },
        `See it in ${owner.name.split(' ')[0]}'s map`,
      ),
    ];
  }
  return [];
}

/** The drawing, its layers and the zoom behaviour (none where the document has no SVG geometry). */
function createDrawing(onZoom: (c: Camera) => void, size: () => { width: number; height: number }) {
  const svg = svgEl('svg', {
    class: 'bw-svg',
    role: 'img',
    'aria-label': 'Tarnwick position web',
  });
  const defs = svgEl('defs');
  const camera = svgEl('g', { class: 'bw-cam' });
  const links = svgEl('g', { class: 'bw-links' });
  const nodes = svgEl('g', { class: 'bw-nodes' });
  camera.append(links, nodes);
  svg.append(defs, camera);
  const place = (c: Camera) =>
    camera.setAttribute('transform', `translate(${c.x},${c.y}) scale(${c.k})`);
  let behaviour: ZoomBehavior<SVGSVGElement, unknown> | null = null;
  try {
    behaviour = zoom<SVGSVGElement, unknown>()
      .scaleExtent(ZOOM_EXTENT)
      // the measured size, not the SVG's view box, bounds the zoom (and works without layout)
      .extent(() => {
        const { width, height } = size();
        return [
          [0, 0],
          [width || 1, height || 1],
        ];
      })
      .on('zoom', (e: { transform: Camera }) => {
        const c = { x: e.transform.x, y: e.transform.y, k: e.transform.k };
        place(c);
        onZoom(c);
      });
    select(svg).call(behaviour).on('dblclick.zoom', null);
  } catch {
    behaviour = null;
  }
  const apply = (c: Camera) => {
    if (behaviour) behaviour.transform(select(svg), zoomIdentity.translate(c.x, c.y).scale(c.k));
    else {
      place(c);
      onZoom(c);
    }
  };
  return { svg, defs, links, nodes, apply };
}

/** Timers and frames that are forgotten once they run, and cancelled together. */
function createScheduler(clock: WebClock) {
  const timers = new Set<number>();
  const frames = new Set<number>();
  return {
    later(cb: () => void, ms: number): void {
      const id = clock.setTimer(() => {
        timers.delete(id);
        cb();
      }, ms);
      timers.add(id);
    },
    nextFrame(cb: () => void): void {
      const id = clock.frame(() => {
        frames.delete(id);
        cb();
      });
      frames.add(id);
    },
    stop(): void {
      for (const id of timers) clock.clearTimer(id);
      for (const id of frames) clock.cancelFrame(id);
      timers.clear();
      frames.clear();
    },
  };
}

type Drawn = Map<WebNode, { g: SVGGElement; link: SVGPathElement | null }>;

/** Node groups and links for the live nodes: made once per node, moved and restyled each time. */
function drawNodes(
  live: readonly WebNode[],
  sel: WebNode | null,
  drawn: Drawn,
  layers: { links: SVGElement; nodes: SVGElement },
  make: (n: WebNode) => SVGGElement,
): void {
  const liveSet = new Set(live);
  for (const [n, parts] of drawn) {
    if (liveSet.has(n)) continue;
    parts.g.remove();
    parts.link?.remove();
    drawn.delete(n);
  }
  const path = new Set<WebNode>();
  for (let p = sel; p; p = p.parent) path.add(p);
  for (const n of live) {
    let parts = drawn.get(n);
    if (!parts) {
      const link = n.parent ? svgEl('path') : null;
      if (link) layers.links.append(link);
      parts = { g: make(n), link };
      layers.nodes.append(parts.g);
      drawn.set(n, parts);
    }
    const theme = n.theme === 'root' ? 't-root' : themeClass(n.theme);
    const dim =
      sel !== null &&
      sel.kind !== 'root' &&
      !path.has(n) &&
      n.parent !== sel &&
      !(n.parent && path.has(n.parent));
    const cls = ['bw-node', 'k-' + n.kind, theme];
    if (n === sel) cls.push('sel');
    if (path.has(n)) cls.push('path');
    if (n.open) cls.push('open');
    if (dim) cls.push('dim');
    parts.g.setAttribute('transform', `translate(${oneDecimal(n.x)},${oneDecimal(n.y)})`);
    parts.g.setAttribute('class', cls.join(' '));
    if (parts.link) {
      parts.link.setAttribute('d', linkPath(n));
      parts.link.setAttribute('class', `bw-link ${theme}` + (path.has(n) ? ' on' : ''));
    }
  }
}

/** The crumbs from the root to the selection. */
function trailButtons(sel: WebNode | null, activate: (n: WebNode) => void): HTMLElement[] {
  const path: WebNode[] = [];
  for (let p = sel; p; p = p.parent) path.unshift(p);
  return path.map((p) =>
    el(
      'button',
      { type: 'button', class: 'bw-crumb', onclick: () => activate(p) },
      p.kind === 'root' ? 'Tarnwick' : p.label,
    ),
  );
}

/** One fill pattern per thinker face, made on first use. */
function facePatterns(defs: SVGElement): (row: ThinkerRow) => string {
  const made = new Set<string>();
  return (row) => {
    const id = 'bwf-' + row.id;
    if (!made.has(id)) {
      const p = svgEl('pattern', {
        id,
        width: '1',
        height: '1',
        patternContentUnits: 'objectBoundingBox',
      });
      p.append(
        svgEl('image', {
          href: faceUrl(row),
          width: '1',
          height: '1',
          preserveAspectRatio: 'xMidYMid slice',
        }),
      );
      defs.append(p);
      made.add(id);
    }
    return `url(#${id})`;
  };
}

function closeButton(onClose: () => void): HTMLElement {
  return el(
    'button',
    { type: 'button', class: 'bw-close', 'aria-label': 'Close the panel', onclick: onClose },
    iconElement('close', 16),
  );
}

function lensButtons(pick: (lens: Lens) => void): HTMLElement[] {
  return (
    [
      ['positions', 'Positions'],
      ['buckets', 'Buckets'],
    ] as const
  ).map(([id, label]) =>
    el(
      'button',
      {
        type: 'button',
        role: 'tab',
        class: 'bw-tab',
        dataset: { lens: id },
        onclick: () => pick(id),
      },
      label,
    ),
  );
}

export function PositionWeb(input: WebInput, deps: WebDeps = {}): PositionWebHandle {
  const random = deps.random ?? Math.random;
  const clock = deps.clock ?? pageClock;
  const watchSize = deps.watchSize ?? pageWatch;
  const narrow = deps.narrow ?? (() => window.innerWidth <= 900);
  const data = { profile: input.profile, rows: input.rows, files: input.files };
  let current: Camera = { x: 0, y: 0, k: 1 };
  const size = () =>
    deps.size?.() ?? { width: svgBox().clientWidth, height: svgBox().clientHeight };
  const svgBox = () => drawing.svg;
  const drawing = createDrawing(
    (c) => (current = c),
    () => size(),
  );
  const cam = createCamera(clock, drawing.apply, () => current);
  const panel = el('aside', { class: 'bw-panel' });
  const trail = el('nav', { class: 'bw-trail', 'aria-label': 'Path to the selection' });
  const lensTabs = el('div', { class: 'bw-lens', role: 'tablist', 'aria-label': 'Lens' });
  const state = {
    lens: 'positions' as Lens,
    root: null as WebNode | null,
    live: [] as WebNode[],
    selection: null as WebNode | null,
    panelOpen: true,
  };
  const jobs = createScheduler(clock);
  let stopWatch: (() => void) | null = null;
  const drawn: Drawn = new Map();
  const fill = facePatterns(drawing.defs);
  const loop = createLoop(clock, (h) => {
    const next = stepForces(state.live, h, random);
    draw();
    return next;
  });

  function draw(): void {
    drawNodes(state.live, state.selection, drawn, drawing, (n) =>
      nodeElement(n, fill, () => activate(n)),
    );
  }

  function frameOn(n: WebNode, ms: number): void {
    const { width, height } = size();
    const target = frameTarget(n, width, height, state.panelOpen && !narrow());
    if (target) cam.move(target, ms);
  }

  function refresh(): void {
    draw();
    panel.hidden = !state.panelOpen;
    panel.replaceChildren();
    appendChildren(panel, [
      state.selection && state.selection.kind !== 'root'
        ? closeButton(() => {
            state.panelOpen = false;
            panel.hidden = true;
          })
        : null,
      panelParts(state.selection, input, state.lens, activate),
    ]);
    trail.replaceChildren(...trailButtons(state.selection, activate));
  }

  function activate(n: WebNode): void {
    if (n === state.selection && n.open && n.kind !== 'root') {
      closeNode(n, state.live);
      loop.warm(0.6);
    } else {
      state.selection = n;
      state.panelOpen = true;
      for (const s of n.parent?.children ?? []) if (s !== n && s.open) closeNode(s, state.live);
      if (hasChildren(n) && !n.open) {
        openNode(n, state.live, random);
        loop.warm(1);
      }
    }
    refresh();
    jobs.later(() => frameOn(n, FRAME_MS), FRAME_DELAY_MS);
  }

  function rebuild(lens: Lens): void {
    state.lens = lens;
    for (const parts of drawn.values()) {
      parts.g.remove();
      parts.link?.remove();
    }
    drawn.clear();
    const root = createWeb(data, lens);
    state.root = root;
    state.live = [root];
    state.selection = root;
    openNode(root, state.live, random);
    loop.warm(1);
    for (const t of lensTabs.children)
      t.setAttribute('aria-selected', String((t as HTMLElement).dataset.lens === lens));
    refresh();
    jobs.nextFrame(() => frameOn(root, ROOT_FRAME_MS));
  }

  lensTabs.append(...lensButtons(rebuild));
  const element = el(
    'div',
    { class: 'bw' },
    drawing.svg,
    el(
      'div',
      { class: 'bw-top' },
      lensTabs,
      trail,
      el(
        'button',
        { type: 'button', class: 'bw-reset', onclick: () => rebuild(state.lens) },
        iconElement('reset', 14),
        'Reset',
      ),
    ),
    el('p', { class: 'bw-hint' }, WEB_HINT),
    panel,
  );
  rebuild('positions');
  jobs.later(() => {
    stopWatch = watchSize(drawing.svg, () => frameOn(state.selection ?? state.root!, 0));
    frameOn(state.root!, ROOT_FRAME_MS);
  }, WATCH_AFTER_MS);

  return {
    element,
    destroy() {
      loop.stop();
      cam.stop();
      jobs.stop();
      stopWatch?.();
      stopWatch = null;
    },
    live: () => state.live,
    activate,
    setLens: rebuild,
    running: loop.running,
  };
}
