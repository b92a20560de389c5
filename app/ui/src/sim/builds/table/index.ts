// The configurable builds in list order: homes, vehicles, food, water and waste, power and heat,
// landscape. The panel lists them by category in this order; lookup is by id.
import type { ConfigurableBuild } from '../engine';
import { tinyhome } from './tinyhome';
import { cabin } from './cabin';
import { shed } from './shed';
import { yurt } from './yurt';
import { dome } from './dome';
import { earthbag } from './earthbag';
import { strawbale } from './strawbale';
import { vanbuild } from './vanbuild';
import { cargoconv } from './cargoconv';
import { raisedbed } from './raisedbed';
import { greenhouse } from './greenhouse';
import { coop } from './coop';
import { coldframe } from './coldframe';
import { rootcellar } from './rootcellar';
import { compostbins } from './compostbins';
import { fruitguild } from './fruitguild';
import { beehives } from './beehives';
import { rainwater } from './rainwater';
import { waterfilter } from './waterfilter';
import { well } from './well';
import { greywater } from './greywater';
import { composttoilet } from './composttoilet';
import { outhouse } from './outhouse';
import { solarshower } from './solarshower';
import { biogas } from './biogas';
import { solararray } from './solararray';
import { windturbine } from './windturbine';
import { rmh } from './rmh';
import { coboven } from './coboven';
import { outdoorkitchen } from './outdoorkitchen';
import { hottub } from './hottub';
import { smokehouse } from './smokehouse';
import { deck } from './deck';
import { pond } from './pond';
import { firepit } from './firepit';
import { runin } from './runin';
import { firewoodshed } from './firewoodshed';
import { pergola } from './pergola';

export const BUILDS: readonly ConfigurableBuild[] = [
  tinyhome,
  cabin,
  shed,
  yurt,
  dome,
  earthbag,
  strawbale,
  vanbuild,
  cargoconv,
  raisedbed,
  greenhouse,
  coop,
  coldframe,
  rootcellar,
  compostbins,
  fruitguild,
  beehives,
  rainwater,
  waterfilter,
  well,
  greywater,
  composttoilet,
  outhouse,
  solarshower,
  biogas,
  solararray,
  windturbine,
  rmh,
  coboven,
  outdoorkitchen,
  hottub,
  smokehouse,
  deck,
  pond,
  firepit,
  runin,
  firewoodshed,
  pergola,
];

export function buildById(id: string): ConfigurableBuild | undefined {
  return BUILDS.find((b) => b.id === id);
}
