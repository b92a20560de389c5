// The account as the service answers it (its schema, the type inferred from it), and the changes
// a member can make to it.
import * as v from 'valibot';

// The AI guide's message allowance, as the account and the guide's own usage call answer it.
export const ALLOWANCE = v.object({
  plan_label: v.string(),
  used: v.number(),
  monthly_limit: v.number(),
  bonus_messages: v.number(),
  remaining: v.number(),
  resets_at: v.nullable(v.string()),
});
export type Allowance = v.InferOutput<typeof ALLOWANCE>;

export const ACCOUNT = v.object({
  id: v.union([v.string(), v.number()]),
  name: v.string(),
  display_name: v.nullable(v.string()),
  email: v.string(),
  member_since: v.nullable(v.string()),
  avatar_key: v.nullable(v.string()),
  avatar_emoji: v.nullable(v.string()),
  avatars: v.optional(v.array(v.object({ key: v.string(), emoji: v.string() })), []),
  velko: v.nullable(ALLOWANCE),
});
export type Account = v.InferOutput<typeof ACCOUNT>;

export interface AccountChanges {
  display_name: string;
  avatar_key: string | null;
}
