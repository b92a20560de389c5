// The position web's model: nodes grown lazily from the profile (by position or by theme bucket),
// the fan that places new children, the force step, label wrapping, links and the camera's target.
// Nothing here touches the page: the view (web.ts) draws what this computes.
import { walkClaims } from './load';
import { BRAIN_TRUST_BUCKETS, type Bucket } from './buckets';
import type { Claim, Position, Profile, ThinkerFile, ThinkerRow } from './types';

export type Lens = 'positions' | 'buckets';
export type NodeKind = 'root' | 'position' | 'bucket' | 'thinker' | 'claim';

export interface WebNode {
  key: string;
  kind: NodeKind;
  label: string;
  depth: number;
  parent: WebNode | null;
  children: WebNode[] | null;
  open: boolean;
  r: number;
  x: number;
  y: number;
  vx: number;
  vy: number;
  theme: string;
  glyph: string;
  fixed: boolean;
  position?: Position;
  bucket?: Bucket;
  row?: ThinkerRow;
  claim?: Claim;
  file?: ThinkerFile;
  /** Builds the children the first time the node opens; absent for a leaf. */
  grow?: () => WebNode[];
}

export const RADII = {
  root: 46,
  position: 30,
  childPosition: 23,
  bucket: 30,
  thinker: 22,
  claim: 11,
  claimStep: 2,
  claimMin: 7,
} as const;

export const LABEL_WIDTH: Readonly<Record<NodeKind, number>> = {
  root: 20,
  position: 20,
  bucket: 20,
  thinker: 18,
  claim: 22,
};
const LABEL_LINES = 3;
export const COOL_BELOW = 0.004;
const COOLING = 0.975;
const DAMPING = 0.62;
const GRAVITY = 0.0016;
const SPRING = 0.09;
const PARENT_PULL = 0.35;
const REPULSION = 1400;
const OVERLAP_PUSH = 0.18;

export interface WebData {
  profile: Profile;
  rows: readonly ThinkerRow[];
  files: ReadonlyMap<string, ThinkerFile>;
}

/** A claim found in a thinker's tree; none when the file or claim is missing. */
function claimIn(file: ThinkerFile | undefined, id: string): Claim | null {
  if (!file) return null;
  for (const top of file.claims) {
    const hit = walkClaims(top).find((w) => w.claim.id === id);
    if (hit) return hit.claim;
  }
  return null;
}

/** Builds web nodes with keys counted from 0 (a counter per rebuild). */
export function createWeb(data: WebData, lens: Lens) {
  let counter = 0;
  const rowOf = new Map(data.rows.map((r) => [r.id, r]));
  const node = (kind: NodeKind, parent: WebNode | null, init: Partial<WebNode>): WebNode => ({
    key: `${kind}-${counter++}`,
    kind,
    label: '',
    depth: parent ? parent.depth + 1 : 0,
    parent,
    children: null,
    open: false,
    r: 0,
    x: 0,
    y: 0,
    vx: 0,
    vy: 0,
    theme: parent?.theme ?? 'root',
    glyph: '',
    fixed: false,
    ...init,
  });

  const claimNode = (claim: Claim, file: ThinkerFile, parent: WebNode): WebNode => {
    const r =
      parent.kind === 'claim' ? Math.max(RADII.claimMin, parent.r - RADII.claimStep) : RADII.claim;
    const n = node('claim', parent, {
      label: claim.title,
      r,
      claim,
      file,
      theme: claim.theme ?? parent.theme,
    });
    if (claim.children.length) n.grow = () => claim.children.map((c) => claimNode(c, file, n));
    return n;
  };

  const thinkerNode = (
    row: ThinkerRow,
    file: ThinkerFile,
    claims: Claim[],
    parent: WebNode,
    theme: string,
  ): WebNode => {
    const n = node('thinker', parent, { label: row.name, r: RADII.thinker, row, file, theme });
    n.grow = () => claims.map((c) => claimNode(c, file, n));
    return n;
  };

  const positionNode = (p: Position, parent: WebNode): WebNode => {
    const top = parent.kind === 'root';
    const n = node('position', parent, {
      label: p.title,
      r: top ? RADII.position : RADII.childPosition,
      position: p,
      theme: p.theme,
      glyph: p.id.replace(/^p/, ''),
    });
    n.grow = () => {
      const kids = (p.children ?? []).map((c) => positionNode(c, n));
      const order: string[] = [];
      const claims = new Map<string, Claim[]>();
      for (const s of p.supports) {
        const file = data.files.get(s.thinker);
        const claim = claimIn(file, s.claim);
        if (!claims.has(s.thinker)) {
          order.push(s.thinker);
          claims.set(s.thinker, []);
        }
        if (claim) claims.get(s.thinker)!.push(claim);
      }
      for (const id of order) {
        const row = rowOf.get(id);
        const file = data.files.get(id);
        const held = claims.get(id)!;
        if (!row || !file || held.length === 0) continue;
        kids.push(thinkerNode(row, file, held, n, p.theme || held[0].theme || 'none'));
      }
      return kids;
    };
    return n;
  };

  const bucketNodes = (parent: WebNode): WebNode[] =>
    BRAIN_TRUST_BUCKETS.flatMap((b) => {
      const holders = data.rows
        .map((row) => {
          const file = data.files.get(row.id);
          const claims = file ? file.claims.filter((c) => c.theme === b.id) : [];
          return { row, file, claims };
        })
        .filter((h) => h.file && h.claims.length > 0)
        .sort((a, b2) => (a.row.rank ?? 999) - (b2.row.rank ?? 999));
      if (holders.length === 0) return [];
      const n = node('bucket', parent, {
        label: b.label,
        r: RADII.bucket,
        bucket: b,
        theme: b.id,
        glyph: String(holders.length),
      });
      n.grow = () => holders.map((h) => thinkerNode(h.row, h.file!, h.claims, n, b.id));
      return [n];
    });

  const root = node('root', null, { label: 'Tarnwick', r: RADII.root, theme: 'root', fixed: true });
  root.grow = () =>
    lens === 'positions'
      ? data.profile.positions.map((p) => positionNode(p, root))
      : bucketNodes(root);
  return root;
}

/** Every node below one, depth first. */
export function descendants(n: WebNode): WebNode[] {
  return (n.open ? (n.children ?? []) : []).flatMap((c) => [c, ...descendants(c)]);
}

/** True when the node has children it has not shown yet (or could grow). */
export function hasChildren(n: WebNode): boolean {
  return n.children ? n.children.length > 0 : Boolean(n.grow);
}

/**
 * Opens a node: builds its children once, fans them out around it (all the way round the root)
 * and adds them to the live list.
 */
export function openNode(n: WebNode, live: WebNode[], random: () => number): void {
  if (!n.children) n.children = n.grow ? n.grow() : [];
  n.open = true;
  const kids = n.children;
  const count = kids.length;
  if (count === 0) return;
  const base = n.parent ? Math.atan2(n.y - n.parent.y, n.x - n.parent.x) : -Math.PI / 2;
  const spread = n.parent ? Math.min(1.6 * Math.PI, 0.5 + 0.38 * count) : 2 * Math.PI;
  kids.forEach((c, i) => {
    const angle = n.parent
      ? base - spread / 2 + (spread * (i + 0.5)) / count
      : base + (spread * i) / count;
    const dist = n.r + c.r + 40 + random() * 10;
    c.x = n.x + Math.cos(angle) * dist;
    c.y = n.y + Math.sin(angle) * dist;
    c.vx = 0;
    c.vy = 0;
    if (!live.includes(c)) live.push(c);
  });
}

/** Closes a node: every descendant leaves the live list closed. */
export function closeNode(n: WebNode, live: WebNode[]): WebNode[] {
  const gone = descendants(n);
  for (const d of gone) d.open = false;
  n.open = false;
  const set = new Set(gone);
  for (let i = live.length - 1; i >= 0; i--) if (set.has(live[i])) live.splice(i, 1);
  return gone;
}

function spacing(n: WebNode): number {
  if (n.kind === 'claim') return n.r + 26;
  if (n.kind === 'root') return n.r + 20;
  return n.r + 44;
}

function restLength(n: WebNode): number {
  const p = n.parent!;
  const extra = p.kind === 'root' ? 150 : n.kind === 'claim' ? 58 : n.kind === 'thinker' ? 78 : 104;
  return p.r + n.r + extra;
}

/** One step of the forces at heat h; answers the next heat. */
export function stepForces(live: readonly WebNode[], h: number, random: () => number): number {
  for (let i = 0; i < live.length; i++) {
    const a = live[i];
    for (let j = i + 1; j < live.length; j++) {
      const b = live[j];
      let dx = b.x - a.x;
      let dy = b.y - a.y;
      let q = dx * dx + dy * dy;
      if (q < 1) {
        dx = random() - 0.5;
        dy = random() - 0.5;
        q = 1;
      }
      const d = Math.sqrt(q) || 1;
      const reach = spacing(a) + spacing(b);
      let force = (REPULSION * reach) / 60 / q;
      if (d < reach) force += (reach - d) * OVERLAP_PUSH;
      const fx = (dx / d) * force * h;
      const fy = (dy / d) * force * h;
      a.vx -= fx;
      a.vy -= fy;
      b.vx += fx;
      b.vy += fy;
    }
  }
  for (const n of live) {
    const p = n.parent;
    if (!p) continue;
    const ex = n.x - p.x;
    const ey = n.y - p.y;
    const len = Math.max(1, Math.hypot(ex, ey));
    const k = ((len - restLength(n)) / len) * SPRING * h;
    n.vx -= ex * k;
    n.vy -= ey * k;
    if (!p.fixed) {
      p.vx += ex * k * PARENT_PULL;
      p.vy += ey * k * PARENT_PULL;
    }
  }
  for (const n of live) {
    if (n.fixed) {
      n.x = 0;
      n.y = 0;
      n.vx = 0;
      n.vy = 0;
      continue;
    }
    n.vx -= n.x * GRAVITY * h;
    n.vy -= n.y * GRAVITY * h;
    n.vx *= DAMPING;
    n.vy *= DAMPING;
    n.x += n.vx;
    n.y += n.vy;
  }
  return h * COOLING;
}

/** A label's words wrapped greedily into lines of at most `width` characters, three at most. */
export function wrapLabel(label: string, width: number): string[] {
  const lines: string[] = [];
  for (const word of label.split(/\s+/).filter(Boolean)) {
    const last = lines[lines.length - 1];
    if (last !== undefined && last.length + 1 + word.length <= width)
      lines[lines.length - 1] = last + ' ' + word;
    else lines.push(word);
  }
  return lines.slice(0, LABEL_LINES);
}

const one = (v: number) => (Math.round(v * 10) / 10).toFixed(1);

/** The curve from a node's parent to the node, bent to one side. */
export function linkPath(n: WebNode): string {
  const p = n.parent!;
  const dx = n.x - p.x;
  const dy = n.y - p.y;
  const mx = (p.x + n.x) / 2;
  const my = (p.y + n.y) / 2;
  return `M${one(p.x)} ${one(p.y)}Q${one(mx - dy * 0.12)} ${one(my + dx * 0.12)} ${one(n.x)} ${one(n.y)}`;
}

export { one as oneDecimal };

export interface Camera {
  x: number;
  y: number;
  k: number;
}

export const PANEL_WIDTH = 380;
export const NARROW_WEB_PX = 900;
const FRAME_PAD = 70;
const LABEL_ROOM = 30;
const MIN_SCALE = 0.3;
const MAX_SCALE = 1.5;

/** Where the camera goes to frame a node with its children and parent; none without a size. */
export function frameTarget(
  n: WebNode,
  width: number,
  height: number,
  panelOpen: boolean,
): Camera | null {
  if (!width || !height) return null;
  const group = [n, ...(n.open ? (n.children ?? []) : []), ...(n.parent ? [n.parent] : [])];
  const x0 = Math.min(...group.map((g) => g.x - g.r)) - FRAME_PAD;
  const x1 = Math.max(...group.map((g) => g.x + g.r)) + FRAME_PAD;
  const y0 = Math.min(...group.map((g) => g.y - g.r)) - FRAME_PAD;
  const y1 = Math.max(...group.map((g) => g.y + g.r + LABEL_ROOM)) + FRAME_PAD;
  const available = panelOpen && width > NARROW_WEB_PX ? width - PANEL_WIDTH : width;
  const k = Math.min(
    MAX_SCALE,
    Math.max(MIN_SCALE, Math.min(available / (x1 - x0), height / (y1 - y0))),
  );
  return { k, x: available / 2 - ((x0 + x1) / 2) * k, y: height / 2 - ((y0 + y1) / 2) * k };
}
