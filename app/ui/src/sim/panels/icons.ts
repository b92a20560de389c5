// Category icons of the toolbox, the inspector and the math panel: 24 × 24 line drawings in the
// current colour, stroke 1.7, "box" for an unknown name.
import type { Category } from '../types';

const PATHS: Record<string, string> = {
  all: 'M4 4h7v7H4zM13 4h7v7h-7zM4 13h7v7H4zM13 13h7v7h-7z',
  shelter: 'M3 11 12 3l9 8M5 9.5V21h14V9.5M10 21v-6h4v6',
  power: 'M13 2 4 14h7l-1 8 9-12h-7l1-8z',
  water: 'M12 3c-3.5 4.6-6 8-6 11a6 6 0 0 0 12 0c0-3-2.5-6.4-6-11z',
  food: 'M12 21v-9M12 12C12 8 9 6 5 6c0 4 3 6 7 6zM12 10c0-3.5 2.5-6 7-6 0 4-2.5 6-7 6z',
  waste: 'M4 7h16M9 7V4h6v3M6 7l1 14h10l1-14M10 11v6M14 11v6',
  heat: 'M12 22c4 0 7-2.7 7-6.5 0-3.5-2.5-5.6-4-8.5-.6 2-1.6 3-3 3.5.5-3-.5-6-3-8.5 0 4-5 6.5-5 13.5C4 19.3 7.6 22 12 22z',
  vehicles: 'M3 16V9l2-4h9l3 4h3a1 1 0 0 1 1 1v6zM7 16a2 2 0 1 0 0 .1M17 16a2 2 0 1 0 0 .1M3 9h18',
  landscape: 'M12 3 6 12h3l-4 6h14l-4-6h3zM12 18v3',
  trophy:
    'M8 4h8v5a4 4 0 0 1-8 0zM8 6H4c0 3 2 4.5 4 4.5M16 6h4c0 3-2 4.5-4 4.5M12 13v4M8 21h8M9 17h6v4H9z',
  box: 'M3 7.5 12 3l9 4.5v9L12 21l-9-4.5zM3 7.5 12 12l9-4.5M12 12v9',
};

export const CATEGORY_ICON: Record<Category | 'All', string> = {
  All: 'all',
  Shelter: 'shelter',
  Power: 'power',
  Water: 'water',
  Food: 'food',
  Waste: 'waste',
  'Heat & Cooking': 'heat',
  Vehicles: 'vehicles',
  Landscape: 'landscape',
};

/** Whether this set draws the icon. */
export const hasSimIcon = (name: string): boolean => Object.hasOwn(PATHS, name);

/** The icon's SVG at `size` pixels; an unknown name draws "box". */
export function simIcon(name: string, size = 18): string {
  const d = Object.hasOwn(PATHS, name) ? PATHS[name] : PATHS.box;
  return (
    `<svg class="sim-ico" width="${size}" height="${size}" viewBox="0 0 24 24" fill="none" stroke="currentColor" ` +
    `stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true" focusable="false"><path d="${d}"/></svg>`
  );
}

/** A catalog category's icon name ("box" for anything else). */
export function categoryIconName(category: string): string {
  return Object.hasOwn(CATEGORY_ICON, category) ? CATEGORY_ICON[category as Category] : 'box';
}
