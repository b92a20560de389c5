// The designer's parts that later work adds: one table walked in construction order and, at
// disposal, in the same order. A part that is absent is skipped and every control that would
// start it is hidden, so nothing on screen does nothing.
import { createInteract, type InteractApp } from '../interact/component';
import { createJoins, type JoinsApp } from '../joins/ops';
import { createInterior, type InteriorPartApp } from '../interior/component';
import { createMotion, type MotionApp } from '../joins/motion';
import { Panels, type PanelsApp } from '../panels/component';
import { createPictures, createShopping, type ShoppingApp } from '../shopping/component';
import { createBuilder, type BuilderApp } from '../builds/component';
import { createBuildTools, type BuildToolsApp } from '../draw/component';
import { createFlowView, type FlowViewApp } from '../flow/component';
import { createPulses, type PulsesApp } from '../flow/pulse-part';
import { createGroundCover, type GroundCoverApp } from '../terrain/component';
import { createWarnings, type WarningsApp } from '../warn/component';
import { createSeason, type SeasonApp } from '../chores/component';
import { createChores, type ChoresApp } from '../chores/walk-part';
import { GrowShow, type GrowHost } from './grow-hooks';
import { createLotContext, type LotContextApp } from './lot-context';
import { createSmartFill, type SmartFillApp } from '../smartfill/component';
import { createPlaceData, type PlaceDataPartApp } from '../geodata/component';
import { createTrees, type TreesApp } from '../treesun/component';
import { createSurvey, type SurveyPartApp } from '../survey/component';
import { createDeploy, type DeployApp } from '../move/sheet/component';
import { createWalk, type WalkApp } from '../tour/walk-host';
import type { SimComponent } from './part';

export type { SimComponent } from './part';

/** The parts Escape asks, in this order, before the selection is cleared. */
export const ESCAPE_ORDER: readonly ComponentId[] = [
  'buildTools',
  'joins',
  'interact',
  'smartFill',
  'warnings',
];

export type ComponentId =
  | 'interact'
  | 'interior'
  | 'buildTools'
  | 'joins'
  | 'motion'
  | 'groundCover'
  | 'pulses'
  | 'flowView'
  | 'deploy'
  | 'survey'
  | 'walk'
  | 'builder'
  | 'smartFill'
  | 'trees'
  | 'season'
  | 'chores'
  | 'grow'
  | 'lotContext'
  | 'warnings'
  | 'placeData'
  | 'panels'
  | 'shopping'
  | 'pictures';

/** What the parts use of the designer: the union of what each part asks. */
export type PartsApp = InteractApp &
  PanelsApp &
  ShoppingApp &
  JoinsApp &
  BuilderApp &
  InteriorPartApp &
  MotionApp &
  GroundCoverApp &
  SeasonApp &
  ChoresApp &
  GrowHost &
  LotContextApp &
  BuildToolsApp &
  FlowViewApp &
  PulsesApp &
  WarningsApp &
  SmartFillApp &
  PlaceDataPartApp &
  TreesApp &
  SurveyPartApp &
  DeployApp &
  WalkApp;

export interface ComponentEntry {
  id: ComponentId;
  /** Makes the part for a designer; absent until the part exists. */
  create?: (app: PartsApp) => SimComponent;
}

/**
 * The parts in construction order: placing and selection first (the canvas is bound through it),
 * then the interior editor and drawing tools, the scene layers, the flow view, the move-plan
 * sheet, the survey and the walk through them, the builder panel, and the panels and lists.
 */
export const COMPONENTS: readonly ComponentEntry[] = [
  { id: 'interact', create: (app) => createInteract(app) },
  { id: 'interior', create: (app) => createInterior(app) },
  { id: 'buildTools', create: (app) => createBuildTools(app) },
  { id: 'joins', create: (app) => createJoins(app) },
  { id: 'motion', create: (app) => createMotion(app) },
  { id: 'groundCover', create: (app) => createGroundCover(app) },
  { id: 'pulses', create: (app) => createPulses(app) },
  { id: 'flowView', create: (app) => createFlowView(app) },
  { id: 'deploy', create: (app) => createDeploy(app) },
  { id: 'survey', create: (app) => createSurvey(app) },
  { id: 'walk', create: (app) => createWalk(app) },
  { id: 'builder', create: (app) => createBuilder(app) },
  { id: 'smartFill', create: (app) => createSmartFill(app) },
  { id: 'trees', create: (app) => createTrees(app) },
  { id: 'season', create: (app) => createSeason(app) },
  { id: 'chores', create: (app) => createChores(app) },
  { id: 'grow', create: (app) => new GrowShow(app) },
  { id: 'lotContext', create: (app) => createLotContext(app) },
  { id: 'warnings', create: (app) => createWarnings(app) },
  { id: 'placeData', create: (app) => createPlaceData(app) },
  {
    id: 'panels',
    create: (app) => {
      const panels = new Panels(app);
      return { panels, dispose: () => panels.dispose() };
    },
  },
  { id: 'shopping', create: (app) => createShopping(app) },
  { id: 'pictures', create: (app) => createPictures(app) },
];

/** The controls of a part carry `data-part="<id>"`; they are hidden while the part is absent. */
export function hideAbsentControls(root: HTMLElement, present: ReadonlySet<ComponentId>): void {
  for (const node of root.querySelectorAll<HTMLElement>('[data-part]')) {
    const id = node.dataset.part as ComponentId;
    if (!present.has(id)) {
      node.hidden = true;
      node.classList.add('is-absent');
    }
  }
}
