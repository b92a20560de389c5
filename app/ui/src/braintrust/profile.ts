// The product's own profile page (#/brain-trust/tarnwick): what we believe, grown as a web from
// the root, the two narratives, who speaks to which theme, and every position with the thinkers'
// claims behind it and their objections.
import { accentText, el, figureLabel } from '../lib';
import { backToList, routeLink } from './links';
import { findClaim } from './load';
import { isMapped } from './listing';
import { QuoteCard } from './quote';
import { BRAIN_TRUST_THEMES, CLAIM_KINDS, themeClass, themeShort } from './themes';
import { thinkerThumb } from './thumb';
import type {
  BrainTrustIndex,
  Claim,
  Position,
  Profile,
  Sources,
  ThinkerFile,
  ThinkerRow,
} from './types';
import { PositionWeb, type WebDeps } from './web';

const SUPPORT_FACES = 6;
const DOT_BASE = 8;
const DOT_STEP = 3;
const DOT_MAX = 22;

/** A coverage dot's size for a number of claims. */
export function coverageDot(count: number): number {
  return Math.min(DOT_MAX, DOT_BASE + DOT_STEP * count);
}

/** Claims of a thinker on a theme, at every depth; a theme-less claim counts under its primary's. */
export function claimsOnTheme(file: ThinkerFile, theme: string): number {
  let n = 0;
  const visit = (c: Claim, primaryTheme: string | undefined) => {
    if ((c.theme ?? primaryTheme) === theme) n += 1;
    for (const k of c.children) visit(k, primaryTheme);
  };
  for (const top of file.claims) visit(top, top.theme);
  return n;
}

function allPositions(ps: readonly Position[]): Position[] {
  return ps.flatMap((p) => [p, ...allPositions(p.children ?? [])]);
}

interface Ctx {
  profile: Profile;
  rows: ThinkerRow[];
  rowOf: Map<string, ThinkerRow>;
  files: Map<string, ThinkerFile>;
  sources: Sources;
}

function figure(n: number, label: string): HTMLElement {
  return el('div', { class: 'bp-fig' }, el('b', null, String(n)), el('span', null, label));
}

function hero(ctx: Ctx): HTMLElement {
  const cited = new Set(
    allPositions(ctx.profile.positions).flatMap((p) => p.supports.map((s) => s.thinker)),
  );
  const quotes = ctx.rows.filter(isMapped).reduce((n, r) => n + r.quotes, 0);
  return el(
    'header',
    { class: 'page-head bp-hero' },
    figureLabel('❦', 'The Tarnwick profile'),
    el('h1', { class: 'page-title' }, accentText(ctx.profile.root.title)),
    el('p', { class: 'page-lede' }, ctx.profile.root.statement),
    el(
      'div',
      { class: 'bp-figs' },
      figure(ctx.profile.positions.length, 'positions'),
      figure(cited.size, 'thinkers cited'),
      figure(quotes, 'verified quotes'),
      figure(Object.keys(ctx.sources).length, 'sources transcribed'),
    ),
  );
}

function narrative(kicker: string, heading: string, items: Profile['today']): HTMLElement {
  return el(
    'div',
    { class: 'bp-col' },
    el('div', { class: 'bt-kicker' }, kicker),
    el('h2', null, heading),
    el(
      'ol',
      { class: 'bp-list' },
      items.map((i) => el('li', null, el('b', null, i.title), el('p', null, i.body))),
    ),
  );
}

/** The table of mapped thinkers by theme, a dot sized by how many claims each has on it. */
export function coverageMatrix(
  rows: readonly ThinkerRow[],
  files: ReadonlyMap<string, ThinkerFile>,
): HTMLElement {
  const mapped = rows.filter((r) => isMapped(r) && files.has(r.id));
  const themes = BRAIN_TRUST_THEMES.filter((t) =>
    mapped.some((r) => claimsOnTheme(files.get(r.id)!, t.id) > 0),
  );
  return el(
    'section',
    { class: 'bp-coverage' },
    el('div', { class: 'bt-kicker' }, 'Coverage'),
    el('h2', null, accentText('Who speaks to *what*')),
    el(
      'div',
      { class: 'bp-table-wrap' },
      el(
        'table',
        { class: 'bp-matrix' },
        el(
          'thead',
          null,
          el(
            'tr',
            null,
            el('th', null),
            themes.map((t) =>
              el(
                'th',
                { scope: 'col' },
                el('span', { class: 'bt-dot ' + themeClass(t.id) }),
                t.short,
              ),
            ),
          ),
        ),
        el(
          'tbody',
          null,
          mapped.map((r) =>
            el(
              'tr',
              null,
              el(
                'th',
                { scope: 'row' },
                routeLink('/brain-trust/' + r.id, { class: 'bp-who' }, thinkerThumb(r, 24), r.name),
              ),
              themes.map((t) => {
                const n = claimsOnTheme(files.get(r.id)!, t.id);
                if (n === 0) return el('td', null);
                const px = coverageDot(n) + 'px';
                return el(
                  'td',
                  null,
                  el('span', {
                    class: 'bp-dot ' + themeClass(t.id),
                    title: `${r.name}: ${n} claims on ${t.short}`,
                    style: { width: px, height: px },
                  }),
                );
              }),
            ),
          ),
        ),
      ),
    ),
  );
}

function claimLink(ctx: Ctx, thinker: string, claimId: string, face: number): HTMLElement | null {
  const row = ctx.rowOf.get(thinker);
  if (!row) return null;
  const claim = findClaim(ctx.files.get(thinker), claimId);
  return routeLink(
    `/brain-trust/${thinker}?claim=${encodeURIComponent(claimId)}`,
    { class: 'bp-support-link' },
    thinkerThumb(row, face),
    el('b', null, row.name),
    el('span', { class: 'bp-claim-title' }, claim ? claim.title : 'Claim'),
  );
}

function positionBlock(ctx: Ctx, p: Position, number: string, open: boolean): HTMLElement {
  const thinkers = [...new Set(p.supports.map((s) => s.thinker))].filter((t) => ctx.rowOf.has(t));
  const more = thinkers.length - SUPPORT_FACES;
  return el(
    'details',
    { class: 'bp-position', open, dataset: { id: p.id } },
    el(
      'summary',
      null,
      el('span', { class: 'bt-num' }, number),
      el('span', { class: 'bt-kind k-' + p.kind }, CLAIM_KINDS[p.kind]),
      el(
        'span',
        { class: 'bt-theme' },
        el('span', { class: 'bt-dot ' + themeClass(p.theme) }),
        themeShort(p.theme),
      ),
      el('span', { class: 'bp-title' }, p.title),
      el(
        'span',
        { class: 'bp-faces' },
        thinkers.slice(0, SUPPORT_FACES).map((t) => thinkerThumb(ctx.rowOf.get(t)!, 30)),
        more > 0 ? '+' + more : null,
      ),
    ),
    el('p', null, p.statement),
    p.supports.map((s) => {
      const link = claimLink(ctx, s.thinker, s.claim, 40);
      if (!link) return null;
      const file = ctx.files.get(s.thinker);
      const claim = findClaim(file, s.claim);
      return el(
        'div',
        { class: 'bp-support' },
        link,
        claim ? el('p', null, claim.claim) : null,
        claim && file && claim.quotes[0] ? QuoteCard(file, claim.quotes[0], ctx.sources) : null,
      );
    }),
    (p.children ?? []).map((c, i) => positionBlock(ctx, c, `${number}.${i + 1}`, false)),
  );
}

function objections(ctx: Ctx): HTMLElement | null {
  const shown = ctx.profile.dissent.filter(
    (d) => ctx.rowOf.has(d.thinker) && findClaim(ctx.files.get(d.thinker), d.claim),
  );
  if (!shown.length) return null;
  return el(
    'section',
    { class: 'bp-dissent' },
    el('div', { class: 'bt-kicker' }, 'Honest friction'),
    el('h2', null, accentText('Where the Brain Trust *pushes back*')),
    el(
      'p',
      { class: 'page-lede' },
      'Not every thinker we learn from agrees with us. These are the strongest objections in their own words, and what we take from them.',
    ),
    el(
      'div',
      { class: 'bp-dissent-grid' },
      shown.map((d) => {
        const file = ctx.files.get(d.thinker)!;
        const claim = findClaim(file, d.claim)!;
        return el(
          'div',
          { class: 'panel bp-objection' },
          claimLink(ctx, d.thinker, d.claim, 40),
          claim.quotes[0] ? QuoteCard(file, claim.quotes[0], ctx.sources) : null,
          el('p', null, el('b', null, 'What we take from it: '), d.note),
        );
      }),
    ),
  );
}

/** The profile page over its loaded files; the cleanup stops the web. */
export function profilePage(
  profile: Profile,
  index: BrainTrustIndex,
  sources: Sources,
  files: Map<string, ThinkerFile>,
  webDeps: WebDeps = {},
): { element: HTMLElement; destroy: () => void } {
  const ctx: Ctx = {
    profile,
    rows: index.thinkers,
    rowOf: new Map(index.thinkers.map((r) => [r.id, r])),
    files,
    sources,
  };
  const web = PositionWeb(
    {
      profile,
      rows: index.thinkers,
      files,
      quoteCard: (t, q, isFact) => QuoteCard(t, q, sources, isFact),
    },
    webDeps,
  );
  const element = el(
    'div',
    { class: 'page bt-page bp-page' },
    el('nav', { class: 'bt-nav' }, backToList()),
    hero(ctx),
    el(
      'section',
      { class: 'bp-web' },
      el('div', { class: 'bt-kicker' }, 'The position web'),
      el('h2', null, accentText('Grow the argument *from the root*')),
      web.element,
    ),
    el(
      'div',
      { class: 'bp-cols' },
      narrative('Today', 'What is happening', profile.today),
      narrative('Tomorrow', "The future we're moving into", profile.future),
    ),
    coverageMatrix(index.thinkers, files),
    el(
      'section',
      { class: 'bp-positions' },
      el('div', { class: 'bt-kicker' }, 'The bricks'),
      el('h2', null, accentText("Tarnwick's positions, *and who stands behind them*")),
      profile.positions.map((p, i) => positionBlock(ctx, p, String(i + 1), i === 0)),
    ),
    objections(ctx),
    el(
      'p',
      { class: 'bt-fine' },
      `Updated ${profile.updated}. Positions are Tarnwick's synthesis; each supporting claim links to the thinker's own words.`,
    ),
  );
  return { element, destroy: () => web.destroy() };
}
