// The why editor: the motives as chips and the statement in the user's own words.
import { MOTIVES } from '../vocab';
import type { EditorPart, PlanCtx } from './context';
import { partFrame, savedTextBox, toggleChips } from './parts';

export function whyParts(ctx: PlanCtx): EditorPart[] {
  const plan = ctx.plan;
  return [
    {
      key: 'motives',
      build: () =>
        partFrame(
          'motives',
          'What are you moving toward?',
          'Tap any that feel true. There are no wrong answers, and you can change them later.',
          toggleChips(
            ctx,
            MOTIVES,
            () => plan.why.motives,
            (next) => (plan.why.motives = next),
          ),
        ),
    },
    {
      key: 'statement',
      build: () =>
        partFrame(
          'statement',
          'Say it in a sentence or two',
          'This goes on the first page of your plan, for the hard days.',
          savedTextBox(ctx, plan.why.statement, (text) => (plan.why.statement = text), {
            rows: 3,
            label: 'Your reasons',
            placeholder:
              'In your own words: what does a good ordinary day look like? What are you leaving behind?',
          }),
        ),
    },
  ];
}
