// "Your land" on the location view: the pin field and what the pin found, the pinned ground's
// elevation, slope and drop, the parcel, the neighbourhood and the trees the designer loaded round
// the pin, the look of the ground, contour lines, and where the ground and photo come from.
import { html, type Html } from '../../panels/html';
import { inLower48 } from '../../geodata/coords';
import { COMPASS } from '../../geo/compass';
import { OSM_SOURCE } from '../../rules/sources';
import { LIDAR_PROGRAMME_URL } from '../../treesun/links';
import { FT_PER_M } from '../helpers/location-table';
import type { NeighbourhoodInfo } from '../../geodata/place-data';
import type { PlaceHit } from '../../app/options';
import type { MoveInputs } from '../types';
import type { PinnedGround } from './host';
import { link } from './links';
import {
  DOWNHILL_TIP,
  ESTIMATES,
  GROUND_LIDAR,
  GROUND_TILES,
  GROUND_WAITING,
  LOOKS,
  NAIP_LINK,
  NEIGHBOURS_FAILED,
  NEIGHBOURS_LOADING,
  NEIGHBOURS_OSM_TAIL,
  PARCEL_NOTE,
  PINNED,
  SAVED_HERE,
  SLOPE_WORDS,
  TREES_AFTER,
  TREES_LOADING,
  TREES_NONE,
  unpinned,
} from './land-table';

export interface LandView {
  inputs: MoveInputs;
  county: { name?: string | null; lat?: number | null; lng?: number | null } | null | undefined;
  pinText: string;
  pinMsg: string;
  instead: PlaceHit | null;
  /** The pinned ground, once its heights are in. */
  ground?: PinnedGround | null;
  /** What the designer loaded round the pin, once a load began. */
  neighbourhood?: NeighbourhoodInfo | null;
  /** Contour lines show on the lot. */
  contours?: boolean;
}

const feet = (m: number): string => Math.round(m * FT_PER_M).toLocaleString('en-US');
const plural = (n: number, word: string): string => `${n} ${word}${n === 1 ? '' : 's'}`;

/** The slope's word for a fall in per cent. */
export function slopeWord(pct: number): string {
  return (SLOPE_WORDS.find((s) => pct < s.under) ?? SLOPE_WORDS[SLOPE_WORDS.length - 1]).word;
}

/** The compass bearing (degrees clockwise from north) of a direction word; 0 when unknown. */
function bearingOf(toward: string): number {
  const i = (COMPASS as readonly string[]).indexOf(toward);
  return i < 0 ? 0 : i * 45;
}

/** The ground tiles: elevation, slope with the downhill arrow, and the drop. */
function groundTiles(g: PinnedGround): Html {
  const pct = Math.round(g.pct * 10) / 10;
  return html`<div class="lc-tiles dp-ground">
<div class="lc-tile"><b>${feet(g.elev)} ft</b><small>above sea level</small></div>
<div class="lc-tile"><b>${pct}% <i class="dp-downhill" title="${DOWNHILL_TIP}" aria-label="${DOWNHILL_TIP}" style="transform: rotate(${bearingOf(g.toward)}deg)">↑</i></b><small>${slopeWord(pct)}, falls ${g.toward}</small></div>
<div class="lc-tile"><b>${feet(g.drop)} ft</b><small>drop corner to corner</small></div></div>`;
}

/** The parcel's details and the outline's caution. */
function parcelBlock(p: NonNullable<MoveInputs['parcel']>): Html {
  const facts = [
    p.acres && p.acres > 0 ? html`${p.acres} acres` : '',
    p.id ? html`Parcel ${p.id}` : '',
    p.src ? link(p.src.label, p.src.url) : '',
    p.record ? link('Tax record', p.record) : '',
  ].filter((f) => f !== '');
  return html`<div class="dp-parcel"><b>${p.address || 'Your parcel'}</b>${facts.map((f) => html` · ${f}`)}</div>
<p class="dp-note">${PARCEL_NOTE}</p>`;
}

/** "Within 1,000 ft: …" with its source, or the loading or failure sentence. */
export function neighbourhoodLine(n: NeighbourhoodInfo): Html {
  const trees = n.trees ? html` ${treesLine(n.trees)}` : '';
  if (n.state === 'loading') return html`${NEIGHBOURS_LOADING}${trees}`;
  if (n.state === 'failed') return html`${NEIGHBOURS_FAILED}${trees}`;
  const counts = [
    plural(n.buildings, 'building'),
    `${plural(n.roads, 'road')}, driveways and paths`,
    ...(n.poles > 0 ? [plural(n.poles, 'utility pole')] : []),
    ...(n.lines > 0 ? [plural(n.lines, 'overhead line')] : []),
    ...(n.other > 0 ? [`${n.other} lights, hydrants and boxes`] : []),
  ];
  const from = n.county
    ? html`Buildings and pavement edges from ${link(n.county.label, n.county.url)}; roads and utilities from`
    : 'From';
  return html`Within 1,000 ft: ${counts.join(', ')}, drawn in grey. ${from} ${link('OpenStreetMap', OSM_SOURCE.url)}${NEIGHBOURS_OSM_TAIL}${trees}`;
}

/** The lidar scan's sentence. */
function treesLine(t: NonNullable<NeighbourhoodInfo['trees']>): Html | string {
  if (t.state === 'loading') return TREES_LOADING;
  if (t.state === 'none') return TREES_NONE;
  const project = t.project ? html` (${t.project})` : '';
  return html`Trees on and around the parcel: ${t.n} measured by the ${link('USGS lidar', LIDAR_PROGRAMME_URL)}${project}${TREES_AFTER}`;
}

/** Whether the aerial photo covers the pin (else the county's middle). */
export function photoCovered(v: Pick<LandView, 'inputs' | 'county'>): boolean {
  const at =
    v.inputs.pin ??
    (typeof v.county?.lat === 'number' && typeof v.county.lng === 'number'
      ? { lat: v.county.lat, lon: v.county.lng }
      : null);
  return at !== null && inLower48(at);
}

function lookChoice(v: LandView): Html {
  const look = v.inputs.look ?? 'real';
  const covered = photoCovered(v);
  return html`<div class="dp-tiles">${LOOKS.map((l) => {
    const off = l.id === 'photo' && !covered;
    return html`<button type="button" class="dp-tile${look === l.id ? ' is-on' : ''}" data-a="look" data-v="${l.id}"${off ? html` disabled` : ''}><b>${l.title}</b><span>${l.sub}</span></button>`;
  })}</div>`;
}

/** The closing notes: where the lot sits, where the ground and photo come from. */
function notes(v: LandView): Html {
  const { inputs, ground } = v;
  const where = inputs.pin ? PINNED : unpinned(v.county?.name);
  const src = ground ? ' ' + (ground.src === '3dep' ? GROUND_LIDAR : GROUND_TILES) : '';
  const photo =
    inputs.look === 'photo' && inputs.aerial
      ? html` Aerial photo: ${link(NAIP_LINK.label, NAIP_LINK.url)}, can be a few years old.`
      : '';
  return html`<p class="dp-note">${where}${src}${photo}${SAVED_HERE}</p>
<p class="dp-note">${ESTIMATES}</p>`;
}

/** "Your land": the pin field and what the pin found. */
export function landBlock(v: LandView): Html {
  const { inputs } = v;
  const pinned = !!inputs.pin;
  const ground = pinned
    ? v.ground
      ? groundTiles(v.ground)
      : html`<p class="dp-note">${GROUND_WAITING}</p>`
    : '';
  const n =
    pinned && v.neighbourhood
      ? html`<p class="dp-note dp-near">${neighbourhoodLine(v.neighbourhood)}</p>`
      : '';
  return html`<section class="dp-land"><h3>Your land</h3>
<div class="dp-row"><input type="text" class="dp-pin" data-f="pin" placeholder="Address, town, or 35.1983, -111.6513" aria-label="Address, town, or coordinates" value="${v.pinText}"><button type="button" data-a="pin">${pinned ? 'Move' : 'Find'}</button></div>
${v.pinMsg ? html`<p class="dp-pinmsg" role="status">${v.pinMsg}</p>` : ''}
${v.instead ? html`<button type="button" class="dp-link" data-a="switchPlace" data-v="${v.instead.id}" data-label="${v.instead.label}">Plan for ${v.instead.label}, ${v.instead.sub} instead</button>` : ''}
${ground}${pinned && inputs.parcel ? parcelBlock(inputs.parcel) : ''}${n}
${lookChoice(v)}
<label class="dp-row dp-contours"><input type="checkbox" data-f="contours"${v.contours ? html` checked` : ''}> Contour lines</label>
${pinned ? html`<button type="button" class="dp-link" data-a="forgetPin">Forget the pin</button>` : ''}
${notes(v)}</section>`;
}
