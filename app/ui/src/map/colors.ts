// The map's theme colours: read from the element's custom properties, each with the light
// theme's value when the property is unset.
import type { ParkClass } from './layers';

/** The theme colours the drawing reads from the element's custom properties. */
export interface MapColors {
  state: string;
  county: string;
  nation: string;
  hover: string;
  focus: string;
  selected: string;
  dim: string;
  hatchBase: string;
  hatchLine: string;
  roadMajor: string;
  roadCasing: string;
  roadUs: string;
  roadMinor: string;
  park: Record<ParkClass, { fill: string; line: string }>;
}

const COLOR_PROPS: Record<Exclude<keyof MapColors, 'park'>, [string, string]> = {
  state: ['--map-state', 'rgba(29, 42, 34, .55)'],
  county: ['--map-county', 'rgba(251, 248, 241, .5)'],
  nation: ['--map-nation', 'rgba(29, 42, 34, .6)'],
  hover: ['--map-hover', '#1d2a22'],
  focus: ['--focus', '#2f5d3a'],
  selected: ['--sun', '#a97b25'],
  dim: ['--map-dim', 'rgba(239, 233, 220, .8)'],
  hatchBase: ['--map-hatch-base', '#e2d9c6'],
  hatchLine: ['--map-hatch-line', 'rgba(74, 90, 78, .4)'],
  roadMajor: ['--road-major', '#e6c27a'],
  roadCasing: ['--road-casing', 'rgba(60, 42, 20, .6)'],
  roadUs: ['--road-us', 'rgba(181, 118, 74, .75)'],
  roadMinor: ['--road-minor', 'rgba(74, 90, 78, .4)'],
};

export function readColors(element: Element): MapColors {
  const style = getComputedStyle(element);
  const read = (name: string, fallback: string) => style.getPropertyValue(name).trim() || fallback;
  const colors = {} as MapColors;
  for (const [key, [prop, fallback]] of Object.entries(COLOR_PROPS)) {
    (colors as unknown as Record<string, string>)[key] = read(prop, fallback);
  }
  colors.park = {
    np: {
      fill: read('--park-np', 'rgba(47, 93, 58, .5)'),
      line: read('--park-np-line', 'rgba(31, 59, 42, .9)'),
    },
    nf: {
      fill: read('--park-nf', 'rgba(91, 107, 58, .36)'),
      line: read('--park-nf-line', 'rgba(91, 107, 58, .65)'),
    },
    sp: {
      fill: read('--park-sp', 'rgba(154, 169, 138, .55)'),
      line: read('--park-sp-line', 'rgba(47, 93, 58, .8)'),
    },
  };
  return colors;
}
