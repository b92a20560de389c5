// The place-wish cards' small flat landscapes: 160 by 100, cropped to fill their box, drawn from a
// handful of shapes in one eleven-colour palette. Constant markup, built here only.
import { htmlToElement } from '../../lib/dom';

export const PLACE_PALETTE = {
  sky: '#f6f3ea',
  sun: '#d9a441',
  sage: '#9aa98a',
  moss: '#5b6b3a',
  forest: '#2f5d3a',
  red: '#c8553d',
  water: '#6e9fb5',
  ink: '#1d2a22',
  sand: '#d9c39a',
  clay: '#b5764a',
  snow: '#fbf8f1',
} as const;

const P = PLACE_PALETTE;
export const ART_W = 160;
export const ART_H = 100;

function sky(colour: string = P.sky): string {
  return `<rect width="${ART_W}" height="${ART_H}" fill="${colour}"/>`;
}

function sun(cx: number, cy: number, r: number, rays = true): string {
  let out = `<circle cx="${cx}" cy="${cy}" r="${r}" fill="${P.sun}"/>`;
  if (!rays) return out;
  for (let i = 0; i < 8; i++) {
    const a = (i * Math.PI) / 4;
    const x1 = cx + Math.cos(a) * (r + 3);
    const y1 = cy + Math.sin(a) * (r + 3);
    const x2 = cx + Math.cos(a) * (r + 8);
    const y2 = cy + Math.sin(a) * (r + 8);
    out += `<line x1="${x1.toFixed(1)}" y1="${y1.toFixed(1)}" x2="${x2.toFixed(1)}" y2="${y2.toFixed(1)}" stroke="${P.sun}" stroke-width="2.5" stroke-linecap="round"/>`;
  }
  return out;
}

/** Two rolling hills: a far one and a near one. */
function hills(far: string, near: string, nearTop = 70): string {
  return (
    `<path d="M0 ${nearTop - 8} Q40 ${nearTop - 26} 85 ${nearTop - 10} T160 ${nearTop - 14} V100 H0Z" fill="${far}"/>` +
    `<path d="M0 ${nearTop + 4} Q50 ${nearTop - 10} 100 ${nearTop} T160 ${nearTop - 2} V100 H0Z" fill="${near}"/>`
  );
}

function tree(x: number, base: number, h = 22, colour: string = P.forest): string {
  return (
    `<rect x="${x - 1.5}" y="${base - 6}" width="3" height="6" fill="${P.clay}"/>` +
    `<path d="M${x} ${base - h} L${x + h * 0.32} ${base - 5} H${x - h * 0.32}Z" fill="${colour}"/>`
  );
}

function house(
  x: number,
  base: number,
  w = 26,
  wall: string = P.snow,
  roof: string = P.red,
  window: string = P.water,
): string {
  const h = w * 0.62;
  return (
    `<rect x="${x}" y="${base - h}" width="${w}" height="${h}" fill="${wall}" stroke="${P.ink}" stroke-width="1"/>` +
    `<path d="M${x - 3} ${base - h} L${x + w / 2} ${base - h - w * 0.45} L${x + w + 3} ${base - h}Z" fill="${roof}"/>` +
    `<rect x="${x + w * 0.18}" y="${base - h * 0.7}" width="${w * 0.24}" height="${h * 0.3}" fill="${window}"/>` +
    `<rect x="${x + w * 0.58}" y="${base - h * 0.62}" width="${w * 0.22}" height="${h * 0.62}" fill="${P.clay}"/>`
  );
}

function cloud(x: number, y: number, colour: string = P.sage): string {
  return `<path d="M${x} ${y} a8 8 0 0 1 8-8 a10 10 0 0 1 18-2 a8 8 0 0 1 10 10 Z" fill="${colour}"/>`;
}

function rain(x: number, y: number): string {
  let out = '';
  for (let i = 0; i < 5; i++) {
    out += `<line x1="${x + 4 + i * 8}" y1="${y + 4 + (i % 2) * 3}" x2="${x + i * 8}" y2="${y + 14 + (i % 2) * 3}" stroke="${P.water}" stroke-width="2" stroke-linecap="round"/>`;
  }
  return out;
}

function fence(y: number): string {
  let out = `<rect x="0" y="${y}" width="160" height="2.5" fill="${P.clay}"/><rect x="0" y="${y + 8}" width="160" height="2.5" fill="${P.clay}"/>`;
  for (let x = 6; x < 160; x += 16)
    out += `<rect x="${x}" y="${y - 5}" width="3" height="19" fill="${P.clay}"/>`;
  return out;
}

function sign(x: number, y: number, text: string, board: string, ink: string): string {
  return (
    `<rect x="${x + 20}" y="${y + 12}" width="3" height="26" fill="${P.ink}"/>` +
    `<rect x="${x}" y="${y}" width="44" height="16" rx="2" fill="${board}" stroke="${P.ink}" stroke-width="1"/>` +
    `<text x="${x + 22}" y="${y + 11}" text-anchor="middle" font-family="sans-serif" font-size="8" font-weight="700" fill="${ink}">${text}</text>`
  );
}

function stars(): string {
  const spots = [
    [14, 12],
    [36, 24],
    [58, 8],
    [80, 20],
    [104, 10],
    [122, 28],
    [146, 14],
    [28, 40],
    [96, 36],
    [138, 44],
  ];
  return spots
    .map(
      ([x, y], i) => `<circle cx="${x}" cy="${y}" r="${i % 3 === 0 ? 1.6 : 1}" fill="${P.snow}"/>`,
    )
    .join('');
}

function town(base: number): string {
  const blocks: [number, number, number, string][] = [
    [18, 14, 24, P.clay],
    [34, 16, 34, P.sand],
    [52, 12, 20, P.red],
    [66, 20, 42, P.water],
    [88, 14, 28, P.clay],
    [104, 16, 22, P.sand],
  ];
  let out = '';
  for (const [x, w, h, c] of blocks) {
    out += `<rect x="${x}" y="${base - h}" width="${w}" height="${h}" fill="${c}" stroke="${P.ink}" stroke-width="0.8"/>`;
    for (let wy = base - h + 5; wy < base - 5; wy += 8)
      out += `<rect x="${x + 3}" y="${wy}" width="3" height="3" fill="${P.snow}"/><rect x="${x + w - 6}" y="${wy}" width="3" height="3" fill="${P.snow}"/>`;
  }
  // A church spire and a road in.
  out += `<path d="M124 ${base} V${base - 22} L129 ${base - 34} L134 ${base - 22} V${base}Z" fill="${P.snow}" stroke="${P.ink}" stroke-width="0.8"/>`;
  return out;
}

function crops(top: number): string {
  let out = `<path d="M0 ${top} H160 V100 H0Z" fill="${P.clay}"/>`;
  for (let i = 0; i < 6; i++) {
    const y = top + 5 + i * 5.5;
    out += `<path d="M0 ${y} Q80 ${y - 3} 160 ${y}" stroke="${i % 2 ? P.moss : P.forest}" stroke-width="2.5" fill="none" stroke-linecap="round" stroke-dasharray="1 5"/>`;
  }
  return out;
}

function outhouse(x: number, base: number): string {
  return (
    `<rect x="${x}" y="${base - 30}" width="20" height="30" fill="${P.clay}" stroke="${P.ink}" stroke-width="1"/>` +
    `<path d="M${x - 3} ${base - 30} L${x + 10} ${base - 38} L${x + 23} ${base - 30}Z" fill="${P.moss}"/>` +
    `<path d="M${x + 10} ${base - 23} a2.5 2.5 0 1 0 0.1 0" fill="${P.ink}"/>` +
    `<rect x="${x + 4}" y="${base - 18}" width="12" height="18" fill="${P.sand}" stroke="${P.ink}" stroke-width="0.8"/>`
  );
}

function wheels(x: number, base: number, w: number): string {
  return `<rect x="${x - 2}" y="${base - 4}" width="${w + 4}" height="3" fill="${P.ink}"/><circle cx="${x + w * 0.3}" cy="${base}" r="4" fill="${P.ink}"/><circle cx="${x + w * 0.55}" cy="${base}" r="4" fill="${P.ink}"/>`;
}

const SCENES: Readonly<Record<string, () => string>> = {
  warm: () =>
    sky() + sun(118, 28, 12) + hills(P.sand, P.clay, 74) + house(34, 80, 24, P.snow, P.red),
  mild: () =>
    sky() +
    sun(30, 26, 9, false) +
    hills(P.sage, P.moss, 70) +
    tree(104, 78) +
    tree(118, 80, 26) +
    tree(132, 77, 20),
  rain: () =>
    sky(P.snow) +
    cloud(22, 26) +
    cloud(92, 20, P.water) +
    rain(26, 28) +
    rain(96, 22) +
    hills(P.sage, P.forest, 76),
  land: () =>
    sky() +
    sun(26, 22, 8, false) +
    hills(P.sage, P.moss, 66) +
    fence(76) +
    sign(92, 46, 'FOR SALE', P.snow, P.red),
  unzoned: () =>
    sky() +
    hills(P.sand, P.sage, 72) +
    sign(58, 30, 'PERMIT', P.snow, P.ink) +
    `<line x1="54" y1="26" x2="106" y2="50" stroke="${P.red}" stroke-width="4" stroke-linecap="round"/><line x1="54" y1="50" x2="106" y2="26" stroke="${P.red}" stroke-width="4" stroke-linecap="round"/>`,
  thow: () =>
    sky() +
    sun(28, 24, 8) +
    hills(P.sage, P.moss, 72) +
    house(70, 74, 30, P.sand, P.forest) +
    wheels(70, 78, 30),
  rural: () =>
    sky(P.ink) +
    stars() +
    `<circle cx="128" cy="22" r="9" fill="${P.snow}"/><circle cx="132" cy="19" r="8" fill="${P.ink}"/>` +
    hills(P.moss, P.forest, 74) +
    house(44, 80, 24, P.sage, P.clay, P.sun),
  town: () =>
    sky() +
    sun(140, 20, 7, false) +
    town(80) +
    `<path d="M0 80 H160 V100 H0Z" fill="${P.sage}"/><path d="M70 100 L78 80 H84 L96 100Z" fill="${P.sand}"/>`,
  growing: () =>
    sky() +
    sun(126, 24, 11) +
    `<path d="M0 56 Q80 44 160 58 V70 H0Z" fill="${P.sage}"/>` +
    crops(62) +
    tree(20, 62, 20, P.moss),
  compost: () =>
    sky() +
    hills(P.sage, P.moss, 72) +
    tree(30, 78, 26) +
    tree(46, 80, 20) +
    outhouse(96, 82) +
    `<circle cx="138" cy="24" r="7" fill="${P.sun}"/>`,
};

/** The drawing of a place wish as SVG markup; an unknown wish draws plain hills. */
export function placeArtSvg(wish: string): string {
  const draw = Object.hasOwn(SCENES, wish) ? SCENES[wish] : () => sky() + hills(P.sage, P.moss);
  return `<svg class="place-art" viewBox="0 0 ${ART_W} ${ART_H}" preserveAspectRatio="xMidYMid slice" aria-hidden="true" focusable="false">${draw()}</svg>`;
}

export function placeArt(wish: string): SVGSVGElement {
  return htmlToElement<SVGSVGElement>(placeArtSvg(wish));
}
