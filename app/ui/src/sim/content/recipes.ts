// The ready parts-list recipes. Every part line is our own estimate of a
// quantity and a typical price, not a checked listing; each is marked so.
import type { Category, CustomBuild, CustomPart, ItemSpecs } from '../types';

export const STORE: Record<string, string> = {
  p: 'Online shop (estimate)',
  l: 'Local hardware store or lumber yard (estimate)',
  f: 'Freight supplier (estimate)',
  '-': 'Online shop (estimate)',
};
export const SHIP: Record<string, CustomPart['ship'] | undefined> = { p: 'parcel', l: 'local', f: 'freight', '-': undefined };

/** Part lines as "qty | unit | dollars each | ship (p, l, f or - for unknown) | name", one a line. */
function parts(text: string): CustomPart[] {
  return text.trim().split('\n').map((row) => {
    const [qty, unit, each, ship, name] = row.split('|').map((s) => s.trim());
    const part: CustomPart = { name, qty: Number(qty), unit, each: Number(each), store: STORE[ship], url: '', estimate: true };
    const mode = SHIP[ship];
    if (mode) part.ship = mode;
    return part;
  });
}

interface RecipeHead {
  id: string;
  name: string;
  category: Category;
  builder: string;
  hours: number;
  rate: number;
  about: string;
  specs?: ItemSpecs;
  inputs: string[];
  outputs: string[];
  parts: string;
}

const BASIS = 'Our own estimate: quantities worked out for the size named, priced at typical store prices; check current prices before buying.';

const HEADS: RecipeHead[] = [
  {
    id: 'earthship', name: 'Small earthship (one room, 392 sq ft)', category: 'Shelter', builder: 'earthship', hours: 900, rate: 55,
    about: 'A one-room earthship: rammed-earth tyre walls bermed on three sides, a south-facing glass front and a cistern fed from the roof.',
    specs: { floorFt2: 392, sleeps: 4, gallons: 1000, roofM2: 61 },
    inputs: ['sun', 'rain'], outputs: ['shelter', 'catchment', 'thermal mass'],
    parts: `
      800 | tyre | 0 | l | Used tyres (free from tyre shops)
      40 | cu yd | 28 | l | Fill dirt for ramming
      120 | bag | 6.5 | f | Portland cement
      30 | cu yd | 45 | l | Gravel
      60 | pc | 14 | l | Roof joists 2×12×16
      45 | sheet | 32 | l | Plywood roof deck 3/4 in
      40 | sheet | 38 | f | Rigid foam insulation 2 in
      8 | roll | 95 | l | Roof membrane
      6 | pc | 380 | f | Insulated glass units for the south face
      1 | ea | 420 | l | Exterior door
      20 | pc | 9 | l | Framing lumber 2×6×12
      1 | ea | 1150 | f | Cistern 1,000 gal
      1 | ea | 120 | p | Rain gutter kit
      1 | ea | 85 | p | First-flush diverter
      1 | ea | 180 | p | 12 V water pump
      10 | bag | 18 | l | Plaster sand and lime mix
      50 | bag | 12 | l | Adobe plaster clay
      1 | ea | 320 | p | Vent skylight
      200 | ft | 1.1 | p | PEX tubing 1/2 in
      1 | kit | 75 | p | PEX fittings kit
      1 | ea | 260 | p | Greywater planter liner
      1 | lot | 150 | p | Screws, nails and fasteners`,
  },
  {
    id: 'earthberm', name: 'Earth-bermed cabin (200 sq ft)', category: 'Shelter', builder: 'hobbit', hours: 350, rate: 50,
    about: 'A small cabin set into a slope with earth bermed against three walls and a waterproofed roof: the ground evens out summer heat and winter cold.',
    specs: { floorFt2: 200, sleeps: 2, roofM2: 25 },
    inputs: ['power', 'firewood'], outputs: ['shelter', 'thermal mass'],
    parts: `
      6 | cu yd | 165 | l | Ready-mix concrete for the footing and slab
      60 | ea | 2.2 | l | Concrete blocks 8×8×16
      30 | bag | 6.5 | l | Mortar mix
      40 | pc | 8.5 | f | Rebar #4 × 20 ft
      26 | pc | 16 | l | Pressure-treated timbers 6×6×10
      20 | pc | 14 | l | Roof joists 2×10×12
      12 | sheet | 32 | l | Plywood roof deck 3/4 in
      4 | roll | 110 | p | Waterproofing membrane
      2 | roll | 65 | p | Dimple drainage mat
      10 | sheet | 38 | l | Rigid foam insulation 2 in
      100 | ft | 1.2 | l | Perforated drain pipe 4 in
      8 | cu yd | 45 | l | Drain gravel
      1 | ea | 420 | l | Exterior door
      2 | ea | 260 | l | Windows 36×48
      1 | roll | 60 | p | Geotextile fabric
      1 | ea | 95 | p | Vent stack and cap
      20 | bag | 18 | l | Interior plaster
      1 | lot | 120 | p | Screws, nails and fasteners
      1 | ea | 75 | p | Landscape fabric for the berm face`,
  },
  {
    id: 'rootcellar', name: 'Root cellar (8 x 10 ft, below grade)', category: 'Shelter', builder: 'rootcellar', hours: 160, rate: 55,
    about: 'A block-walled cellar dug below the frost line with intake and exhaust vents: keeps roots, apples and canned goods cool and damp all winter.',
    specs: { floorFt2: 80 },
    inputs: ['vegetables'], outputs: ['cold storage'],
    parts: `
      3 | cu yd | 165 | l | Ready-mix concrete for footing and floor
      150 | ea | 2.2 | l | Concrete blocks 8×8×16
      25 | bag | 6.5 | l | Mortar mix
      20 | pc | 8.5 | l | Rebar #4 × 20 ft
      10 | bag | 7 | l | Core-fill concrete
      8 | pc | 14 | l | Roof joists 2×10×10
      4 | sheet | 32 | l | Plywood roof deck 3/4 in
      2 | roll | 110 | p | Waterproofing membrane
      6 | sheet | 38 | l | Rigid foam insulation 2 in
      50 | ft | 1.2 | l | Perforated drain pipe 4 in
      4 | cu yd | 45 | l | Drain gravel
      20 | ft | 4.5 | p | PVC vent pipe 4 in
      2 | ea | 14 | p | Vent caps with screen
      1 | ea | 280 | l | Insulated exterior door
      8 | pc | 9 | l | Shelf boards 1×12×8
      12 | ea | 4.5 | p | Shelf brackets
      1 | ea | 22 | p | Thermometer and hygrometer
      1 | roll | 60 | p | Geotextile fabric
      1 | lot | 60 | p | Screws and anchors`,
  },
  {
    id: 'treehouse', name: 'Treehouse (8 x 8 ft)', category: 'Shelter', builder: 'treehouse', hours: 70, rate: 65,
    about: 'An 8×8 ft room on a platform in a sound tree, held by treehouse bolts that let the tree grow and sway.',
    specs: { floorFt2: 64, sleeps: 2, roofM2: 8 },
    inputs: ['power'], outputs: ['shelter'],
    parts: `
      4 | ea | 45 | p | Treehouse attachment bolts
      4 | pc | 24 | l | Beams 4×8×10
      10 | pc | 11 | l | Joists 2×8×8
      3 | sheet | 42 | l | Plywood floor 3/4 in
      24 | pc | 6.5 | l | Wall studs 2×4×8
      8 | sheet | 34 | l | Plywood wall sheathing 1/2 in
      6 | pc | 9 | l | Rafters 2×6×8
      3 | sheet | 32 | l | Plywood roof deck 1/2 in
      3 | bundle | 38 | l | Asphalt roof shingles
      1 | roll | 28 | p | Roofing felt
      1 | ea | 210 | l | Door
      2 | ea | 140 | l | Windows 24×36
      40 | pc | 5 | l | Railing balusters
      6 | pc | 16 | l | Railing posts 4×4×8
      1 | ea | 160 | p | Rope ladder or stair kit
      2 | gal | 38 | p | Exterior stain
      1 | box | 42 | p | Structural screws
      1 | box | 28 | p | Deck screws
      8 | ea | 9 | p | Joist hangers
      1 | ea | 45 | p | Knee brace brackets
      1 | ea | 35 | p | Safety harness anchor
      1 | lot | 40 | p | Flashing and sealant`,
  },
  {
    id: 'containercabin', name: 'Shipping container cabin (20 ft)', category: 'Shelter', builder: 'containerCabin', hours: 240, rate: 70,
    about: 'A used 20 ft shipping container insulated and fitted with a door and windows: a secure, weather-tight one-room cabin.',
    specs: { floorFt2: 151, sleeps: 2, roofM2: 15 },
    inputs: ['power', 'water'], outputs: ['shelter', 'catchment'],
    parts: `
      1 | ea | 2800 | f | Used 20 ft shipping container (wind and water tight)
      4 | ea | 85 | l | Concrete pier blocks
      1 | kit | 1450 | f | Closed-cell spray foam kit
      30 | pc | 6.5 | l | Furring strips and studs 2×4×8
      14 | sheet | 28 | l | Plywood interior lining 1/2 in
      1 | ea | 520 | l | Steel entry door with frame
      2 | ea | 260 | l | Windows 36×48
      1 | ea | 220 | p | Plasma cutter consumables and blades
      1 | kit | 180 | p | Roof vent and seals
      2 | gal | 55 | p | Rust-proof exterior paint
      1 | lot | 90 | p | Screws, sealant and flashing`,
  },
  {
    id: 'bathhouse', name: 'Bathhouse with stock-tank tub (8 x 10 ft)', category: 'Water', builder: 'bathhouse', hours: 40, rate: 50,
    about: 'A small shed finished as a washroom: a wood-fired stock-tank tub, a shower and a sink, with the drain going to a greywater bed.',
    specs: { floorFt2: 80, gallons: 170, btu: 34000 },
    inputs: ['water', 'firewood'], outputs: ['washroom', 'greywater', 'catchment'],
    parts: `
      1 | kit | 1650 | f | Shed kit 8×10
      1 | ea | 220 | l | Galvanised stock tank 170 gal
      1 | ea | 480 | p | Submersible wood-fired tub heater
      1 | ea | 120 | p | Outdoor shower valve and head
      1 | ea | 95 | p | Utility sink
      4 | sheet | 34 | l | Plywood floor 3/4 in
      1 | roll | 40 | p | Vinyl floor covering
      40 | ft | 2.1 | l | Drain pipe 1 1/2 in
      1 | kit | 35 | p | Drain fittings and trap
      1 | ea | 45 | p | Shower curtain and rod
      2 | gal | 38 | p | Exterior paint
      1 | lot | 45 | p | Screws and sealant`,
  },
  {
    id: 'outdoorloo', name: 'Outdoor bucket loo with privacy tent', category: 'Waste', builder: 'canvasouthouse', hours: 4, rate: 45,
    about: 'A bucket toilet with a seat in a pop-up privacy tent, a hand-wash station beside it and pine shavings for cover.',
    specs: { floorFt2: 16, toilet: true },
    inputs: ['cover material', 'water'], outputs: ['compost', 'greywater'],
    parts: `
      1 | ea | 45 | p | Pop-up privacy shower tent
      1 | ea | 22 | p | Bucket toilet with snap-on seat
      2 | ea | 8 | l | Spare 5 gal buckets with lids
      1 | ea | 30 | p | Portable hand-wash station
      3 | bag | 7 | p | Pine shavings for cover
      1 | ea | 18 | p | Solar lantern
      1 | ea | 12 | p | Scoop and bin for cover material
      1 | ea | 25 | p | Ground mat`,
  },
  {
    id: 'smokehouse', name: '4x4 wood smokehouse with firebox', category: 'Heat & Cooking', builder: 'smokehouse', hours: 40, rate: 55,
    about: 'A 4×4 ft board-and-batten smokehouse fed through a buried pipe from a block firebox downhill, for cold- and hot-smoking meat and fish.',
    specs: { floorFt2: 16 },
    inputs: ['firewood', 'meat'], outputs: ['food'],
    parts: `
      40 | ea | 2.2 | l | Concrete blocks for the firebox
      4 | bag | 6.5 | l | Mortar mix
      12 | ea | 2.5 | p | Firebricks
      1 | ea | 45 | p | Cast-iron firebox door
      10 | ft | 9 | l | Stovepipe or clay flue 6 in
      4 | pc | 16 | l | Corner posts 4×4×8
      16 | pc | 6.5 | l | Framing 2×4×8
      24 | pc | 7 | l | Rough-sawn boards 1×8×8
      20 | pc | 2.5 | l | Battens 1×3×8
      2 | sheet | 32 | l | Plywood roof deck 1/2 in
      2 | pc | 28 | l | Metal roof panels
      1 | ea | 25 | p | Roof vent cap
      6 | ea | 12 | p | Stainless smoking racks
      12 | ea | 3 | p | Meat hooks
      1 | ea | 28 | p | Smokehouse thermometer
      1 | ea | 35 | p | Door hinges and latch
      1 | box | 18 | p | Exterior screws
      1 | cu yd | 45 | l | Gravel pad`,
  },
  {
    id: 'summerkitchen', name: 'Open-air summer kitchen pavilion', category: 'Heat & Cooking', builder: 'summerKitchen', hours: 80, rate: 60,
    about: 'A roofed pavilion with a counter, a sink and a wood cookstove, so canning and summer cooking happen outside the house.',
    specs: { floorFt2: 120, btu: 30000, roofM2: 12, cooking: true },
    inputs: ['firewood', 'water'], outputs: ['meals', 'greywater', 'catchment'],
    parts: `
      2 | cu yd | 165 | l | Ready-mix concrete slab
      6 | pc | 32 | l | Posts 6×6×10
      6 | ea | 18 | p | Post bases
      4 | pc | 28 | l | Beams 2×10×12
      12 | pc | 14 | l | Rafters 2×6×12
      10 | pc | 28 | f | Metal roof panels
      1 | ea | 45 | p | Ridge cap
      12 | pc | 6.5 | l | Counter framing 2×4×8
      3 | sheet | 34 | l | Plywood counter base 3/4 in
      20 | sq ft | 8 | l | Tile or concrete counter top
      1 | ea | 110 | p | Stainless utility sink
      1 | ea | 65 | p | Faucet
      50 | ft | 2.1 | l | Drain pipe 1 1/2 in
      100 | ft | 1.1 | p | PEX tubing 1/2 in
      1 | kit | 60 | p | PEX fittings
      1 | ea | 1450 | f | Wood cookstove
      12 | ft | 28 | p | Double-wall chimney pipe
      1 | ea | 95 | p | Roof flashing kit for the chimney
      1 | ea | 85 | p | Hearth pad
      4 | ea | 35 | p | Open shelving brackets and boards
      1 | ea | 28 | p | Fire extinguisher
      1 | lot | 80 | p | Screws, bolts and hangers`,
  },
  {
    id: 'cattlehoop', name: 'Cattle-panel hoop house', category: 'Food', builder: 'cattlePanelHoop', hours: 10, rate: 45,
    about: 'Four cattle panels bent into an arch on a timber base and covered in greenhouse plastic: a cheap, sturdy hoop house.',
    specs: { floorFt2: 96, food: true },
    inputs: ['water', 'compost'], outputs: ['vegetables', 'season extension'],
    parts: `
      4 | ea | 35 | l | Cattle panels 16 ft
      4 | pc | 18 | l | Base timbers 2×8×12 (treated)
      8 | ea | 9 | l | T-posts
      1 | ea | 85 | p | Greenhouse film 6 mil 24×20 ft
      40 | ea | 1.2 | p | Wiggle wire channel clips
      4 | ea | 12 | p | Wiggle wire 6 ft
      8 | pc | 6.5 | l | End-wall framing 2×4×8
      1 | ea | 60 | p | Screen door kit
      100 | ea | 0.3 | p | Zip ties UV-rated
      1 | ea | 22 | p | Shade cloth clips
      1 | box | 18 | p | Exterior screws`,
  },
  {
    id: 'chickentractor', name: 'Movable chicken tractor', category: 'Food', builder: 'chickenTractor', hours: 40, rate: 50,
    about: 'A floorless pen on wheels moved onto fresh grass every day or two; the hens weed, scratch and fertilise as they go.',
    specs: { floorFt2: 33, food: true },
    inputs: ['feed', 'water', 'scraps'], outputs: ['eggs', 'manure'],
    parts: `
      10 | pc | 6.5 | l | Frame lumber 2×4×8
      6 | pc | 5 | l | Furring strips 1×3×8
      1 | roll | 65 | p | Hardware cloth 1/2 in, 36 in × 50 ft
      2 | pc | 28 | l | Metal roof panels
      2 | ea | 28 | p | Wheel kit for coops
      1 | ea | 30 | p | Nesting box
      1 | ea | 35 | p | Hanging feeder
      1 | ea | 30 | p | Waterer 3 gal
      1 | ea | 15 | p | Hinges and latch set
      1 | ea | 12 | l | Roost bar
      1 | box | 18 | p | Exterior screws
      1 | box | 14 | p | Poultry staples
      1 | ea | 20 | p | Pull handle`,
  },
  {
    id: 'wombat', name: 'Wombat teardrop camper', category: 'Shelter', builder: 'wombat', hours: 120, rate: 65,
    about: 'A small teardrop camper built on a 4×8 utility trailer: plywood walls, an insulated bed box for two and a hatch kitchen at the back.',
    specs: { floorFt2: 32, sleeps: 2 },
    inputs: ['power'], outputs: ['shelter'],
    parts: `
      1 | ea | 650 | l | Utility trailer 4×8
      6 | sheet | 58 | l | Plywood 3/4 in
      4 | sheet | 36 | l | Plywood 1/4 in for the skin
      12 | pc | 6.5 | l | Framing 2×2 and 1×2
      4 | sheet | 24 | p | Rigid foam insulation 1 in
      1 | ea | 280 | p | Camper door
      1 | ea | 160 | p | Roof vent fan 12 V
      1 | ea | 120 | p | Hatch struts and hinge
      2 | ea | 55 | p | Side windows
      1 | roll | 85 | p | Aluminium trim
      1 | gal | 95 | p | Marine epoxy
      2 | gal | 45 | p | Exterior paint
      1 | ea | 180 | p | Mattress 48×75
      1 | kit | 95 | p | 12 V wiring and LED lights
      1 | lot | 60 | p | Screws, glue and sealant`,
  },
  {
    id: 'outhouse', name: 'Composting outhouse (sawdust bucket)', category: 'Waste', builder: 'outhouse', hours: 24, rate: 55,
    about: 'A small framed outhouse over a sawdust bucket toilet: the buckets go to a compost bin and sit for a year before use on trees.',
    specs: { floorFt2: 16, toilet: true },
    inputs: ['cover material'], outputs: ['compost'],
    parts: `
      4 | ea | 6 | l | Concrete deck blocks
      4 | pc | 16 | l | Floor frame 2×6×8 (treated)
      2 | sheet | 34 | l | Plywood floor 3/4 in
      16 | pc | 6.5 | l | Wall studs 2×4×8
      6 | sheet | 30 | l | Siding panels
      4 | pc | 9 | l | Rafters 2×4×8
      2 | pc | 28 | l | Metal roof panels
      1 | ea | 120 | l | Door
      1 | ea | 22 | p | Hinges and latch
      1 | ea | 18 | p | Toilet seat
      4 | ea | 8 | l | 5 gal buckets with lids
      1 | ea | 25 | p | Screened vent
      1 | ea | 18 | p | Solar light
      4 | bag | 7 | l | Sawdust or pine shavings
      1 | gal | 38 | p | Exterior paint
      1 | box | 18 | p | Exterior screws
      1 | ea | 12 | p | Toilet paper holder`,
  },
  {
    id: 'solardehydrator', name: 'Solar food dehydrator', category: 'Food', builder: 'solarDehydrator', hours: 30, rate: 50,
    about: 'A box with a black collector below and screened trays above: sun-warmed air rises through the food and out a vent, drying fruit, herbs and vegetables.',
    inputs: ['sun', 'vegetables'], outputs: ['food'],
    parts: `
      6 | pc | 6.5 | l | Frame lumber 2×2×8
      2 | sheet | 34 | l | Plywood 1/2 in
      1 | sheet | 48 | l | Polycarbonate glazing 2×4 ft
      1 | sheet | 22 | l | Black metal absorber sheet
      1 | can | 12 | p | High-heat black paint
      6 | ea | 9 | p | Food-safe drying screens
      12 | pc | 3.5 | l | Tray rails 1×2×8
      1 | roll | 18 | p | Insect screen
      1 | ea | 12 | p | Hinges for the door
      1 | ea | 8 | p | Latch
      2 | ea | 14 | p | Vent covers
      1 | ea | 15 | p | Oven thermometer
      1 | sheet | 24 | l | Rigid foam insulation 1 in
      1 | tube | 9 | p | Silicone sealant
      1 | box | 14 | p | Screws
      4 | ea | 6 | p | Swivel casters
      1 | roll | 12 | p | Foil tape
      1 | ea | 25 | p | Small solar fan
      1 | qt | 18 | p | Exterior wood finish
      1 | ea | 10 | p | Weather-strip
      1 | ea | 18 | p | Cheesecloth pack`,
  },
  {
    id: 'rampump', name: 'Hydraulic ram pump (1 1/4 in.)', category: 'Water', builder: 'rampump', hours: 12, rate: 75,
    about: 'A pump with no motor: the water hammer of a falling drive pipe pushes part of a stream uphill to a tank, day and night.',
    specs: { waterSource: true },
    inputs: ['creek'], outputs: ['water'],
    parts: `
      1 | ea | 28 | p | Brass swing check valve 1 1/4 in
      1 | ea | 22 | p | Spring check valve 1 in
      2 | ea | 14 | p | Ball valves 1 1/4 in
      1 | ea | 9 | p | Galvanised tee 1 1/4 in
      2 | ea | 6 | p | Galvanised nipples 1 1/4 in
      1 | ea | 18 | l | Pressure-chamber pipe 4 in × 2 ft
      2 | ea | 12 | p | Caps 4 in
      1 | ea | 9 | p | Reducer 4 in to 1 1/4 in
      1 | ea | 5 | p | Bicycle tube (air snifter and bladder)
      1 | ea | 18 | p | Pressure gauge
      50 | ft | 3.5 | l | Drive pipe, galvanised 1 1/4 in
      300 | ft | 0.45 | l | Delivery pipe, poly 3/4 in
      4 | ea | 4 | p | Hose clamps
      4 | ea | 6 | p | Barbed fittings
      1 | ea | 35 | l | Intake screen box
      1 | ea | 22 | p | Foot valve strainer
      1 | roll | 5 | p | Thread sealant tape
      2 | bag | 6.5 | l | Concrete mix for the pump pad
      1 | ea | 28 | l | Plywood pump box
      1 | ea | 12 | p | Union 1 in`,
  },
  {
    id: 'swale', name: 'Contour swale and berm (100 ft)', category: 'Landscape', builder: 'swale', hours: 20, rate: 75,
    about: 'A level ditch dug along the contour with its soil piled downhill as a berm: rain soaks in instead of running off, watering the trees planted on the berm.',
    inputs: ['rain'], outputs: ['water', 'soil'],
    parts: `
      1 | day | 380 | l | Mini-excavator rental
      1 | ea | 35 | p | Laser or A-frame level
      20 | ea | 1.5 | l | Survey stakes
      1 | roll | 6 | p | Flagging tape
      4 | bale | 9 | l | Straw for mulch
      1 | lb | 28 | p | Cover crop seed mix
      10 | ea | 25 | l | Fruit or nitrogen-fixing trees
      6 | cu yd | 30 | l | Wood-chip mulch
      2 | ea | 18 | l | Overflow spillway rocks (per yard)
      1 | ea | 40 | l | Fuel for the excavator`,
  },
  {
    id: 'hugelmound', name: 'Hugelkultur bed (4 x 12 ft)', category: 'Food', builder: 'hugelmound', hours: 10, rate: 55,
    about: 'A mound of buried logs and brush covered in soil and compost: the rotting wood holds water and feeds the bed for years.',
    specs: { food: true },
    inputs: ['water', 'compost', 'wood'], outputs: ['vegetables'],
    parts: `
      1 | lot | 0 | l | Logs and brush from the lot
      2 | cu yd | 38 | l | Topsoil
      1 | cu yd | 45 | l | Compost
      2 | bale | 9 | l | Straw mulch
      1 | pack | 18 | p | Seed collection
      1 | ea | 25 | p | Soaker hose`,
  },
  {
    id: 'keyhole', name: 'Keyhole garden (6 ft)', category: 'Food', builder: 'keyholegarden', hours: 12, rate: 60,
    about: 'A round raised bed with a compost basket in the middle reached through a keyhole path: kitchen scraps and greywater feed the bed from the centre.',
    specs: { food: true },
    inputs: ['water', 'scraps', 'greywater'], outputs: ['vegetables'],
    parts: `
      90 | ea | 3.5 | l | Stone or block for the wall
      1 | roll | 28 | p | Wire mesh for the compost basket
      1 | cu yd | 38 | l | Topsoil
      1 | cu yd | 45 | l | Compost
      2 | bag | 9 | l | Cardboard and straw layers
      1 | pack | 18 | p | Seed collection
      1 | ea | 12 | p | Bed marker set`,
  },
  {
    id: 'herbspiral', name: 'Herb spiral (6 ft)', category: 'Food', builder: 'herbspiral', hours: 8, rate: 55,
    about: 'A spiral of stone rising to about 3 ft: dry, sunny spots on top for Mediterranean herbs and moist shade at the foot for mint and parsley.',
    specs: { food: true },
    inputs: ['water', 'compost'], outputs: ['herbs'],
    parts: `
      1 | ton | 120 | l | Fieldstone or wall block
      1 | cu yd | 38 | l | Topsoil
      0.5 | cu yd | 45 | l | Compost
      4 | bag | 6 | l | Gravel for drainage
      2 | bag | 8 | l | Sand
      12 | ea | 4.5 | l | Herb starts
      1 | pack | 9 | p | Herb seed pack
      1 | ea | 25 | l | Small pond liner for the foot
      1 | roll | 12 | p | Landscape fabric`,
  },
  {
    id: 'reedbed', name: 'Reed bed greywater filter (4 x 10 ft)', category: 'Waste', builder: 'reedBed', hours: 24, rate: 65,
    about: 'A lined gravel bed planted with reeds: greywater runs through below the surface and the roots and gravel clean it before it reaches the garden.',
    inputs: ['greywater'], outputs: ['irrigation'],
    parts: `
      1 | ea | 95 | p | Pond liner 45 mil 10×16 ft
      1 | ea | 35 | p | Liner underlay
      3 | cu yd | 45 | l | Washed gravel 3/4 in
      1 | cu yd | 50 | l | Pea gravel
      30 | ft | 2.1 | l | Distribution pipe 1 1/2 in
      1 | kit | 30 | p | Fittings and cleanout
      12 | ea | 6 | p | Reed or iris plants
      1 | ea | 45 | p | Outlet level control
      1 | ea | 28 | p | Lint filter for the inlet`,
  },
  {
    id: 'springbox', name: 'Spring box (block, 3 x 3 ft inside)', category: 'Water', builder: 'springBox', hours: 40, rate: 70,
    about: 'A covered block box built around a spring: it keeps out surface water and animals and gives a clean, steady outlet to pipe from.',
    specs: { waterSource: true },
    inputs: ['spring'], outputs: ['water'],
    parts: `
      48 | ea | 2.2 | l | Concrete blocks 8×8×16
      6 | bag | 6.5 | l | Mortar mix
      4 | bag | 7 | l | Concrete mix for the floor
      2 | cu yd | 45 | l | Clean gravel for the collection bed
      1 | roll | 60 | p | Geotextile fabric
      20 | ft | 3 | l | Perforated collection pipe 4 in
      1 | ea | 85 | l | Concrete lid or cover slab
      1 | ea | 18 | p | Screened overflow pipe
      1 | ea | 22 | p | Outlet strainer
      1 | ea | 14 | p | Bulkhead fitting 1 in
      100 | ft | 0.55 | l | Poly pipe 1 in
      1 | ea | 16 | p | Ball valve 1 in
      1 | ea | 12 | p | Vent cap with screen
      1 | roll | 45 | l | Clay or bentonite seal
      1 | ea | 28 | p | Water test kit`,
  },
  {
    id: 'sandfilter', name: 'Slow sand water filter (55 gal drum)', category: 'Water', builder: 'sandFilter', hours: 5, rate: 65,
    about: 'A food-grade drum of fine sand over gravel: a living layer on the sand cleans rain or pond water slowly; boil or treat it before drinking.',
    inputs: ['rain', 'well'], outputs: ['drinking water'],
    parts: `
      1 | ea | 65 | l | Food-grade 55 gal drum
      4 | bag | 9 | l | Filter sand
      2 | bag | 8 | l | Pea gravel
      1 | kit | 30 | p | Bulkhead fittings and valves
      10 | ft | 2 | p | PVC pipe 3/4 in
      1 | ea | 25 | p | Diffuser plate`,
  },
  {
    id: 'cobOven', name: 'Cob bread oven (27 in)', category: 'Heat & Cooking', builder: 'cobOven', hours: 40, rate: 55,
    about: 'A dome oven of clay, sand and straw on a stone plinth: fire it for two hours and bake bread and pizza on the stored heat.',
    specs: { cooking: true },
    inputs: ['firewood'], outputs: ['meals'],
    parts: `
      60 | ea | 2.2 | l | Concrete blocks for the plinth
      20 | ea | 2.5 | p | Firebricks for the oven floor
      1 | ton | 45 | l | Clay subsoil
      1 | ton | 40 | l | Sharp sand
      2 | bale | 9 | l | Straw
      4 | bag | 12 | p | Perlite for the insulating layer
      1 | ea | 45 | p | Oven door (steel or wood)
      1 | ea | 18 | p | Oven thermometer`,
  },
  {
    id: 'rmh', name: 'Rocket mass heater (8 in J-tube + cob bench)', category: 'Heat & Cooking', builder: 'rmh', hours: 100, rate: 65,
    about: 'An 8 in J-tube rocket heater whose exhaust runs through a cob bench: a small, hot fire, and the bench keeps radiating heat for hours after.',
    specs: { btu: 15000 },
    inputs: ['firewood'], outputs: ['heat'],
    parts: `
      80 | ea | 2.5 | p | Firebricks
      1 | ea | 95 | p | Steel barrel for the heat riser bell
      20 | ft | 18 | p | Stove pipe 8 in
      4 | ea | 22 | p | Stove pipe elbows 8 in
      1 | ea | 85 | p | Cleanout tee 8 in
      4 | bag | 12 | l | Perlite for the riser insulation
      1 | ea | 45 | p | Ceramic fibre blanket
      2 | ton | 45 | l | Clay subsoil
      2 | ton | 40 | l | Sharp sand
      3 | bale | 9 | l | Straw
      40 | ea | 2.2 | l | Concrete blocks for the bench base
      1 | ea | 65 | p | Chimney cap and roof flashing
      1 | ea | 28 | p | Carbon monoxide alarm`,
  },
  {
    id: 'rocketstove', name: 'Brick rocket cookstove', category: 'Heat & Cooking', builder: 'rocketStove', hours: 4, rate: 40,
    about: 'A dry-stacked brick rocket stove on a block base: an L-shaped burn tunnel that cooks a pot of food on a handful of sticks.',
    specs: { cooking: true },
    inputs: ['firewood'], outputs: ['meals'],
    parts: `
      20 | ea | 1.35 | p | Bricks
      1 | ea | 22.99 | p | Cast-iron cooking grate
      4 | ea | 2.55 | l | Concrete blocks for the base`,
  },
  {
    id: 'zeerpot', name: 'Zeer pot cooler', category: 'Food', builder: 'zeerPot', hours: 1, rate: 40,
    about: 'One clay pot inside another with wet sand between: evaporation keeps vegetables cool without power in dry weather.',
    inputs: ['water'], outputs: ['cold storage'],
    parts: `
      1 | ea | 28 | l | Large unglazed terracotta pot
      1 | ea | 16 | l | Smaller unglazed terracotta pot
      1 | bag | 8 | l | Play sand
      1 | ea | 9 | p | Burlap cover
      1 | ea | 12 | l | Cork or clay plugs
      1 | ea | 15 | l | Shade stand`,
  },
  {
    id: 'haybox', name: 'Retained-heat cooker box', category: 'Heat & Cooking', builder: 'hayboxCooker', hours: 4, rate: 50,
    about: 'An insulated box that finishes cooking a pot brought to the boil: the pot sits in the insulation for hours and cooks on its own heat.',
    specs: { cooking: true },
    inputs: ['heat'], outputs: ['meals'],
    parts: `
      1 | ea | 40 | l | Plywood box with lid (cut at the lumber yard)
      1 | ea | 25 | l | Rigid foam insulation board 2 in
      1 | ea | 19.02 | l | Wool batting and straw for packing
      1 | ea | 29.98 | p | Lidded stock pot 8 qt`,
  },
  {
    id: 'solarstill', name: 'Basin solar still (1 m2)', category: 'Water', builder: 'solarStill', hours: 10, rate: 55,
    about: 'A black basin under a sloped glass cover: the sun evaporates dirty or salty water and the condensate runs into a clean jug, a gallon or so on a sunny day.',
    inputs: ['sun', 'water'], outputs: ['drinking water'],
    parts: `
      1 | sheet | 34 | l | Plywood 3/4 in for the box
      1 | sheet | 24 | l | Rigid foam insulation 1 in
      1 | ea | 65 | l | Tempered glass pane 1 m²
      1 | ea | 28 | p | Black EPDM liner for the basin
      1 | ea | 14 | p | Aluminium condensate trough
      1 | tube | 12 | p | Food-safe silicone sealant
      1 | ea | 20 | l | Jug for the distilled water
      6 | ft | 2 | l | Vinyl tubing
      1 | qt | 18 | l | Exterior wood finish`,
  },
  {
    id: 'humanure', name: 'Three-bin humanure compost system', category: 'Waste', builder: 'humanureBins', hours: 10, rate: 45,
    about: 'Three slatted bins used in turn: one is filled for a year, one rests for a year, one is emptied onto trees and flowers.',
    specs: { toilet: true },
    inputs: ['humanure', 'cover material'], outputs: ['compost'],
    parts: `
      12 | ea | 12 | l | Pallets or slatted panels
      8 | pc | 16 | l | Posts 4×4×8 (treated)
      1 | roll | 65 | l | Hardware cloth for the floor
      3 | ea | 28 | l | Lid panels
      1 | ea | 25 | p | Compost thermometer
      4 | bale | 9 | l | Straw for cover
      1 | box | 18 | l | Exterior screws`,
  },
  {
    id: 'greywater', name: 'Laundry-to-landscape greywater system', category: 'Waste', builder: 'greywater', hours: 12, rate: 85,
    about: 'A three-way valve on the washer drain sends rinse water through a pipe to mulch basins around trees; no pump, no tank.',
    inputs: ['greywater'], outputs: ['irrigation'],
    parts: `
      1 | ea | 95 | - | Three-way diverter valve
      100 | ft | 0.95 | l | HDPE tubing 1 in
      1 | kit | 45 | - | Barbed fittings and outlets
      4 | cu yd | 30 | l | Wood-chip mulch for the basins
      1 | ea | 18 | p | Air-vent (anti-siphon) assembly`,
  },
];

function recipe(h: RecipeHead): CustomBuild {
  const r: CustomBuild = {
    id: h.id, name: h.name, category: h.category, builder: h.builder, about: h.about,
    parts: parts(h.parts), hours: h.hours, rate: h.rate, inputs: h.inputs, outputs: h.outputs,
    basis: BASIS, checked: '2026-10',
  };
  if (h.specs) r.specs = h.specs;
  return r;
}

/** The ready recipes, in order. */
export const RECIPES: readonly CustomBuild[] = HEADS.map(recipe);
