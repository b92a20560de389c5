// Markup of the dwelling figures, wide scenes and community pictures served under /img/scenes/.
import { escapeHtml } from './dom';

export const SCENES_BASE = '/img/scenes/';
const FIGURE_PREFIX = 'fig:';
const DEFAULT_FIGURE = 'default';

// The names used in data (plan presets, listings, survey answers) → the figure file drawn for them.
const FIGURE_ALIASES: Readonly<Record<string, string>> = {
  yurt: 'yurt',
  cabin: 'cabin',
  tiny_home: 'tiny_home',
  tinyhouse: 'tiny_home',
  rv: 'rv',
  tent: 'tent',
  belltent: 'tent',
  walltent: 'tent',
  van: 'van',
  hobbit: 'hobbit',
  wofati: 'hobbit',
  land: 'land',
  bare: 'land',
  community: 'community',
  water: 'water',
  garden: 'garden',
  tools: 'tools',
  treehouse: 'treehouse',
  standard: 'default',
  default: 'default',
};

const SCENE_LABELS: Readonly<Record<string, string>> = {
  yurt: 'Yurt',
  cabin: 'Cabin',
  tiny_home: 'Tiny home on wheels',
  rv: 'Teardrop camper',
  tent: 'Bell tent',
  van: 'Camper van',
  hobbit: 'Earth-sheltered house',
  land: 'Raw land',
  community: 'Shared homesteads',
  water: 'Rain catchment',
  garden: 'Raised garden beds',
  tools: 'Tool library',
};
const DEFAULT_LABEL = 'Dwelling';

/** The figure file a data name shows; any name without an alias shows the default figure. */
export function figureFile(name: string | null | undefined): string {
  const key = String(name ?? '');
  return Object.hasOwn(FIGURE_ALIASES, key) ? FIGURE_ALIASES[key] : DEFAULT_FIGURE;
}

/** Every figure file there is (the build draws one picture per name). */
export function figureFiles(): string[] {
  return Array.from(new Set(Object.values(FIGURE_ALIASES)));
}

/** The wide scene pictures. */
export const SCENE_NAMES = ['explore', 'journey', 'plan-hero'] as const;
export type SceneName = (typeof SCENE_NAMES)[number];

export function figureUrl(name: string | null | undefined): string {
  return `${SCENES_BASE}fig/${figureFile(name)}.webp`;
}

/** An image of a dwelling figure: decorative (empty alternative text), lazily loaded. */
export function figureHtml(name: string | null | undefined): string {
  return `<img class="figure figure-3d" src="${figureUrl(name)}" alt="" draggable="false" loading="lazy">`;
}

/** A wide scene picture. */
export function sceneArtHtml(name: string, alt = ''): string {
  const src = `${SCENES_BASE}${encodeURIComponent(name)}.webp`;
  return `<img class="scene-art" src="${src}" alt="${escapeHtml(alt)}" draggable="false">`;
}

export function communityImageUrl(slug: string): string {
  return `${SCENES_BASE}communities/${encodeURIComponent(slug)}.webp`;
}

/**
 * A picture by source: "fig:" + name (or nothing) gives that figure; anything else is an image
 * of that address. A double quote cannot end the attribute: "%22" in the address, "&quot;" in
 * the text (the other markup characters of the text are escaped too).
 */
export function imageOrFigure(source: string | null | undefined, alt = ''): string {
  if (
    source === null ||
    source === undefined ||
    source === '' ||
    source.startsWith(FIGURE_PREFIX)
  ) {
    const name = source ? source.slice(FIGURE_PREFIX.length) : '';
    return figureHtml(name || DEFAULT_FIGURE);
  }
  const src = source.replace(/"/g, '%22');
  return `<img src="${src}" alt="${escapeHtml(alt)}" loading="lazy">`;
}

/** The label of a dwelling kind; any other key reads "Dwelling". */
export function sceneLabel(key: string | null | undefined): string {
  const k = String(key ?? '');
  return Object.hasOwn(SCENE_LABELS, k) ? SCENE_LABELS[k] : DEFAULT_LABEL;
}
