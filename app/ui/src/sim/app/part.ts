// What the frame asks of one designer part. Apart from the parts table so a part's own module can
// name its shape without importing the table that imports it.
import type { MathInputs } from '../design/math';
import type { TabId } from '../ui/template';

/** What the frame asks of a part. Every member is optional. */
export interface SimComponent {
  /** Steps the part's animation; true when anything visible changed. */
  tick?(dt: number): boolean;
  /** True while the part animates on its own (flow pulses). */
  busy?(): boolean;
  /** What the part adds to the design's math, asked before every recompute (joins: roof area and parts). */
  mathInputs?(): Partial<MathInputs>;
  /** Brings the part in line with the design after every change. */
  changed?(): void;
  /** A history step was put back (undo, redo), before the scene follows it. */
  restored?(): void;
  /** Escape: undoes the part's own step (a drawn segment's selection, joining, placing, a card); true when it did. */
  escape?(): boolean;
  /** Delete with nothing placed selected: removes the part's own selection; true when it did. */
  deleteOwn?(): boolean;
  /** Duplicates the selection (placing). */
  duplicate?(): void;
  /** The strict ground point under a screen point, or null (placing). */
  groundAt?(x: number, y: number): { x: number; z: number } | null;
  /** The uid of the thing under a screen point, or null (placing). */
  pick?(x: number, y: number): string | null;
  /** True while the part takes left clicks on the lot (the drawing tool). */
  capturing?(): boolean;
  /** A left click on the lot while the part captures. */
  click?(x: number, y: number): void;
  /** A click on empty ground; true when the part took it (a path piece selected). */
  groundClick?(x: number, y: number): boolean;
  /** Starts placing a catalog item by click (placing). */
  startPlacing?(id: string): void;
  /** Opens the part on a placed thing (the interior editor on a home). */
  enter?(uid: string): void;
  /** True while the part holds the keyboard (the interior editor, a cinematic, the survey, a bulk operation). */
  holdsKeys?(): boolean;
  /** The designer has loaded its design, framed it and asked for the ground (the walk starts here). */
  opened?(): void;
  /** A drawer tab was shown. */
  tabShown?(tab: TabId): void;
  dispose?(): void;
}
