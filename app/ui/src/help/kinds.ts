// The three kinds of message the help desk takes, with their texts.
import type { IconName } from '../lib/icons';

export const FEEDBACK_KIND_IDS = ['bug', 'feature', 'question'] as const;
export type FeedbackKind = (typeof FEEDBACK_KIND_IDS)[number];

export interface FeedbackKindText {
  kind: FeedbackKind;
  letter: 'B' | 'F' | 'Q';
  chip: string;
  short: string;
  greeting: string;
  placeholder: string;
  send: string;
  icon: IconName;
}

export const FEEDBACK_KINDS: readonly FeedbackKindText[] = [
  {
    kind: 'bug',
    letter: 'B',
    chip: "Something's broken",
    short: 'Bug',
    greeting:
      'Something broke? Tell us what you were doing and what happened. A screenshot helps more than anything.',
    placeholder: 'I opened the Solvane Map, clicked Tennessee, and the counties never loaded…',
    send: 'Send bug report',
    icon: 'bug',
  },
  {
    kind: 'feature',
    letter: 'F',
    chip: 'I have an idea',
    short: 'Idea',
    greeting:
      "Got an idea? Tell us what it would help you do and how you'd like it to work. We read every one.",
    placeholder: 'Let me compare two counties side by side on the map…',
    send: 'Send idea',
    icon: 'bulb',
  },
  {
    kind: 'question',
    letter: 'Q',
    chip: 'I have a question',
    short: 'Question',
    greeting:
      'Ask us anything about the app, the guides or your plan. Brannoc or Orlan will answer right here.',
    placeholder: 'How do I move my plan to a new laptop?',
    send: 'Send question',
    icon: 'question',
  },
];

/** The texts of a kind; an unknown kind reads as a question. */
export function kindText(kind: string): FeedbackKindText {
  return FEEDBACK_KINDS.find((k) => k.kind === kind) ?? FEEDBACK_KINDS[2];
}
