// The feedback text the card sends or copies: the place, the answers without the pin, the people
// and the names, and the roadmap's totals.
import type { MoveInputs } from '../types';

export const FEEDBACK_COPIED = 'Copied. Paste it into a message to Tarnwick with what looks wrong.';
export const FEEDBACK_COPY_FAILED = "Couldn't copy";

export function feedbackText(
  inputs: MoveInputs,
  county: { name?: string | null; state?: string | null } | null | undefined,
  upfront: number,
  moveIn: number | null,
): string {
  const { pin: _pin, people: _people, names: _names, ...rest } = inputs;
  const place = county?.name ? `${county.name}, ${county.state ?? ''}` : 'none';
  return [
    'Tarnwick sim feedback',
    `Place: ${place}`,
    `Answers: ${JSON.stringify(rest)}`,
    `Upfront: ${upfront}, move-in month: ${moveIn ?? 'never'}`,
    'What looks wrong: ',
  ].join('\n');
}
