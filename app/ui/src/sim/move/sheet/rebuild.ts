// Rebuilding the lot from the answers as they stand: the designer lays the plan out again while
// the card says so, then the answers are saved and the card repainted.
import type { SheetCore } from './core';

export const REBUILD_FAILED = "Couldn't rebuild the plan";

/**
 * Deploys the answers again, `busy` naming what is being rebuilt meanwhile and `done` the toast
 * when it worked; a failure toasts. A rebuild already running makes this a no-op.
 */
export async function rebuildPlan(s: SheetCore, busy: string, done?: string): Promise<void> {
  if (s.ui.rebuilding) return;
  s.ui.rebuilding = busy;
  s.paint();
  try {
    await s.host.deploy(s.inputs);
    if (done) s.host.toast(done);
  } catch {
    s.host.toast(REBUILD_FAILED);
  }
  delete s.ui.rebuilding;
  if (s.isDisposed) return;
  s.save();
  s.paint();
}
