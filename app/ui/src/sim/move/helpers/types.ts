// Records the move-plan card's helpers share with the sheet: the funds ledger's entries and a
// source that may have no address of its own.

/** What a ledger entry records: money logged, a balance set, a step bought or a refund. */
export type LedgerKind = 'add' | 'set' | 'spent' | 'refund';

/** One entry of the funds ledger. */
export interface LedgerEntry {
  /** Local date "YYYY-MM-DD". */
  at: string;
  /** Signed whole dollars actually applied. */
  amt: number;
  kind: LedgerKind;
  /** The step key, for spent and refund. */
  note?: string;
  /** The family, in a village. */
  who?: string;
}

/** A source named with the figures; its address when the publisher's own page is known. */
export interface Ref {
  label: string;
  url?: string;
}
