// The tree genera the species-occurrence service is asked about near a place: each genus's key,
// its name, and the plant it draws as with a scale (1 unless given). Conifers first.

export interface TreeGenus {
  key: number;
  name: string;
  id: string;
  s: number;
  conifer: boolean;
}

type Row = readonly [key: number, name: string, id: string, scale?: number];

const CONIFERS: readonly Row[] = [
  [2684241, 'pine', 'vegPonderosa', 1.05],
  [7606064, 'spruce', 'vegSpruce'],
  [2684876, 'fir', 'vegFir'],
  [2685775, 'Douglas-fir', 'vegFir', 1.2],
  [8527396, 'hemlock', 'vegSpruce'],
  [2684359, 'juniper / red cedar', 'vegJuniper'],
  [2684168, 'arborvitae', 'vegSpruce', 0.75],
  [2684190, 'bald cypress', 'vegSpruce', 1.1],
  [2686156, 'larch', 'vegFir'],
  [2683908, 'redwood', 'vegSpruce', 1.6],
  [10225588, 'cypress', 'vegJuniper', 1.2],
];

const BROADLEAVES: readonly Row[] = [
  [2877951, 'oak', 'vegOak'],
  [3189834, 'maple', 'vegMaple'],
  [3152823, 'sweetgum', 'vegMaple', 1.05],
  [3152860, 'tulip poplar', 'vegCottonwood', 1.1],
  [3054287, 'hickory', 'vegOak'],
  [2874875, 'beech', 'vegOak'],
  [2875008, 'birch', 'vegBirch'],
  [3040183, 'poplar / aspen', 'vegAspen'],
  [3172323, 'ash', 'vegMaple'],
  [2984510, 'elm', 'vegOak'],
  [3020559, 'cherry', 'vegMaple', 0.75],
  [2888195, 'magnolia', 'vegOak', 0.8],
  [3152811, 'sycamore', 'vegCottonwood'],
  [3054350, 'walnut', 'vegOak'],
  [3152041, 'basswood', 'vegMaple'],
  [3082211, 'blackgum', 'vegMaple'],
  [3030169, 'persimmon', 'vegMaple', 0.8],
  [3082226, 'dogwood', 'vegMaple', 0.55],
  [3039576, 'willow', 'vegCottonwood', 0.8],
  [2952066, 'black locust', 'vegAspen'],
  [2984479, 'hackberry', 'vegOak', 0.85],
  [8099774, 'sassafras', 'vegMaple', 0.7],
  [2882707, 'sourwood', 'vegMaple', 0.7],
  [2984545, 'mulberry', 'vegOak', 0.7],
  [2959442, 'honey locust', 'vegAspen'],
  [3172611, 'catalpa', 'vegOak', 0.8],
  [10792217, 'holly', 'vegOak', 0.6],
  [2732480, 'palmetto', 'vegPalm'],
  [2970763, 'mesquite', 'vegOak', 0.6],
  [2974563, 'ironwood', 'vegOak', 0.5],
  [2964820, 'palo verde', 'vegAspen', 0.6],
  [3084368, 'saguaro', 'vegSaguaro'],
  [2882796, 'madrone', 'vegOak'],
  [3033996, 'bay laurel', 'vegOak'],
  [2876099, 'alder', 'vegBirch'],
  [2882140, 'chestnut', 'vegOak'],
  [8091875, 'hophornbeam', 'vegMaple', 0.7],
  [2875770, 'hornbeam', 'vegMaple', 0.7],
  [3189801, 'buckeye', 'vegMaple'],
  [2955919, 'redbud', 'vegMaple', 0.6],
  [3032919, 'silverbell', 'vegMaple', 0.7],
  [3034041, 'red bay', 'vegOak', 0.7],
  [7493935, 'eucalyptus', 'vegCottonwood'],
  [3001885, 'mountain mahogany', 'vegJuniper', 0.6],
];

const genus =
  (conifer: boolean) =>
  ([key, name, id, s = 1]: Row): TreeGenus => ({
    key,
    name,
    id,
    s,
    conifer,
  });

export const TREE_GENERA: readonly TreeGenus[] = [
  ...CONIFERS.map(genus(true)),
  ...BROADLEAVES.map(genus(false)),
];

/** The saguaro is counted only inside its own desert box. */
export const SAGUARO_KEY = 3084368;
export const SAGUARO_BOX = { northOf: 34.6, west: -115, east: -110 } as const;
