// Undo and redo over snapshot texts. An entry is the whole document as it was before one change.

export const HISTORY_LIMIT = 200;

export class History {
  readonly undoStack: string[] = [];
  readonly redoStack: string[] = [];

  constructor(private readonly limit = HISTORY_LIMIT) {}

  /** Records `before` when it differs from `now`; answers whether a step was recorded. */
  record(before: string, now: string): boolean {
    if (before === now) return false;
    this.undoStack.push(before);
    if (this.undoStack.length > this.limit)
      this.undoStack.splice(0, this.undoStack.length - this.limit);
    this.redoStack.length = 0;
    return true;
  }

  /** The text to restore for one undo, with `now` kept for redo; null when there is none. */
  undo(now: string): string | null {
    const text = this.undoStack.pop();
    if (text === undefined) return null;
    this.redoStack.push(now);
    return text;
  }

  /** The mirror of `undo`. */
  redo(now: string): string | null {
    const text = this.redoStack.pop();
    if (text === undefined) return null;
    this.undoStack.push(now);
    return text;
  }

  get canUndo(): boolean {
    return this.undoStack.length > 0;
  }

  get canRedo(): boolean {
    return this.redoStack.length > 0;
  }
}
