// The plan view's blocks, each tab's in a pane of its own. The pane of a tab not shown stays in the
// card hidden with its layout kept (`content-visibility: hidden`), so showing that tab again lays
// out only the blocks that changed meanwhile instead of every block anew.
import { PLAN_TABS, type PlanTab, type ShownTab } from './organise';
import { PartPainter, type Part, type PlacedPart } from './parts';

interface Pane {
  el: HTMLElement;
  painter: PartPainter;
}

/** Marks a pane whose tab is not shown. */
export const STOWED = 'is-stowed';

export class TabPanes {
  private readonly panes = new Map<PlanTab, Pane>();

  /** Forgets every pane, so the next paint makes the shown one anew. */
  reset(): void {
    this.panes.clear();
  }

  /**
   * Paints `blocks` into the shown tab's pane and hides the other panes; answers the panes to
   * place, in the tabs' order: the shown one and those of the other tabs there.
   */
  paint(tabs: Pick<ShownTab, 'present' | 'shown'>, blocks: readonly Part[]): PlacedPart[] {
    const shown = this.paneOf(tabs.shown);
    shown.painter.paint(shown.el, blocks);
    const placed: PlacedPart[] = [];
    for (const { id } of PLAN_TABS) {
      const pane = this.panes.get(id);
      if (!pane || (id !== tabs.shown && !tabs.present.includes(id))) continue;
      pane.el.classList.toggle(STOWED, id !== tabs.shown);
      placed.push({ key: `pane:${id}`, node: pane.el });
    }
    return placed;
  }

  private paneOf(tab: PlanTab): Pane {
    let pane = this.panes.get(tab);
    if (!pane) {
      const el = document.createElement('div');
      el.className = 'dp-pane';
      el.dataset.tab = tab;
      pane = { el, painter: new PartPainter() };
      this.panes.set(tab, pane);
    }
    return pane;
  }
}
