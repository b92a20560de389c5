// The build-site security rows for a plan: lock-up, camera, insurance sized to the build, radios.
import { fmtInt } from '../../solvane';
import {
  BACKUP_COMMS,
  BUILDERS_RISK,
  CONTAINER,
  LOCK_IN_SHED,
  TRAIL_CAMERA,
  type SecurityRow,
} from './security-table';

/** The rows for a build costing `cost` (the unbought steps); a shed in the plan locks gear up. */
export function buildSecurity(cost: number, hasShed: boolean): SecurityRow[] {
  const c = Math.max(0, cost);
  const risk: SecurityRow = {
    title: BUILDERS_RISK.title,
    cost: `$${fmtInt(c * BUILDERS_RISK.low)}-$${fmtInt(c * BUILDERS_RISK.high)}`,
    text: BUILDERS_RISK.text,
    source: BUILDERS_RISK.source,
  };
  return [hasShed ? LOCK_IN_SHED : CONTAINER, TRAIL_CAMERA, risk, BACKUP_COMMS];
}
