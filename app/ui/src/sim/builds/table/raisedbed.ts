// The raised garden bed build: its size model, slots and options.
import type { ConfigurableBuild } from '../engine';

export const raisedbed: ConfigurableBuild = {
  id: 'raisedbed',
  name: 'Raised garden bed',
  category: 'Food',
  builder: 'bed',
  about: 'A raised garden bed with its sides, corners, soil fill, bottom and watering.',
  size: { shape: 'area', l: [4, 16, 8, 1], w: [2, 4, 4, 0.5], h: [0.8, 2.5, 1, 0.1] },
  hours: { base: 3, per: 300, measure: 'vol' },
  rate: 50,
  outputs: ['food'],
  basis: 'Quantities are a take-off from the size: side area, perimeter, floor and fill volume from length, width and height; each part is bought in whole units at the coverage shown. Prices seen at the named stores in October 2026 (bulk soil at one landscape yard in New York); shop listings change, so check them before you order.',
  checked: '2026-10',
  slots: [
    { id: 'sides', label: 'Sides', measure: 'wall', options: [
      { id: 'cedarpicket', label: 'Cedar pickets', tier: 1, natural: true, note: 'Cheapest cedar; thin boards need a post every 2-3 ft', parts: [
        { name: 'Alta Forest Products 5/8 in. x 5-1/2 in. x 6 ft. western red cedar dog-ear fence picket (2.75 ft² of side each)', each: 4.28, unit: 'picket', covers: 2.75, store: 'Home Depot', url: '', ship: 'local' },
      ] },
      { id: 'pine', label: 'Pine boards', tier: 1, note: 'Untreated pine is food-safe but rots in a few years', parts: [
        { name: '2 in. x 12 in. x 12 ft. #2 southern yellow pine, untreated (11.25 ft² of side each)', each: 23.67, unit: 'board', covers: 11.25, store: 'Home Depot', url: '', ship: 'local' },
      ] },
      { id: 'metalkit', label: 'Metal kit', tier: 2, note: 'Coated steel, 17 in tall, corners included; skip the corners slot', parts: [
        { name: 'Vego Garden 17 in. tall Classic 10-in-1 modular metal raised bed kit (builds 4 x 8 ft: 24 ft x 17 in = 34 ft² of side)', each: 205, unit: 'kit', covers: 34, store: 'Greenhouse Megastore', url: '', ship: 'parcel' },
      ] },
      { id: 'cedarboard', label: 'Cedar boards', tier: 3, natural: true, note: 'Full 2 in thick cedar resists rot without treatment', parts: [
        { name: '2x6 rough western red cedar #2, sold by the linear foot (0.46 ft² of side per foot)', each: 5.99, unit: 'linear ft', covers: 0.458, store: 'Capitol City Lumber (Raleigh, NC)', url: '', ship: 'local' },
      ] },
      { id: 'composite', label: 'Composite kit', tier: 3, note: 'Recycled plastic and wood fibre; brackets and stakes included', parts: [
        { name: 'Frame It All Weathered Wood composite raised bed 4 ft. x 8 ft. x 11 in., 2 in. profile, 300002092 (24 ft of side, about 1 ft tall)', each: 319.99, unit: 'kit', covers: 24, store: 'Tractor Supply', url: '', ship: 'parcel' },
      ] },
    ] },
    { id: 'corners', label: 'Corners', measure: 'perim', optional: true, options: [
      { id: 'posts', label: '4x4 posts', tier: 1, note: 'Screw boards to posts; skip for metal or composite kits', parts: [
        { name: '4 in. x 4 in. x 10 ft. #2 ground-contact pressure-treated post, cut into 2 ft corner and mid posts (one post per 4 ft of side, 5 per post)', each: 16.58, unit: 'post', covers: 20, store: 'Home Depot', url: '', ship: 'local' },
      ] },
      { id: 'steelbrackets', label: 'Steel brackets', tier: 2, note: 'Bolt-on corners; long beds also need in-line joiners', parts: [
        { name: 'Raised Bed Steel Corner Brackets, set of 4, 12 in. tall, for 2x6 or 2x12 boards (one set per bed, about 28 ft of side)', each: 51.99, unit: 'set of 4', covers: 28, store: 'Old Farmer\'s Almanac Store', url: '', ship: 'parcel' },
      ] },
      { id: 'lifetime', label: 'Lifetime corners', tier: 3, note: 'Sized by bed height (6-36 in); boards slide in', parts: [
        { name: 'Gardener\'s Supply 2 in. Lifetime Raised Bed Corners, set of 4, for milled 2x lumber (one set per bed, about 28 ft of side)', each: 65.99, unit: 'set of 4', covers: 28, store: 'Gardener\'s Supply', url: '', ship: 'parcel' },
      ] },
    ] },
    { id: 'fill', label: 'Fill', measure: 'vol', options: [
      { id: 'hugel', label: 'Hugelkultur', tier: 1, natural: true, note: 'Wood fills the bottom half; best in beds 18 in or taller', parts: [
        { name: 'Logs and branches for the bottom half (not cedar, locust or walnut), free from your own brush or a tree service', each: 0, unit: 'yd³', covers: 2, store: 'Free (own brush or tree service)', url: '', ship: 'local' },
        { name: 'Garden Mix soil, 50% sandy soil and 50% compost, bulk (top half)', each: 57, unit: 'yd³', covers: 2, store: 'Adams Landscaping and Supply (Poughkeepsie, NY)', url: '', ship: 'local' },
        { name: 'DuMOR 2-string compressed wheat straw bale, 18 cu ft expanded (fills gaps between the logs)', each: 16.49, unit: 'bale', covers: 1.5, store: 'Tractor Supply', url: '', ship: 'local' },
      ] },
      { id: 'bulk', label: 'Topsoil + compost', tier: 2, note: '70/30 mix; yards usually want 2 yd³ for delivery', parts: [
        { name: 'Premium Topsoil Mix (garden mix blended with clay), bulk, 70% of the fill', each: 59, unit: 'yd³', covers: 1.43, store: 'Adams Landscaping and Supply (Poughkeepsie, NY)', url: '', ship: 'local' },
        { name: 'Compost (leaf and tree-limb compost), bulk, 30% of the fill', each: 58, unit: 'yd³', covers: 3.33, store: 'Adams Landscaping and Supply (Poughkeepsie, NY)', url: '', ship: 'local' },
      ] },
      { id: 'bagged', label: 'Bagged mix', tier: 3, note: 'No truck needed, but about four times the bulk price', parts: [
        { name: 'Miracle-Gro Organic Raised Bed and Garden Soil, 1.5 cu ft bag', each: 12.99, unit: 'bag', covers: 0.0556, store: 'Tractor Supply', url: '', ship: 'local' },
      ] },
    ] },
    { id: 'bottom', label: 'Bottom', measure: 'floor', optional: true, options: [
      { id: 'cardboard', label: 'Cardboard', tier: 1, natural: true, note: 'Smothers grass and rots away; no gopher protection', parts: [
        { name: 'Flattened corrugated cardboard, 3-4 in. layer (free from stores)', each: 0, unit: 'sheet', covers: 10, store: 'Free (local stores)', url: '', ship: 'local' },
      ] },
      { id: 'hardwarecloth', label: 'Gopher wire', tier: 2, note: 'Stapled under the frame; stops gophers and voles', parts: [
        { name: 'YARDGARD 1/2 in. mesh x 4 ft. x 10 ft. 19-gauge galvanized hardware cloth (308230B)', each: 29.99, unit: 'roll', covers: 40, store: 'Home Depot', url: '', ship: 'parcel' },
      ] },
    ] },
    { id: 'watering', label: 'Watering', measure: 'floor', optional: true, options: [
      { id: 'soaker', label: 'Soaker hose', tier: 1, note: 'Cheapest; waters unevenly on long runs', parts: [
        { name: 'Element SoakerPRO 3/8 in. x 50 ft. soaker hose (runs about 12 in. apart)', each: 19.99, unit: 'hose', covers: 40, store: 'Tractor Supply', url: '', ship: 'parcel' },
      ] },
      { id: 'dripkit', label: 'Drip kit', tier: 2, note: 'Five lines 12 in apart cover about 50 ft²; expandable', parts: [
        { name: 'Raised Bed Drip Kit IR-DG-RB (up to five 10 ft drip lines)', each: 44.49, unit: 'kit', covers: 50, store: 'Greenhouse Megastore', url: '', ship: 'parcel' },
      ] },
      { id: 'rainbird', label: 'Rain Bird kit', tier: 3, note: 'Sized for one 4 x 8 ft bed; inline emitter tubing', parts: [
        { name: 'Rain Bird GARDENKIT Raised Bed Garden Kit (35 ft emitter tubing, for one bed up to 4 x 8 ft)', each: 53.49, unit: 'kit', covers: 32, store: 'Rain Bird', url: '', ship: 'parcel' },
      ] },
    ] },
  ],
  always: [
    { measure: 'perim', name: 'DECKMATE #9 x 3 in. star flat-head wood screws, 1 lb box (73 pcs)', each: 10.97, unit: 'box', covers: 24, store: 'Home Depot', url: '', ship: 'parcel' },
  ],
};
