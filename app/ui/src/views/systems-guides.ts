// The off-grid systems guides, in the order the Guides view lists them. Each row names the
// service's download (slug), the pillar and tier it belongs to, the fit rule of the county
// fit rule set it matches (null where none does), and the designer's models it is pictured by.

export type SystemsPillar = 'Energy' | 'Water' | 'Food' | 'Shelter' | 'Sanitation' | 'All';
export type SystemsTier = 'B' | 'F' | 'P';

export interface SystemsGuide {
  slug: string;
  title: string;
  subtitle: string;
  pillar: SystemsPillar;
  tier: SystemsTier;
  tier_name: 'Build Guide' | 'Field Guide' | 'Primer';
  fit: string | null;
  /** Model ids; the first pictures the card. */
  models: readonly string[];
}

export const SYSTEMS_GUIDES: readonly SystemsGuide[] = [
  { slug: 'solar-power', title: 'Off-grid solar', subtitle: 'Panels, batteries and inverters', pillar: 'Energy', tier: 'B', tier_name: 'Build Guide', fit: 'solar_panels', models: ['solar400', 'array', 'powerwall', 'delta3plus'] },
  { slug: 'rainwater-catchment', title: 'Roof rainwater catchment', subtitle: 'Gutters, first flush and cisterns', pillar: 'Water', tier: 'B', tier_name: 'Build Guide', fit: 'rain_catchment', models: ['cistern', 'ibc', 'firstflush', 'barrel'] },
  { slug: 'backyard-chickens', title: 'Backyard chickens', subtitle: 'Coops, flocks and daily eggs', pillar: 'Food', tier: 'F', tier_name: 'Field Guide', fit: 'hens', models: ['coop'] },
  { slug: 'vegetable-garden', title: 'Vegetable garden', subtitle: 'Beds, soil and a season of harvests', pillar: 'Food', tier: 'F', tier_name: 'Field Guide', fit: 'garden', models: ['bed', 'marketrow'] },
  { slug: 'off-grid-land', title: 'Finding off-grid land', subtitle: 'Where to look, what to check, how to buy', pillar: 'All', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['cabin', 'pinetall'] },
  { slug: 'wells-hand-pumps', title: 'Wells and hand pumps', subtitle: 'Finding groundwater and lifting it by hand', pillar: 'Water', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['wellpump'] },
  { slug: 'composting-toilets', title: 'Composting toilets', subtitle: 'Dry toilets that make soil, not sewage', pillar: 'Sanitation', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['natureshead', 'luggableloo', 'outhouse', 'compostbays'] },
  { slug: 'wood-stoves', title: 'Wood stoves', subtitle: 'Safe installs, chimneys and clean burns', pillar: 'Energy', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['woodstove', 'tinystove'] },
  { slug: 'food-preservation', title: 'Food preservation', subtitle: 'Canning, drying, fermenting and smoking', pillar: 'Food', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['campkitchen', 'chestfreezer'] },
  { slug: 'drinking-water', title: 'Safe drinking water', subtitle: 'Testing, filtering and storing water', pillar: 'Water', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['gravityfilter', 'waterkit'] },
  { slug: 'micro-cabin', title: 'Build a micro cabin', subtitle: 'A small insulated cabin from the ground up', pillar: 'Shelter', tier: 'B', tier_name: 'Build Guide', fit: null, models: ['cabin', 'shed'] },
  { slug: 'portable-power', title: 'Portable power stations', subtitle: 'Battery boxes, folding panels and what they run', pillar: 'Energy', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['delta3plus', 'panel200', 'river3plus'] },
  { slug: 'composting', title: 'Composting', subtitle: 'Turning scraps and manure into soil', pillar: 'Food', tier: 'P', tier_name: 'Primer', fit: null, models: ['compostbays'] },
  { slug: 'septic-alternatives', title: 'Septic alternatives', subtitle: 'Handling wastewater where there is no sewer', pillar: 'Sanitation', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['biotoilet', 'greywater'] },
  { slug: 'tiny-home-wheels', title: 'Tiny homes on wheels', subtitle: 'Trailers, weight, parking and hookups', pillar: 'Shelter', tier: 'F', tier_name: 'Field Guide', fit: 'tiny_home', models: ['tinyhouse', 'tinyshell'] },
  { slug: 'hoop-greenhouse', title: 'Hoop-house greenhouse', subtitle: 'Frame, film and a longer season', pillar: 'Food', tier: 'B', tier_name: 'Build Guide', fit: 'greenhouse', models: ['greenhouse'] },
  { slug: 'beekeeping', title: 'Beekeeping', subtitle: 'Hives, colonies and the first honey', pillar: 'Food', tier: 'F', tier_name: 'Field Guide', fit: 'beehives', models: ['fruitguild'] },
  { slug: 'container-homes', title: 'Shipping container homes', subtitle: 'Cutting, insulating and keeping rust out', pillar: 'Shelter', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['modular'] },
  { slug: 'water-plumbing', title: 'Off-grid plumbing', subtitle: 'Pressure, pipes, pumps and freeze protection', pillar: 'Water', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['shower', 'campsink'] },
  { slug: 'generators-propane', title: 'Generators and propane', subtitle: 'Backup power, tanks and safe storage', pillar: 'Energy', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['propane500', 'propane20'] },
  { slug: 'food-forest', title: 'Food forest', subtitle: 'Layered plantings of fruit and nuts', pillar: 'Food', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['fruitguild'] },
  { slug: 'firewood', title: 'Firewood', subtitle: 'Cutting, seasoning and storing', pillar: 'Energy', tier: 'P', tier_name: 'Primer', fit: null, models: ['firewood'] },
  { slug: 'root-cellar', title: 'Root cellar', subtitle: 'Cool, damp storage dug into the ground', pillar: 'Food', tier: 'B', tier_name: 'Build Guide', fit: 'root_cellar', models: ['hobbit'] },
  { slug: 'solar-hot-water', title: 'Solar hot water', subtitle: 'Collectors, tanks and warm showers', pillar: 'Energy', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['solarwaterheater'] },
  { slug: 'yurts', title: 'Yurts', subtitle: 'Frames, covers, platforms and heat', pillar: 'Shelter', tier: 'F', tier_name: 'Field Guide', fit: 'yurt', models: ['yurt'] },
  { slug: 'foundations', title: 'Foundations', subtitle: 'Piers, skids, slabs and frost depth', pillar: 'Shelter', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['deck'] },
  { slug: 'insulation', title: 'Insulation', subtitle: 'Keeping small buildings warm and dry', pillar: 'Shelter', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['cabin'] },
  { slug: 'fencing', title: 'Fencing', subtitle: 'Posts, wire and electric fence for stock', pillar: 'Food', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['fence'] },
  { slug: 'bathhouse', title: 'Bathhouse', subtitle: 'An outdoor shower and wash room', pillar: 'Sanitation', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['bathhouse', 'shower'] },
  { slug: 'internet-comms', title: 'Internet off the grid', subtitle: 'Satellite, cellular and radio links', pillar: 'All', tier: 'P', tier_name: 'Primer', fit: null, models: ['cabin'] },
  { slug: 'rocket-mass-heater', title: 'Rocket mass heater', subtitle: 'A clean-burning stove in a heated bench', pillar: 'Energy', tier: 'B', tier_name: 'Build Guide', fit: null, models: ['rmh'] },
  { slug: 'goats', title: 'Goats', subtitle: 'Dairy and meat goats, fences and shelter', pillar: 'Food', tier: 'F', tier_name: 'Field Guide', fit: 'goats', models: ['goats'] },
  { slug: 'solar-ovens', title: 'Solar ovens', subtitle: 'Cooking with sunshine', pillar: 'Energy', tier: 'P', tier_name: 'Primer', fit: 'solar_oven', models: ['gosunsport', 'gosunfusion'] },
  { slug: 'earthships', title: 'Earthships', subtitle: 'Tyre walls, thermal mass and catchment', pillar: 'Shelter', tier: 'F', tier_name: 'Field Guide', fit: 'earthship', models: ['hobbit'] },
  { slug: 'natural-building', title: 'Natural building', subtitle: 'Cob, straw bale and timber frame', pillar: 'Shelter', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['hobbit'] },
  { slug: 'ponds', title: 'Ponds', subtitle: 'Digging, sealing and stocking a pond', pillar: 'Water', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['pond'] },
  { slug: 'biochar', title: 'Biochar', subtitle: 'Charcoal that feeds the soil', pillar: 'Food', tier: 'P', tier_name: 'Primer', fit: null, models: ['biochar'] },
  { slug: 'worm-farming', title: 'Worm farming', subtitle: 'Castings from kitchen scraps', pillar: 'Food', tier: 'P', tier_name: 'Primer', fit: null, models: ['compostbays'] },
  { slug: 'black-soldier-fly', title: 'Black soldier flies', subtitle: 'Larvae that turn waste into feed', pillar: 'Food', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['bsf'] },
  { slug: 'rabbits', title: 'Rabbits', subtitle: 'Hutches, colonies and meat rabbits', pillar: 'Food', tier: 'F', tier_name: 'Field Guide', fit: 'rabbits', models: ['coop'] },
  { slug: 'pigs', title: 'Pigs', subtitle: 'Pasture pigs, fencing and feed', pillar: 'Food', tier: 'F', tier_name: 'Field Guide', fit: 'pigs', models: ['pigs'] },
  { slug: 'micro-hydro', title: 'Micro-hydro power', subtitle: 'Power from a creek with a steady drop', pillar: 'Energy', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['microhydro'] },
  { slug: 'greywater', title: 'Greywater', subtitle: 'Reusing sink and shower water on plants', pillar: 'Water', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['greywater'] },
  { slug: 'biogas', title: 'Biogas', subtitle: 'Cooking gas from food scraps and manure', pillar: 'Energy', tier: 'F', tier_name: 'Field Guide', fit: null, models: ['homebiogas'] },
  { slug: 'refrigeration', title: 'Off-grid refrigeration', subtitle: 'Efficient fridges, freezers and cool boxes', pillar: 'Energy', tier: 'P', tier_name: 'Primer', fit: null, models: ['fridge', 'chestfreezer'] },
  { slug: 'staple-crops', title: 'Staple crops', subtitle: 'Grains, beans and potatoes for the pantry', pillar: 'Food', tier: 'F', tier_name: 'Field Guide', fit: 'grain', models: ['marketrow'] },
  { slug: 'small-wind', title: 'Small wind turbines', subtitle: 'Siting, towers and what the wind gives', pillar: 'Energy', tier: 'F', tier_name: 'Field Guide', fit: 'wind', models: ['wind400'] },
  { slug: 'ram-pump', title: 'Hydraulic ram pumps', subtitle: 'Lift creek water with no power', pillar: 'Water', tier: 'B', tier_name: 'Build Guide', fit: 'ram_pump', models: ['rampump'] },
  { slug: 'ducks', title: 'Ducks', subtitle: 'Eggs, pest control and water for ducks', pillar: 'Food', tier: 'F', tier_name: 'Field Guide', fit: 'ducks', models: ['coop'] },
  { slug: 'site-planning', title: 'Off-grid site planning', subtitle: 'Putting all the systems together', pillar: 'All', tier: 'B', tier_name: 'Build Guide', fit: null, models: ['cabin', 'cistern', 'array', 'bed'] },
];
