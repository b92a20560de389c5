// The app's main sections in rail order: each one's rail item and, where the palette offers it,
// the label and place of its "Go to" entry there. The route table says which views a section's
// paths show; the rail drops a section whose path no visible route reaches.

export interface Section {
  id: string;
  /** The rail's label, also the heading of the section's views. */
  label: string;
  icon: string;
  path: string;
  /** Needs a connection: the rail marks its item "Online". */
  online?: boolean;
  /** The palette's entry: its label and its place in the list an empty query shows. */
  palette?: { label: string; rank: number };
}

export const SECTIONS: readonly Section[] = [
  { id: 'plan', label: 'Plan', icon: 'plan', path: '/plan' },
  {
    id: 'sim',
    label: 'Simulator',
    icon: 'sim',
    path: '/sim',
    palette: { label: 'Simulator', rank: 3 },
  },
  {
    id: 'explore',
    label: 'Explore',
    icon: 'explore',
    path: '/explore',
    palette: { label: 'Explore counties', rank: 2 },
  },
  {
    id: 'map',
    label: 'Solvane Map',
    icon: 'map',
    path: '/map',
    palette: { label: 'Solvane Map', rank: 1 },
  },
  {
    id: 'guides',
    label: 'Guides',
    icon: 'guides',
    path: '/guides',
    palette: { label: 'Guides', rank: 6 },
  },
  {
    id: 'listings',
    label: 'Places',
    icon: 'listings',
    path: '/places',
    online: true,
    palette: { label: 'Places', rank: 4 },
  },
  {
    id: 'connect',
    label: 'Connect',
    icon: 'connect',
    path: '/connect',
    online: true,
    palette: { label: 'Connect', rank: 5 },
  },
  {
    id: 'library',
    label: 'Library',
    icon: 'library',
    path: '/library',
    palette: { label: 'Library', rank: 7 },
  },
  { id: 'brain-trust', label: 'Brain Trust', icon: 'brain-trust', path: '/brain-trust' },
  { id: 'stories', label: 'Stories', icon: 'image', path: '/stories' },
  { id: 'game', label: 'Play', icon: 'seedling', path: '/game' },
];
