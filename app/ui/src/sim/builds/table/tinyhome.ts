// The tiny home build: its size model, slots and options.
import type { AlwaysPart, BuildSlot, ConfigurableBuild } from '../engine';

// The tiny home's slots by id: the cabin, the shed and the other framed builds take its seen
// records from here rather than keeping copies.
export const TINY_SLOTS = {
  trailer: { id: 'trailer', label: 'Trailer', measure: 'one', when: 'wheels', options: [
    { id: 'lonestar16', label: 'LoneStar 16 ft', tier: 1, fits: [12, 16], note: 'Flatbed deckover, not a purpose-built tiny-house trailer; the deck sits about 1 ft higher, so less headroom under 13.5 ft', parts: [
      { name: 'LoneStar 16 ft x 102 in. bumper-pull deckover flatbed trailer, black', each: 6999, unit: 'trailer', covers: 1, store: 'Nationwide Trailers', url: '', ship: 'local' },
      { name: 'WeatherShield 2x6x10 ft ground-contact pressure-treated pine (floor frame on the deck, 16 boards)', each: 12.28, unit: 'board', covers: 0.0625, store: 'Home Depot', url: '', ship: 'local' },
      { name: '23/32 in. 4 x 8 ft T&G OSB subfloor (5 sheets)', each: 22.53, unit: 'sheet', covers: 0.2, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'lonestar20', label: 'LoneStar 20 ft', tier: 1, fits: [17, 20], note: 'Cheapest 20 ft deckover seen; GVWR not listed, check it carries the finished weight', parts: [
      { name: 'LoneStar 20 ft x 102 in. bumper-pull deckover flatbed trailer, black', each: 7399, unit: 'trailer', covers: 1, store: 'Nationwide Trailers', url: '', ship: 'local' },
      { name: 'WeatherShield 2x6x10 ft ground-contact pressure-treated pine (floor frame on the deck, 20 boards)', each: 12.28, unit: 'board', covers: 0.05, store: 'Home Depot', url: '', ship: 'local' },
      { name: '23/32 in. 4 x 8 ft T&G OSB subfloor (6 sheets)', each: 22.53, unit: 'sheet', covers: 0.1667, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'lonestar24', label: 'LoneStar 24 ft', tier: 1, fits: [21, 24], note: '24 ft deckover; GVWR not listed on the page', parts: [
      { name: 'LoneStar 24 ft x 102 in. bumper-pull deckover flatbed trailer, black', each: 7999, unit: 'trailer', covers: 1, store: 'Nationwide Trailers', url: '', ship: 'local' },
      { name: 'WeatherShield 2x6x10 ft ground-contact pressure-treated pine (floor frame on the deck, 24 boards)', each: 12.28, unit: 'board', covers: 0.0417, store: 'Home Depot', url: '', ship: 'local' },
      { name: '23/32 in. 4 x 8 ft T&G OSB subfloor (7 sheets)', each: 22.53, unit: 'sheet', covers: 0.1429, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'arc20', label: 'ARC 20 ft', tier: 2, fits: [17, 20], note: '14,000 lb GVWR, enough for a finished 20 ft house (about 8,000-10,000 lb)', parts: [
      { name: 'ARC Trailers 20 ft x 102 in. bumper-pull deckover (BDS), 14,000 lb GVWR (low end of $8,299-$9,399)', each: 8299, unit: 'trailer', covers: 1, store: 'Nationwide Trailers', url: '', ship: 'local' },
      { name: 'WeatherShield 2x6x10 ft ground-contact pressure-treated pine (floor frame on the deck, 20 boards)', each: 12.28, unit: 'board', covers: 0.05, store: 'Home Depot', url: '', ship: 'local' },
      { name: '23/32 in. 4 x 8 ft T&G OSB subfloor (6 sheets)', each: 22.53, unit: 'sheet', covers: 0.1667, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'pjf824', label: 'PJ 24 ft', tier: 2, fits: [21, 24], note: 'Heavy 8 in. I-beam frame, 14,000 lb GVWR', parts: [
      { name: 'PJ Trailers 24 ft x 102 in. 8 in. I-beam deckover flatbed (F8), 14,000 lb GVWR', each: 9099, unit: 'trailer', covers: 1, store: 'Nationwide Trailers', url: '', ship: 'local' },
      { name: 'WeatherShield 2x6x10 ft ground-contact pressure-treated pine (floor frame on the deck, 24 boards)', each: 12.28, unit: 'board', covers: 0.0417, store: 'Home Depot', url: '', ship: 'local' },
      { name: '23/32 in. 4 x 8 ft T&G OSB subfloor (7 sheets)', each: 22.53, unit: 'sheet', covers: 0.1429, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'trailmaxx32', label: 'TrailMaxx 32 ft', tier: 2, fits: [25, 32], note: 'Gooseneck for long houses; needs a pickup with a bed hitch', parts: [
      { name: 'TrailMaxx 32 ft x 102 in. gooseneck straight-deck flatbed, 16,000 lb GVWR', each: 9999, unit: 'trailer', covers: 1, store: 'Nationwide Trailers', url: '', ship: 'local' },
      { name: 'WeatherShield 2x6x10 ft ground-contact pressure-treated pine (floor frame on the deck, 32 boards)', each: 12.28, unit: 'board', covers: 0.0313, store: 'Home Depot', url: '', ship: 'local' },
      { name: '23/32 in. 4 x 8 ft T&G OSB subfloor (9 sheets)', each: 22.53, unit: 'sheet', covers: 0.1112, store: 'Home Depot', url: '', ship: 'local' },
    ] },
  ] },
  foundation: { id: 'foundation', label: 'Foundation', measure: 'floor', when: '!wheels', options: [
    { id: 'deckblocks', label: 'Deck blocks', tier: 1, hours: 2, note: 'Precast blocks on leveled ground under doubled 2×8 beams; not frost-proof, fine for light cabins', parts: [
      { name: '10-3/4 x 10-3/4 x 7-3/4 in. concrete deck block (pier for a beam or post)', each: 9.32, unit: 'block', covers: 20, store: 'Home Depot', url: '', ship: 'local' },
      { name: '2x8x12 ft #2 ground-contact pressure-treated pine (doubled beams on the piers plus joists at 16 in.)', each: 19.68, unit: 'board', covers: 10, store: 'Home Depot', url: '', ship: 'local' },
      { name: '23/32 in. 4 x 8 ft T&G OSB subfloor', each: 22.53, unit: 'sheet', covers: 30, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'slab', label: 'Slab', tier: 3, hours: 10, note: '4 in. reinforced slab is the floor (no joists); needs forms, a truck and helpers on pour day', parts: [
      { name: 'Ready-mix concrete 3,000-4,000 psi, 4 in. slab with thickened edges (cost-guide midpoint of $125-$165)', each: 145, unit: 'yd³', covers: 65, store: 'Local ready-mix plant (cost guide)', url: '', ship: 'local' },
      { name: '42 x 84 in. steel remesh sheet (slab reinforcement, lapped)', each: 10.87, unit: 'sheet', covers: 22, store: 'Home Depot', url: '', ship: 'local' },
      { name: 'Gravel, 4 in. compacted base under the slab (cost-guide average)', each: 40, unit: 'yd³', covers: 70, store: 'Local sand and gravel yard (cost guide)', url: '', ship: 'local' },
      { name: 'HDX 10 x 100 ft black 6 mil plastic sheeting (vapor barrier under the slab)', each: 79.98, unit: 'roll', covers: 900, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
    { id: 'skids', label: 'Skids on gravel', tier: 1, hours: 3, note: '6×6 treated skids on a gravel pad; no concrete, can be dragged later', parts: [
      { name: 'Gravel, 4 in. compacted pad, 2 ft wider than the house (cost-guide average)', each: 40, unit: 'yd³', covers: 55, store: 'Local sand and gravel yard (cost guide)', url: '', ship: 'local' },
      { name: '6x6x12 ft #2 ground-contact pressure-treated timber (skids about 3.5 ft apart)', each: 52.48, unit: 'timber', covers: 35, store: 'Home Depot', url: '', ship: 'local' },
      { name: 'WeatherShield 2x6x8 ft ground-contact pressure-treated pine (floor joists at 16 in., rims)', each: 9.68, unit: 'board', covers: 9, store: 'Home Depot', url: '', ship: 'local' },
      { name: '23/32 in. 4 x 8 ft T&G OSB subfloor', each: 22.53, unit: 'sheet', covers: 30, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'piers', label: 'Concrete piers', tier: 2, hours: 8, note: '12 in. poured piers about every 24 ft² of floor, below frost; beams and joists on top', parts: [
      { name: 'Quikrete QUIK-TUBE 12 in. x 48 in. building form tube (one pier)', each: 19.98, unit: 'tube', covers: 24, store: 'Home Depot', url: '', ship: 'local' },
      { name: 'Quikrete 80 lb concrete mix (fills the pier tubes, about 0.6 ft³ a bag)', each: 6.47, unit: 'bag (80 lb)', covers: 4.5, store: 'Home Depot', url: '', ship: 'local' },
      { name: '2x8x12 ft #2 ground-contact pressure-treated pine (doubled beams on the piers plus joists at 16 in.)', each: 19.68, unit: 'board', covers: 10, store: 'Home Depot', url: '', ship: 'local' },
      { name: '23/32 in. 4 x 8 ft T&G OSB subfloor', each: 22.53, unit: 'sheet', covers: 30, store: 'Home Depot', url: '', ship: 'local' },
    ] },
  ] },
  framing: { id: 'framing', label: 'Framing', measure: 'wall', options: [
    { id: 'wood2x4', label: '2×4 wood', tier: 1, note: 'About 1 stud per ft of wall at 16 in. OC with plates and corners (9 ft² of wall each); R-13 to R-15 cavity', parts: [
      { name: '2x4 x 104-5/8 in. #2 standard grade SPF stud (for 9 ft walls)', each: 4.48, unit: 'stud', covers: 9, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'wood2x6', label: '2×6 wood', tier: 2, hours: 0.5, note: '2×6 at 24 in. OC (about 0.8 per ft of wall); deeper cavity for R-19 to R-23', parts: [
      { name: '2x6 x 104-5/8 in. #2 premium grade whitewood stud (for 9 ft walls)', each: 9.72, unit: 'stud', covers: 11, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'steel', label: 'Steel studs', tier: 2, hours: 3, note: '20-ga EQ studs are light-duty: use structural 33 mil studs and steel screws for load-bearing walls; studs bridge heat', parts: [
      { name: 'ClarkDietrich ProSTUD 20, 3-5/8 in. x 10 ft 20-gauge EQ galvanized steel stud', each: 10.48, unit: 'stud', covers: 9, store: 'Home Depot', url: '', ship: 'local' },
      { name: 'ClarkDietrich ProTRAK 20, 3-5/8 in. x 10 ft 20-gauge EQ galvanized steel track (top and bottom)', each: 10.48, unit: 'track', covers: 45, store: 'Home Depot', url: '', ship: 'local' },
    ] },
  ] },
  sheathing: { id: 'sheathing', label: 'Sheathing', measure: 'wall', options: [
    { id: 'osb', label: 'OSB', tier: 1, note: 'Cheapest structural sheathing; needs house wrap', parts: [
      { name: 'OSB 7/16 in. 4 x 8 ft sheathing panel', each: 12.98, unit: 'sheet', covers: 32, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'plywood', label: 'Plywood', tier: 2, note: 'Holds screws and shrugs off wetting better than OSB; needs house wrap', parts: [
      { name: 'Plytanium 15/32 in. 4 x 8 ft 3-ply RTD plywood sheathing', each: 27.81, unit: 'sheet', covers: 32, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'zip', label: 'ZIP System', tier: 3, hours: -0.5, note: 'Built-in water barrier: tape the seams and skip house wrap (ZIP tape not priced)', parts: [
      { name: 'Huber ZIP System 7/16 in. 4 x 8 ft wall sheathing (built-in water-resistive barrier)', each: 35.86, unit: 'sheet', covers: 32, store: 'Home Depot', url: '', ship: 'local' },
    ] },
  ] },
  wrap: { id: 'wrap', label: 'House wrap', measure: 'wall', optional: true, options: [
    { id: 'felt', label: 'Felt paper', tier: 1, hours: 0.5, note: 'Old-school #15 asphalt felt; tears easily, lap it shingle-style', parts: [
      { name: 'Warrior Roofing #15 felt, 432 ft² roll (asphalt felt as wall wrap)', each: 34.97, unit: 'roll', covers: 380, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'woven', label: 'Woven wrap', tier: 1, note: 'Store-brand woven poly wrap, one 9 ft roll does a small house', parts: [
      { name: 'Everbilt 9 x 150 ft woven housewrap', each: 119, unit: 'roll', covers: 1200, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
    { id: 'tyvek', label: 'Tyvek', tier: 2, note: 'The common choice; tape seams and window flanges', parts: [
      { name: 'Tyvek HomeWrap 9 x 150 ft (1,350 ft²)', each: 235, unit: 'roll', covers: 1200, store: 'Home Depot', url: '', ship: 'parcel' },
      { name: 'Tyvek HomeWrap tape 2 in. x 164 ft', each: 15.72, unit: 'roll', covers: 328, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
    { id: 'blueskin', label: 'Self-adhered', tier: 3, hours: 1, note: 'Peel-and-stick, vapor-open and airtight; best for a house that gets towed', parts: [
      { name: 'Henry Blueskin VP100 self-adhered vapor-permeable wrap, 48 in. x 100 ft', each: 389, unit: 'roll', covers: 360, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
  ] },
  siding: { id: 'siding', label: 'Siding', measure: 'wall', options: [
    { id: 'lp', label: 'LP SmartSide', tier: 2, note: 'Treated engineered-wood panel, 4×8 goes up fast; paint it', parts: [
      { name: 'LP SmartSide 38 Series cedar texture 8 in. OC panel, 3/8 in. x 4 x 8 ft', each: 45.98, unit: 'sheet', covers: 32, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 't111', label: 'T1-11', tier: 1, note: 'Grooved plywood panel; cheap and quick, needs paint or stain every few years', parts: [
      { name: 'Plytanium T1-11 plywood siding panel, 8 in. OC, 19/32 in. x 4 x 8 ft', each: 46.78, unit: 'sheet', covers: 32, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'metal', label: 'Metal panel', tier: 1, hours: -1, note: 'Painted Galvalume ribbed panel; light, no paint, about one screw per ft²', parts: [
      { name: 'Gibraltar 12 ft SM-Rib Galvalume 29-gauge roof/siding panel, black (36 in. coverage)', each: 54.98, unit: 'panel', covers: 32, store: 'Home Depot', url: '', ship: 'local' },
      { name: 'Teks #9 x 1 in. hex washer-head roofing screws, 120-pack', each: 16.53, unit: 'pack', covers: 120, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
    { id: 'cedar', label: 'Cedar lap', tier: 3, hours: 4, natural: true, note: 'Western red cedar bevel siding over sheathing; rot-resistant, can weather grey', parts: [
      { name: 'Western red cedar bevel siding 11/16 x 8 in. x 8 ft, 6-piece bundle (about 6.75 in. exposure)', each: 109, unit: 'bundle', covers: 25, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'boardbatten', label: 'Board & batten', tier: 2, hours: 3, natural: true, note: 'Vertical 1×10 pine with 1×3 battens on the joints; paint or stain', parts: [
      { name: '1 in. x 10 in. x 8 ft pine common board (vertical boards)', each: 23.86, unit: 'board', covers: 6, store: 'Home Depot', url: '', ship: 'local' },
      { name: '1 in. x 3 in. x 8 ft premium kiln-dried whitewood board (battens over the joints)', each: 6.98, unit: 'board', covers: 6, store: 'Home Depot', url: '', ship: 'local' },
    ] },
  ] },
  roofing: { id: 'roofing', label: 'Roofing', measure: 'roof', options: [
    { id: 'shingle3tab', label: '3-tab shingles', tier: 1, hours: 1, note: 'Cheapest per ft²; about 20-25 years; nails not priced', parts: [
      { name: 'GAF Royal Sovereign 3-tab shingles, charcoal (33.33 ft² bundle)', each: 38.97, unit: 'bundle', covers: 30, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'architectural', label: 'Architectural', tier: 2, hours: 1, note: 'Laminated shingles, heavier and longer-lived than 3-tab', parts: [
      { name: 'GAF Timberline HDZ architectural shingles, charcoal (33.33 ft² bundle)', each: 42.97, unit: 'bundle', covers: 30, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'corrugated', label: 'Corrugated steel', tier: 1, hours: -1, note: 'Thin 31-ga galvanized panels; fast, light, noisy in rain', parts: [
      { name: 'Gibraltar 8 ft corrugated galvanized steel 31-gauge roof panel', each: 19.98, unit: 'panel', covers: 14, store: 'Home Depot', url: '', ship: 'local' },
      { name: 'Teks #9 x 1 in. hex washer-head roofing screws, 120-pack', each: 16.53, unit: 'pack', covers: 100, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
    { id: 'ribbed', label: 'Ribbed steel', tier: 2, hours: -1, note: 'Painted 29-ga Galvalume, 36 in. coverage; screw-down, 40+ years', parts: [
      { name: 'Gibraltar 12 ft SM-Rib Galvalume 29-gauge roof/siding panel, black (36 in. coverage)', each: 54.98, unit: 'panel', covers: 30, store: 'Home Depot', url: '', ship: 'local' },
      { name: 'Teks #9 x 1 in. hex washer-head roofing screws, 120-pack', each: 16.53, unit: 'pack', covers: 100, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
    { id: 'standingseam', label: 'Standing seam', tier: 3, hours: 3, note: 'Hidden-fastener 24-ga panels, longest life; clips and trim not priced', parts: [
      { name: 'Snap-lock standing seam roofing panel, 24-gauge steel, 1.5 in. seam, 16 in. coverage (sold by the linear foot, 100 ft minimum)', each: 6.5, unit: 'lin ft', covers: 1.25, store: 'K&M Sheet Metal (Durham, NC)', url: '', ship: 'freight' },
    ] },
  ] },
  insulation: { id: 'insulation', label: 'Insulation', measure: 'wall', factor: 1.8, options: [
    { id: 'fiberglass', label: 'Fiberglass', tier: 1, note: 'R-13 in a 2×4 wall; cheapest, itchy, slumps if it gets wet', parts: [
      { name: 'Knauf R-13 kraft-faced fiberglass batts 15 x 93 in., 1 bag (about 116 ft², from the page\'s $0.82/ft²)', each: 94.67, unit: 'bag', covers: 116, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'rockwool', label: 'Rockwool', tier: 2, note: 'R-15 stone wool; fireproof, water-shedding, cuts with a bread knife', parts: [
      { name: 'ROCKWOOL Comfortbatt R-15 stone wool batt 3-1/2 x 15 x 47 in. (59.7 ft² bag)', each: 84.98, unit: 'bag', covers: 59.7, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'rigidfoam', label: 'Rigid foam', tier: 2, hours: 2, note: 'R-10 per 2 in. board, cut to fit and foam the gaps; good under floors', parts: [
      { name: 'Owens Corning FOAMULAR NGX 2 in. x 4 x 8 ft R-10 XPS rigid foam board', each: 62.78, unit: 'sheet', covers: 32, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'sheepwool', label: 'Sheep wool', tier: 3, natural: true, note: 'R-14 wool batts; breathes, buffers moisture, no itch', parts: [
      { name: 'Havelock Wool PRO batts R-14, 3.5 x 15.5 x 46.5 in., 16 in. OC (45 ft² bag)', each: 123, unit: 'bag', covers: 45, store: 'Havelock Wool', url: '', ship: 'parcel' },
    ] },
    { id: 'denim', label: 'Recycled denim', tier: 2, hours: 1, natural: true, note: 'R-13 recycled cotton; no itch, but heavy and slow to cut', parts: [
      { name: 'UltraTouch recycled denim batts R-13, 16.25 x 94 in. (8 batts, 84.88 ft² bag)', each: 249.99, unit: 'bag', covers: 84.88, store: 'Second Skin Audio', url: '', ship: 'parcel' },
    ] },
    { id: 'sprayfoam', label: 'Spray foam kit', tier: 3, hours: 2, note: 'Closed-cell, about R-13 at 2 in., air-seals and stiffens a towed house; mask everything', parts: [
      { name: 'FROTH-PAK 630 closed-cell spray foam kit (about 630 board ft nominal, so about 300 ft² at 2 in.)', each: 1020.15, unit: 'kit', covers: 300, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
  ] },
  windows: { id: 'windows', label: 'Windows', measure: 'openings', options: [
    { id: 'slider', label: 'Vinyl slider', tier: 1, note: 'Small 32×24 in. double-pane slider; cheapest way to get light', parts: [
      { name: 'TAFCO 32-1/4 x 24-1/4 in. double-pane vinyl sliding window with screen (low end of the listed range)', each: 66.88, unit: 'window', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
    { id: 'vinyl', label: 'Vinyl', tier: 1, note: '24×36 in. double-pane single-hung; the usual tiny-house size', parts: [
      { name: 'TAFCO 24 x 36 in. double-pane vinyl single-hung window with screen', each: 138.4, unit: 'window', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
    { id: 'lowe', label: 'Vinyl Low-E', tier: 2, note: '30×40 in. Low-E argon double-hung; warmer and quieter', parts: [
      { name: 'JELD-WEN V-2500 30 x 40.5 in. vinyl nail-fin double-hung window, Low-E argon (low end of $239.36-$266.51)', each: 239.36, unit: 'window', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
    { id: 'woodclad', label: 'Wood-clad', tier: 3, hours: 1, note: 'Andersen 400 clad wood, pine inside; large 38×57 in. unit, measure your openings', parts: [
      { name: 'Andersen 400 Series 37-5/8 x 56-7/8 in. clad-wood double-hung window, Low-E, pine interior (low end of $410-$817)', each: 410, unit: 'window', covers: 1, store: 'Home Depot', url: '', ship: 'freight' },
    ] },
  ] },
  door: { id: 'door', label: 'Door', measure: 'one', options: [
    { id: 'steel', label: 'Steel', tier: 1, note: '36 in. insulated steel 6-panel, prehung', parts: [
      { name: 'Masonite 36 x 80 in. premium 6-panel primed steel prehung exterior door with brickmold (low end of $274-$612)', each: 274, unit: 'door', covers: 1, store: 'Home Depot', url: '', ship: 'freight' },
    ] },
    { id: 'steelglass', label: 'Steel, glass', tier: 2, note: '32 in. steel with a 9-lite window; narrower door saves wall space', parts: [
      { name: 'Masonite 32 x 80 in. 9-lite clear glass primed steel prehung door with brickmold (low end of $339-$744.56)', each: 339, unit: 'door', covers: 1, store: 'Home Depot', url: '', ship: 'freight' },
    ] },
    { id: 'fiberglass', label: 'Fiberglass', tier: 2, note: '36 in. fiberglass with a 6-lite top; won\'t dent or rust', parts: [
      { name: 'Masonite 36 x 80 in. Craftsman 6-lite primed smooth fiberglass prehung door with brickmold', each: 446, unit: 'door', covers: 1, store: 'Home Depot', url: '', ship: 'freight' },
    ] },
    { id: 'wood', label: 'Wood', tier: 3, natural: true, note: 'Solid knotty alder, unfinished; seal it every few years', parts: [
      { name: 'Krosswood 36 x 80 in. Craftsman knotty alder 6-lite unfinished wood prehung door (low end of $1,189.15-$2,201.50)', each: 1189.15, unit: 'door', covers: 1, store: 'Home Depot', url: '', ship: 'freight' },
    ] },
  ] },
  interior: { id: 'interior', label: 'Interior walls', measure: 'wall', factor: 1.3, options: [
    { id: 'drywall', label: 'Drywall', tier: 1, hours: 3, note: 'Lightweight 1/2 in. panels; taping is slow and seams can crack on a towed house', parts: [
      { name: 'USG Sheetrock UltraLight 1/2 in. x 4 x 8 ft drywall panel', each: 16.68, unit: 'sheet', covers: 32, store: 'Home Depot', url: '', ship: 'local' },
      { name: 'USG Sheetrock all-purpose ready-mixed joint compound, 4.5 gal pail (about 450 ft² taped and finished)', each: 23.65, unit: 'pail', covers: 450, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'plywood', label: 'Plywood', tier: 1, note: '1/4 in. sanded pine plywood; one step, no mud, light', parts: [
      { name: 'Plytanium 1/4 in. x 4 x 8 ft BC sanded pine plywood (wall and ceiling lining)', each: 31.82, unit: 'sheet', covers: 32, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'cedarplank', label: 'Cedar plank', tier: 2, hours: 2, natural: true, note: '1/4 in. cedar V-plank glued and nailed over studs; smells good, light', parts: [
      { name: '1/4 in. x 3.5 in. x 8 ft cedar V-plank, 6 per package (14 ft²)', each: 26.98, unit: 'package', covers: 14, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'pinetg', label: 'Pine T&G', tier: 3, hours: 2, natural: true, note: '3/4 in. tongue-and-groove pine boards; classic cabin look, adds stiffness', parts: [
      { name: '1 in. x 6 in. x 8 ft T&G pine pattern board (about 5-1/8 in. face, 3.4 ft² a board)', each: 9.11, unit: 'board', covers: 3.4, store: 'Home Depot', url: '', ship: 'local' },
    ] },
  ] },
  flooring: { id: 'flooring', label: 'Flooring', measure: 'floor', options: [
    { id: 'vinylplank', label: 'Vinyl plank', tier: 1, note: 'Click-lock 22 mil, waterproof; floats over the subfloor', parts: [
      { name: 'MSI Silver Shore Oak 22 mil click vinyl plank, 23.95 ft² case', each: 47.66, unit: 'case', covers: 22, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
    { id: 'pine', label: 'Pine boards', tier: 2, hours: 3, natural: true, note: '3/4 in. T&G pine nailed down, then oiled; soft, dents give character', parts: [
      { name: '1 in. x 6 in. x 8 ft T&G pine pattern board (about 5-1/8 in. face, 3.4 ft² a board)', each: 9.11, unit: 'board', covers: 3.1, store: 'Home Depot', url: '', ship: 'local' },
    ] },
    { id: 'cork', label: 'Cork', tier: 3, natural: true, note: 'Floating cork plank; warm and quiet underfoot', parts: [
      { name: 'Avant Garde Monte Carlo floating cork plank, Greenshield finish (priced per ft², 17.44 ft² boxes)', each: 12.64, unit: 'ft²', covers: 0.92, store: 'Stone & Tile Shoppe', url: '', ship: 'parcel' },
    ] },
  ] },
  wiring: { id: 'wiring', label: 'Wiring', measure: 'floor', optional: true, options: [
    { id: 'dc12', label: '12 V DC', tier: 1, hours: 2, note: 'Fused 12 V circuits for LED lights, fans and a pump straight off a battery bank', parts: [
      { name: 'Blue Sea Systems 5026 ST blade fuse block, 12 circuits with negative bus and cover', each: 63.85, unit: 'block', covers: 400, store: 'Off Grid Stores', url: '', ship: 'parcel' },
      { name: 'Ancor 14/2 AWG tinned marine duplex flat cable, 100 ft spool', each: 100.8, unit: 'spool (100 ft)', covers: 100, store: 'Fisheries Supply', url: '', ship: 'parcel' },
    ] },
    { id: 'ac120', label: '120 V AC', tier: 2, hours: 4, note: 'Standard house wiring and a small breaker panel; boxes, outlets and inspection not priced', parts: [
      { name: 'Southwire 250 ft 12/2 solid Romex SIMpull NM-B with ground', each: 175, unit: 'coil (250 ft)', covers: 250, store: 'Sonic Electric', url: '', ship: 'parcel' },
      { name: 'Square D Homeline 100 A 20-space plug-on neutral main-breaker load center, remodeler pack (two 20 A and one 30 A breakers)', each: 104.99, unit: 'panel', covers: 400, store: 'Hemlock Hardware', url: '', ship: 'parcel' },
    ] },
  ] },
  plumbing: { id: 'plumbing', label: 'Plumbing', measure: 'floor', optional: true, options: [
    { id: 'pexcrimp', label: 'PEX crimp', tier: 1, hours: 3, note: 'PEX-B with brass crimp fittings; needs a crimp tool (rings and tees not priced)', parts: [
      { name: 'Apollo 1/2 in. x 100 ft red PEX-B pipe (hot)', each: 33.3, unit: 'coil (100 ft)', covers: 250, store: 'Home Depot', url: '', ship: 'parcel' },
      { name: 'Apollo 1/2 in. x 100 ft blue PEX-B pipe (cold)', each: 33.3, unit: 'coil (100 ft)', covers: 250, store: 'Home Depot', url: '', ship: 'parcel' },
      { name: 'Apollo 1/2 in. brass PEX-B barb 90° elbow, 10-pack (crimp fittings)', each: 27.28, unit: 'pack', covers: 100, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
    { id: 'pexpush', label: 'PEX push-fit', tier: 2, hours: 2, note: 'SharkBite push fittings: no tool, easy to change, costly per joint', parts: [
      { name: 'Apollo 1/2 in. x 100 ft red PEX-B pipe (hot)', each: 33.3, unit: 'coil (100 ft)', covers: 250, store: 'Home Depot', url: '', ship: 'parcel' },
      { name: 'Apollo 1/2 in. x 100 ft blue PEX-B pipe (cold)', each: 33.3, unit: 'coil (100 ft)', covers: 250, store: 'Home Depot', url: '', ship: 'parcel' },
      { name: 'SharkBite Max 1/2 in. push-to-connect brass tee', each: 14.31, unit: 'tee', covers: 40, store: 'Home Depot', url: '', ship: 'parcel' },
      { name: 'SharkBite Max 1/2 in. push-to-connect brass 90° elbow', each: 10.23, unit: 'elbow', covers: 30, store: 'Home Depot', url: '', ship: 'parcel' },
    ] },
  ] },
} satisfies Record<string, BuildSlot>;

// The roof framing and fixings every framed build needs, with the prices seen.
export const TINY_ALWAYS: readonly AlwaysPart[] = [
  { measure: 'roof', name: '2x6x12 ft premium SPF (rafters at 24 in. on center, ridge and blocking; about 18 ft² of roof a board)', each: 12.92, unit: 'board', covers: 18, store: 'Home Depot', url: '', ship: 'local' },
  { measure: 'roof', name: 'OSB 7/16 in. 4 x 8 ft sheathing panel (roof deck)', each: 12.98, unit: 'sheet', covers: 30, store: 'Home Depot', url: '', ship: 'local' },
  { measure: 'roof', name: 'Everbilt 4 x 250 ft synthetic roofing underlayment, contractor grade (1,000 ft²)', each: 74.98, unit: 'roll', covers: 900, store: 'Home Depot', url: '', ship: 'parcel' },
  { measure: 'roof', name: 'Simpson Strong-Tie H2.5AZ ZMAX hurricane tie (two per rafter)', each: 0.98, unit: 'tie', covers: 9, store: 'Home Depot', url: '', ship: 'parcel' },
  { measure: 'floor', name: 'DECKMATE #9 x 3 in. star flat-head wood screws, 5 lb box (365 pcs; framing and floor allowance)', each: 29.97, unit: 'box', covers: 50, store: 'Home Depot', url: '', ship: 'parcel' },
  { measure: 'openings', name: 'GE Advanced Silicone 2 window and door sealant, 10.1 oz (one tube per opening)', each: 10.98, unit: 'tube', covers: 1, store: 'Home Depot', url: '', ship: 'parcel' },
];

export const tinyhome: ConfigurableBuild = {
  id: 'tinyhome',
  name: 'Tiny home',
  category: 'Shelter',
  builder: 'tinyhouse',
  about: 'A stick-built tiny house on a flatbed trailer or on a fixed foundation, sized to your plan.',
  size: { shape: 'box', l: [12, 32, 20, 2], w: [7, 8.5, 8.5, 0.5], h: [7, 10, 9, 0.5] },
  toggles: [{ id: 'wheels', label: 'On wheels', def: true }],
  hours: { base: 300, per: 250, measure: 'floor' },
  rate: 70,
  outputs: ['shelter'],
  basis: 'Quantities are a take-off from the size: floor, wall, roof (with a 1 ft overhang and 15 % for pitch), perimeter and window count from length, width and height, with the insulation and interior-wall slots scaled for the roof, floor and ceiling they also cover; each part is bought in whole units at the coverage shown. Prices seen at the named stores in October 2026, ready-mix concrete and gravel at cost-guide midpoints, trailers at the low end of the listed price where a range is shown; shop listings change, so check them before you order.',
  checked: '2026-10',
  slots: [
    TINY_SLOTS.trailer, TINY_SLOTS.foundation, TINY_SLOTS.framing, TINY_SLOTS.sheathing,
    TINY_SLOTS.wrap, TINY_SLOTS.siding, TINY_SLOTS.roofing, TINY_SLOTS.insulation,
    TINY_SLOTS.windows, TINY_SLOTS.door, TINY_SLOTS.interior, TINY_SLOTS.flooring,
    TINY_SLOTS.wiring, TINY_SLOTS.plumbing,
  ],
  always: TINY_ALWAYS,
};
